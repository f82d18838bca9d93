/*
 * Forks, runs the body in the child and turns its exit status into an expectation in the parent.
 */
#include "common/testing/child_process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace korvan::testing {

void ExpectPassesInChildProcess(const std::function<void()>& body) {
  // Text still buffered at the fork would be copied into the child and printed twice.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_NE(child, -1) << "cannot fork";
  if (child == 0) {
    body();
    std::fflush(nullptr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) == -1 && errno == EINTR) {
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the child process failed (wait status " << status << "); its failures are printed above";
}

}  // namespace korvan::testing
