/*
 * Checks that TickRunner runs one tick at a time: a Run made from inside a running tick returns
 * false without calling its function, and the running mark is cleared when a tick ends, whether by
 * return or by exception.
 */
#include "guestbridge/core/tick_runner.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavik::testing {
namespace {

TEST(TickRunner, RefusesATickInsideARunningOne) {
  TickRunner runner;
  int ticks = 0;
  // Starts true, so the check below passes only if the inner Run answered false.
  bool nested_ran = true;
  EXPECT_TRUE(runner.Run([&] {
    ++ticks;
    EXPECT_TRUE(runner.running());
    // What a modal error box's event loop would do when the timer fires.
    nested_ran = runner.Run([&] { ++ticks; });
  }));
  EXPECT_FALSE(nested_ran);
  EXPECT_EQ(ticks, 1);
  EXPECT_FALSE(runner.running());
  EXPECT_TRUE(runner.Run([&] { ++ticks; }));
  EXPECT_EQ(ticks, 2);
}

TEST(TickRunner, AThrowingTickDoesNotBlockTheNext) {
  TickRunner runner;
  EXPECT_THROW(runner.Run([] { throw std::runtime_error("db"); }), std::runtime_error);
  EXPECT_FALSE(runner.running());
  bool ran = false;
  EXPECT_TRUE(runner.Run([&] { ran = true; }));
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace tavik::testing
