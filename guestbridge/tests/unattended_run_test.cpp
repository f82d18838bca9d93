// The program itself, run unattended (TAVIK_TICKS): its exit status says
// whether every tick went through, and a failed tick is in its log.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "guestbridge/core/date_time.h"
#include "guestbridge/core/log_text.h"
#include "guestbridge/tests/bridge_fixture.h"

extern char** environ;

namespace tavik::testing {
namespace {

namespace fs = std::filesystem;
using korvan::db::testing::Engine;

struct ProgramRun {
  int status = -1;  // exit status, -1 when the program did not exit normally
  std::vector<std::string> out;
  std::string err;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Runs the program for one tick with `f.folder` as its host folder and
// current directory, where the fixture has put KORVAN.udl.
ProgramRun RunOneTick(BridgeFixture& f) {
  const fs::path folder = f.folder->path();
  std::ofstream(folder / "Tavik.INF") << "[Tavik]\r\nXMLPATH=" << f.settings.export_prefix
                                      << "\r\nGaxtPath=" << f.settings.police_path << "\r\n";
  fs::create_directories(folder / "run");
  fs::permissions(folder / "run", fs::perms::owner_all);

  std::vector<std::string> variables{"KORVAN_HOST_DIR=" + folder.string(),
                                     "TAVIK_TICKS=1",
                                     "TAVIK_POLICE_DRIVER=SQLite3",
                                     "QT_QPA_PLATFORM=offscreen",
                                     "XDG_RUNTIME_DIR=" + (folder / "run").string(),
                                     "HOME=" + folder.string()};
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry(*e);
    std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& v : variables) replaced = replaced || v.compare(0, name.size() + 1, name + "=") == 0;
    if (!replaced) variables.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  const std::string out_path = (folder / "out.txt").string(), err_path = (folder / "err.txt").string();
  char program[] = TAVIK_PROGRAM_PATH;
  char* argv[] = {program, nullptr};

  pid_t child = fork();
  if (child == 0) {
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || chdir(folder.c_str()) != 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
    execve(program, argv, envp.data());
    _exit(127);
  }
  ProgramRun run;
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.out = Lines(f.ReadFile(out_path));
  run.err = f.ReadFile(err_path);
  return run;
}

TEST(UnattendedRun, ExitsNonZeroAfterAFailedTickAndLogsTheFailure) {
  BridgeFixture f;
  ASSERT_TRUE(f.SetUp(Engine::kSqlite));
  const korvan::db::Timestamp left = AddMilliseconds(f.now, -3600 * 1000);
  f.AddDeparture({.id = 1, .flag = "1", .left = left, .room = "301"});

  ProgramRun good = RunOneTick(f);
  EXPECT_EQ(good.status, 0) << good.err;
  ASSERT_FALSE(good.out.empty());
  EXPECT_TRUE(
      good.out[0].ends_with((f.drop / ("LGY" + FormatPackageStamp(left) + "-301.XML")).string() + kPackageWritten))
      << good.out[0];

  // A database error in the middle of the tick (the marker table is gone).
  f.hotel->Execute("drop table WZTavik");
  ProgramRun failed = RunOneTick(f);
  EXPECT_EQ(failed.status, 1);
  ASSERT_FALSE(failed.out.empty());
  const std::string& last = failed.out.back();
  // "YYYY-MM-DD HH:NN:SS:ZZZ " and the error that also went to stderr.
  ASSERT_GT(last.size(), 24u) << last;
  EXPECT_EQ(last[23], ' ');
  EXPECT_NE(failed.err.find(last.substr(24)), std::string::npos) << last << "\n" << failed.err;
}

}  // namespace
}  // namespace tavik::testing
