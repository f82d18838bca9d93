// The hand-run check done by a test: the simulator program in the
// background, the C check program against it, and a look at the card
// through the simulator's own commands.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "common/testing/scoped_env.h"

// POSIX leaves this declaration to the program. Passing it to posix_spawn gives the simulator the
// test's environment as it stands at that moment.
extern char** environ;

namespace {

class SimulatorProcess {
 public:
  SimulatorProcess() {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // A child that kept the write end of its own input pipe would never see end of input when the
    // parent closes its side.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(KESLO_SIMULATOR_PATH), const_cast<char*>("--card"), const_cast<char*>("4k"),
                    nullptr};
    // posix_spawn returns an error number; pid_ = -1 then makes ok() false and keeps the
    // destructor from signalling a process.
    if (posix_spawn(&pid_, KESLO_SIMULATOR_PATH, &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    to_ = ::fdopen(in[1], "w");
    from_ = ::fdopen(out[0], "r");
  }
  // Closing the input ends only the simulator's command loop, after which it sits in pause().
  // SIGTERM must therefore come before waitpid, which would otherwise not return.
  ~SimulatorProcess() {
    if (to_ != nullptr) std::fclose(to_);  // end of input
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    if (from_ != nullptr) std::fclose(from_);
  }

  bool ok() const { return pid_ > 0 && to_ != nullptr && from_ != nullptr; }

  std::string ReadLine() {
    char line[512];
    if (std::fgets(line, sizeof line, from_) == nullptr) return "";
    std::string s = line;
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  // The flush is needed because a stream on a pipe is buffered. Just one reply line is read, so
  // "help" would leave its other lines to be taken for the next reply.
  std::string Command(const std::string& command) {
    std::fputs((command + "\n").c_str(), to_);
    std::fflush(to_);
    return ReadLine();
  }

 private:
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

// The limit 2 makes the check program search port 1 alone. *status is the wait status from pclose,
// or -1 when popen fails; standard error is not captured.
std::string RunCheck(const std::string& device, int* status) {
  const std::string command = "KESLO_PORT_PATTERN='COM1=" + device + "' '" + KESLO_CARD_CHECK_PATH + "' 2";
  FILE* p = ::popen(command.c_str(), "r");
  std::string out;
  char buffer[256];
  while (p != nullptr && std::fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
  *status = p == nullptr ? -1 : ::pclose(p);
  return out;
}

TEST(KesloHandRunTest, CheckProgramIssuesAndReadsAKeyCard) {
  korvan::testing::ScopedEnv env;
  // Both child programs inherit these key-table settings, so they are cleared before the simulator
  // starts.
  env.Unset("KESLO_SCRAMBLE_XOR");
  env.Unset("KESLO_SCRAMBLE_ADD");
  SimulatorProcess simulator;
  ASSERT_TRUE(simulator.ok());
  const std::string device = simulator.ReadLine();
  ASSERT_EQ(device.rfind("/dev/", 0), 0u) << device;

  int status = -1;
  const std::string out = RunCheck(device, &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out,
            "encoder on COM1, version 57EN1.05\n"
            "KeyCard: 0\n"
            "ReadMessage: 0\n"
            "card 1001, level 1, hotel a5, valid until 26-12-31\n");
  // The card number is visible in the dump: 03 E9 is 1001, the number the check program passes to
  // KeyCard.
  EXPECT_EQ(simulator.Command("dump 4"), "A5 00 00 04 00 00 03 E9 00 35 9F 60 00 00 00 12");

  EXPECT_EQ(simulator.Command("fault silent"), "fault set");
  const std::string silent = RunCheck(device, &status);
  EXPECT_NE(status, 0);
  // With no reply the check program finds no encoder and writes its message to standard error, so
  // the captured text is empty.
  EXPECT_EQ(silent, "");
  EXPECT_EQ(simulator.Command("fault none"), "fault set");
  EXPECT_EQ(simulator.Command("remove"), "no card in the field");
  const std::string no_card = RunCheck(device, &status);
  EXPECT_NE(status, 0);
  EXPECT_EQ(no_card, "encoder on COM1, version 57EN1.05\nKeyCard: 212\n");
}

}  // namespace
