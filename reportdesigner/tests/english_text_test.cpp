// The report designer speaks Chinese: no English sentence in what its
// sources show, names apart.
#include <gtest/gtest.h>

#include "common/testing/english_text.h"

namespace quorlan {
namespace {

TEST(EnglishTextTest, TheDesignersTextsAreChinese) {
  const auto found = korvan::testing::EnglishSentencesIn(KORVAN_SOURCE_DIR, {"reportdesigner"}, {});
  for (const auto& f : found) ADD_FAILURE() << f.file << ": \"" << f.text << "\"";
}

}  // namespace
}  // namespace quorlan
