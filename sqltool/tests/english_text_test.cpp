// The query tool speaks Chinese: no English sentence in what its sources
// show, SQL and names apart.
#include <gtest/gtest.h>

#include "common/testing/english_text.h"

namespace lunvar::testing {
namespace {

TEST(EnglishTextTest, TheQueryToolsTextsAreChinese) {
  // The system's own texts, kept as they stand, and what the driver
  // manager says, which is matched, never shown.
  const std::set<std::string> kept = {"Index out of bound.", "Lunvar: get field data error.", "Can't open lib"};
  const auto found = korvan::testing::EnglishSentencesIn(KORVAN_SOURCE_DIR, {"sqltool"}, kept);
  for (const auto& f : found) ADD_FAILURE() << f.file << ": \"" << f.text << "\"";
}

}  // namespace
}  // namespace lunvar::testing
