// Counter exports refuse a missing counter before they select their card
// type: nothing reaches the reader and nothing is written through it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "icreader/include/ostrel.h"
#include "icreader/tests/cards/chip_harness.h"

namespace ostrel::testing {
namespace {

class CounterPointerTest : public ChipCardTest {};

TEST_F(CounterPointerTest, NullCounterIsRefusedWithoutTraffic) {
  struct Case {
    const char* name;
    const char* card;  // inserted, so that a counter could be read
    std::function<int16_t()> call;
  };
  // The matching card is in the slot and the other arguments are ones a real read could use, so
  // that the null pointer is left as the reason for the refusal.
  const Case cases[] = {
      {"rsct_102", "AT88SC102", [] { return rsct_102(0, nullptr); }},
      {"resct_102", "AT88SC102", [] { return resct_102(0, 2, nullptr); }},
      {"rsct_1604", "AT88SC1604", [] { return rsct_1604(0, 0, nullptr); }},
      {"resct_1604", "AT88SC1604", [] { return resct_1604(0, 2, nullptr); }},
      {"rsct_1604b", "AT88SC1604B", [] { return rsct_1604b(0, 2, nullptr); }},
      {"resct_1604b", "AT88SC1604B", [] { return resct_1604b(0, 2, nullptr); }},
      {"rsct_4404", "SLE4404", [] { return rsct_4404(0, nullptr); }},
      {"resct_4404", "SLE4404", [] { return resct_4404(0, nullptr); }},
      {"rsct_4406", "SLE4406", [] { return rsct_4406(0, nullptr); }},
      {"rsct_4428", "SLE4428", [] { return rsct_4428(0, nullptr); }},
      {"rsct_4442", "SLE4442", [] { return rsct_4442(0, nullptr); }},
      {"rrsct_153", "AT88SC153", [] { return rrsct_153(0, 0, nullptr); }},
      {"rwsct_153", "AT88SC153", [] { return rwsct_153(0, 0, nullptr); }},
      {"rrsct_1608", "AT88SC1608", [] { return rrsct_1608(0, 3, nullptr); }},
      {"rwsct_1608", "AT88SC1608", [] { return rwsct_1608(0, 3, nullptr); }},
  };
  OpenWith("AT24C02");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Insert(c.card);
    // Copied into a string, because the global is a character buffer that a selection would
    // overwrite in place; keeping a pointer would compare the buffer with itself.
    const std::string before = g_szCurCardName;
    EXPECT_EQ(c.call(), -1);
    // Insert emptied the log just before, so a message found here can come from this call alone.
    // An export that selected its card type before looking at the pointer would show up here or in
    // the name compared next.
    EXPECT_TRUE(sim_.HostMessages().empty());
    EXPECT_EQ(before, g_szCurCardName);
  }
}

}  // namespace
}  // namespace ostrel::testing
