// A test body run in a child process of its own, for exports whose state is
// process-wide by design (a heartbeat started once per process): the test
// then passes however often and in whatever order its binary runs it.
#pragma once

#include <functional>

namespace korvan::testing {

// Forks, runs `body` in the child and fails the current test unless the
// child ends with no failed assertion. The child's failures are printed as
// they happen; nothing it changes (environment, globals) reaches this process.
void ExpectPassesInChildProcess(const std::function<void()>& body);

}  // namespace korvan::testing
