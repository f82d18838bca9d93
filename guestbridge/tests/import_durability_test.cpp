// The import killed at every call by which the hotel database makes a commit
// last, and in the middle of its groups: the check-ins committed are always
// whole groups in check-in order, and the next tick imports the rest, so
// that every police check-in is in jqgasj exactly once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "guestbridge/core/checkin_import.h"
#include "guestbridge/core/date_time.h"
#include "guestbridge/core/log_text.h"
#include "guestbridge/tests/bridge_fixture.h"
#include "guestbridge/tests/durability_calls.h"

namespace tavik::testing {
namespace {

using korvan::db::Timestamp;
using korvan::db::testing::Engine;

// Two whole groups and part of a third.
constexpr int kCheckIns = 2 * kImportGroupSize + kImportGroupSize / 2;

// An imported check-in's log line: the time stamp, then two spaces.
bool IsImportLine(const std::string& line) { return line.size() > 25 && line.compare(23, 2, "  ") == 0; }

class ImportDurabilityTest : public ::testing::TestWithParam<Engine> {
 protected:
  // A hotel without departures and a police database with kCheckIns
  // registrations of the last hours, the same in every run of the test.
  // False when the engine is not there.
  bool MakeHotel(BridgeFixture& f) {
    if (!f.SetUp(GetParam())) return false;
    f.settings.export_prefix.clear();
    korvan::db::Transaction transaction(*f.police);
    for (int i = 1; i <= kCheckIns; ++i) {
      char serial[8];
      std::snprintf(serial, sizeof serial, "%05d", i);
      // Three registrations a second, so that groups end inside a second.
      f.AddPoliceRow({.room = std::to_string(2000 + i),
                      .name = "李四" + std::to_string(i),
                      .checked_in = AddMilliseconds(base_, -1000LL * ((kCheckIns - i) / 3 + 1)),
                      .serial = serial});
    }
    transaction.Commit();
    return true;
  }

  // Runs one tick in a child process, recording its durability calls,
  // killed at `kill` or after the import's line number `kill_after_line`
  // (0: never); answers whether it was killed. The fixture's connections
  // are closed meanwhile: connections must not cross a fork.
  static bool TickKilled(BridgeFixture& f, KillPoint kill, int kill_after_line, std::vector<CallRecord>& calls) {
    f.hotel.reset();
    f.police.reset();
    StartRecording(kill);
    pid_t child = fork();
    if (child == 0) {
      int lines = 0;
      Bridge bridge(
          f.settings, BridgeFixture::kWorkstation,
          [&](const std::string& line) {
            if (IsImportLine(line) && ++lines == kill_after_line) ::kill(getpid(), SIGKILL);
          },
          [&] { return f.now; });
      bridge.RunTick();
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    StopRecording();
    calls = RecordedCalls();
    f.hotel = f.hotel_db->Connect();
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  // What a whole tick imports.
  std::vector<std::string> ImportWhole(std::vector<CallRecord>& calls) {
    BridgeFixture f;
    if (!MakeHotel(f)) return {};
    EXPECT_FALSE(TickKilled(f, {}, 0, calls));
    std::vector<std::string> imported = f.Imported();
    EXPECT_EQ(imported.size(), static_cast<std::size_t>(kCheckIns));
    return imported;
  }

  // A tick killed as asked, then the next one: whole groups before it, the
  // rest after it, each check-in once.
  void CheckKilledThenResumed(KillPoint point, int kill_after_line, const std::vector<std::string>& expected) {
    BridgeFixture f;
    ASSERT_TRUE(MakeHotel(f));
    std::vector<CallRecord> calls;
    ASSERT_TRUE(TickKilled(f, point, kill_after_line, calls));
    const std::vector<std::string> committed = f.Imported();
    EXPECT_TRUE(committed.size() % kImportGroupSize == 0 || committed.size() == expected.size())
        << committed.size() << " check-ins committed: not whole groups";
    EXPECT_EQ(committed, std::vector<std::string>(expected.begin(), expected.begin() + committed.size()));

    EXPECT_EQ(f.Tick(), TickResult::kDone);
    std::vector<std::string> log = f.TakeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(log[0].ends_with(kRecordCount + std::to_string(expected.size() - committed.size()))) << log[0];
    EXPECT_EQ(std::count_if(log.begin(), log.end(), IsImportLine),
              static_cast<long>(expected.size() - committed.size()));
    EXPECT_EQ(f.Imported(), expected);
  }

  Timestamp base_ = [] {
    Timestamp t = LocalNow();
    t.millisecond = 0;
    return t;
  }();
};

TEST_P(ImportDurabilityTest, KilledInTheMiddleOfAGroupLeavesWholeGroups) {
  std::vector<CallRecord> calls;
  const std::vector<std::string> expected = ImportWhole(calls);
  if (HasFailure() || IsSkipped()) return;
  if (expected.empty()) {
    if (korvan::db::testing::PostgresRequired()) FAIL() << "KORVAN_TEST_PG_DSN is not set";
    GTEST_SKIP() << "no PostgreSQL test server (KORVAN_TEST_PG_DSN)";
  }
  constexpr int g = kImportGroupSize;
  for (int line : {1, g / 2, g - 1, g, g + 1, 2 * g - 1, 2 * g + 1, kCheckIns - 1, kCheckIns}) {
    SCOPED_TRACE("killed after import line " + std::to_string(line));
    CheckKilledThenResumed({}, line, expected);
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Hotel, ImportDurabilityTest, ::testing::Values(Engine::kSqlite, Engine::kPostgres),
                         [](const auto& info) { return korvan::db::testing::EngineName(info.param); });

// On SQLite the commits' own syncs run in this process and can be stopped
// at: before and after each of them.
using ImportSyncTest = ImportDurabilityTest;

TEST_P(ImportSyncTest, KilledAtEverySyncLeavesWholeGroupsAndTheNextTickTheRest) {
  std::vector<CallRecord> calls;
  const std::vector<std::string> expected = ImportWhole(calls);
  if (HasFailure()) return;
  ASSERT_GE(calls.size(), 3u) << "one sync per group at least";
  for (const CallRecord& call : calls) {
    for (bool after : {false, true}) {
      SCOPED_TRACE("killed " + std::string(after ? "after" : "before") + " call " + std::to_string(call.index));
      CheckKilledThenResumed({.index = call.index, .after = after}, 0, expected);
      if (HasFailure()) return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Hotel, ImportSyncTest, ::testing::Values(Engine::kSqlite),
                         [](const auto& info) { return korvan::db::testing::EngineName(info.param); });

}  // namespace
}  // namespace tavik::testing
