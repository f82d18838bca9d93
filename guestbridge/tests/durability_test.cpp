// A tick killed at chosen calls, then a power cut applied to the drop folder
// from what the tick had synced by then: no marker may outlive its package,
// no package name its content; markers are committed a group at a time; and
// the next tick sends every guest, giving the packages still in the folder
// their markers without sending those guests again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "guestbridge/core/date_time.h"
#include "guestbridge/core/export_group.h"
#include "guestbridge/core/log_text.h"
#include "guestbridge/tests/bridge_fixture.h"
#include "guestbridge/tests/durability_calls.h"
#include "guestbridge/tests/power_cut.h"

namespace tavik::testing {
namespace {

namespace fs = std::filesystem;
using korvan::db::Timestamp;
using korvan::db::testing::Engine;

// Two whole groups and part of a third.
constexpr int kGuests = 2 * kExportGroupSize + kExportGroupSize / 2;

using Packages = std::map<std::string, std::string>;  // file name -> content

class DurabilityTest : public ::testing::Test {
 protected:
  // A scratch hotel on SQLite with kGuests departures, the same in every
  // run of the test: a few seconds apart, each in a room of its own.
  void MakeHotel(BridgeFixture& f) {
    ASSERT_TRUE(f.SetUp(Engine::kSqlite));
    korvan::db::Transaction transaction(*f.hotel);
    for (int id = 1; id <= kGuests; ++id) {
      f.AddDeparture({.id = id, .flag = "1", .left = DepartureOf(id), .room = std::to_string(1000 + id)});
    }
    transaction.Commit();
  }

  Timestamp DepartureOf(int id) const { return AddMilliseconds(base_, -7001LL * (kGuests + 1 - id)); }
  std::string PackageOf(int id) const {
    return "LGY" + FormatPackageStamp(DepartureOf(id)) + "-" + std::to_string(1000 + id) + ".XML";
  }

  // Runs one tick in a child process, recording its calls, killed at
  // `kill`; answers whether it was killed there. The fixture's own
  // connections are closed meanwhile: SQLite connections must not cross a
  // fork.
  static bool TickKilledAt(BridgeFixture& f, KillPoint kill, std::vector<CallRecord>& calls) {
    f.hotel.reset();
    f.police.reset();
    StartRecording(kill);
    pid_t child = fork();
    if (child == 0) {
      f.Tick();
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    StopRecording();
    calls = RecordedCalls();
    f.hotel = f.hotel_db->Connect();
    // The test's own connection closes last and would sync the checkpoint
    // of the scratch database for nothing.
    f.hotel->Execute("PRAGMA synchronous=OFF");
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

  static Packages PackagesIn(const fs::path& drop) {
    Packages packages;
    for (const auto& entry : fs::directory_iterator(drop)) {
      std::string name = entry.path().filename();
      if (name.starts_with("LGY")) packages[name] = BridgeFixture().ReadFile(entry.path());
    }
    return packages;
  }

  static std::set<long long> MarkedGuests(BridgeFixture& f) {
    std::set<long long> ids;
    for (const korvan::db::Row& row : f.hotel->Query("select JQHJID from WZTavik")) ids.insert(row[0].AsInt());
    return ids;
  }

  static std::size_t LinesEndingWith(const std::vector<std::string>& log, std::string_view end) {
    return std::count_if(log.begin(), log.end(), [&](const std::string& line) { return line.ends_with(end); });
  }

  // A tick run whole in a child: its calls and its packages.
  void RunWhole(std::vector<CallRecord>& calls, Packages& packages, ino_t& drop_ino) {
    BridgeFixture f;
    MakeHotel(f);
    ASSERT_FALSE(TickKilledAt(f, {}, calls));
    packages = PackagesIn(f.drop);
    ASSERT_EQ(packages.size(), static_cast<std::size_t>(kGuests));
    ASSERT_EQ(MarkedGuests(f).size(), static_cast<std::size_t>(kGuests));
    drop_ino = InodeOf(f.drop);
  }

  static ino_t InodeOf(const fs::path& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
  }

  const Timestamp base_ = LocalNow();
};

bool IsNaming(const CallRecord& r) { return r.call == DurabilityCall::kRename || r.call == DurabilityCall::kLink; }

bool SyncsFolder(const CallRecord& r, ino_t folder) {
  return r.call == DurabilityCall::kSyncfs || r.call == DurabilityCall::kSync ||
         ((r.call == DurabilityCall::kFsync || r.call == DurabilityCall::kFdatasync) && r.folder && r.ino == folder);
}

// The moments that matter to the drop folder `folder`: before and after
// each sync of it (or of its file system); in each run of renames, after the
// middle one and after the last; and after the first other sync (the
// database's commit) that follows a sync of the folder or a rename.
std::vector<KillPoint> KillPointsOf(const std::vector<CallRecord>& calls, ino_t folder) {
  std::vector<KillPoint> points;
  bool commit_next = false;
  for (std::size_t i = 0; i < calls.size();) {
    if (IsNaming(calls[i])) {
      std::size_t end = i;
      while (end < calls.size() && IsNaming(calls[end])) ++end;
      points.push_back({calls[(i + end - 1) / 2].index, true});
      points.push_back({calls[end - 1].index, true});
      commit_next = true;
      i = end;
      continue;
    }
    if (SyncsFolder(calls[i], folder)) {
      points.push_back({calls[i].index, false});
      points.push_back({calls[i].index, true});
      commit_next = true;
    } else if (commit_next) {
      points.push_back({calls[i].index, true});
      commit_next = false;
    }
    ++i;
  }
  // Evenly spread when there are many (a writer that commits every file).
  constexpr std::size_t kMost = 40;
  if (points.size() > kMost) {
    std::vector<KillPoint> spread;
    for (std::size_t k = 0; k < kMost; ++k) spread.push_back(points[k * points.size() / kMost]);
    points = spread;
  }
  return points;
}

TEST_F(DurabilityTest, NoMarkerOutlivesItsPackageAndTheNextTickSendsTheRest) {
  std::vector<CallRecord> whole;
  Packages expected;
  ino_t drop_ino = 0;
  RunWhole(whole, expected, drop_ino);
  if (HasFatalFailure()) return;

  for (KillPoint point : KillPointsOf(whole, drop_ino)) {
    SCOPED_TRACE("killed " + std::string(point.after ? "after" : "before") + " call " + std::to_string(point.index));
    BridgeFixture f;
    MakeHotel(f);
    std::vector<CallRecord> calls;
    ASSERT_TRUE(TickKilledAt(f, point, calls));
    PowerCut cut = CutPower(f.drop, calls);
    EXPECT_TRUE(cut.emptied.empty()) << "the police system would collect an empty " << cut.emptied.front();

    const std::set<long long> marked = MarkedGuests(f);
    EXPECT_TRUE(marked.size() % kExportGroupSize == 0 || marked.size() == kGuests)
        << marked.size() << " markers: not a whole group";
    const Packages left = PackagesIn(f.drop);
    for (long long id : marked) {
      auto package = left.find(PackageOf(static_cast<int>(id)));
      EXPECT_TRUE(package != left.end() && package->second == expected.at(package->first))
          << "guest " << id << " is marked as sent without the whole package";
    }
    std::size_t waiting = 0;  // whole packages without their markers
    for (int id = 1; id <= kGuests; ++id) {
      if (!marked.contains(id) && left.contains(PackageOf(id))) ++waiting;
    }

    EXPECT_EQ(f.Tick(), TickResult::kDone);
    std::vector<std::string> log = f.TakeLog();
    EXPECT_EQ(LinesEndingWith(log, kPackageMarkerRestored), waiting);
    EXPECT_EQ(LinesEndingWith(log, kPackageWritten), kGuests - marked.size() - waiting);
    EXPECT_EQ(MarkedGuests(f).size(), static_cast<std::size_t>(kGuests));
    EXPECT_EQ(PackagesIn(f.drop), expected);
    if (HasFailure()) return;
  }
}

TEST_F(DurabilityTest, ACrashSendsAtMostOneGroupTwice) {
  std::vector<CallRecord> whole;
  Packages expected;
  ino_t drop_ino = 0;
  RunWhole(whole, expected, drop_ino);
  if (HasFatalFailure()) return;
  // The worst moment: the second group is in the folder, synced, and the
  // police system collects it before its markers are committed.
  std::vector<int> folder_syncs;
  for (const CallRecord& r : whole) {
    if (r.call == DurabilityCall::kFsync && r.folder && r.ino == drop_ino) folder_syncs.push_back(r.index);
  }
  ASSERT_GE(folder_syncs.size(), 2u);

  BridgeFixture f;
  MakeHotel(f);
  std::vector<CallRecord> calls;
  ASSERT_TRUE(TickKilledAt(f, {.index = folder_syncs[1], .after = true}, calls));
  std::map<std::string, int> collected;
  auto collect = [&] {
    for (const auto& [name, content] : PackagesIn(f.drop)) {
      EXPECT_EQ(content, expected.at(name));
      ++collected[name];
      fs::remove(f.drop / name);
    }
  };
  collect();
  EXPECT_EQ(MarkedGuests(f).size(), kExportGroupSize);
  CutPower(f.drop, calls);

  EXPECT_EQ(f.Tick(), TickResult::kDone);
  collect();
  EXPECT_EQ(collected.size(), static_cast<std::size_t>(kGuests));
  std::size_t twice = std::count_if(collected.begin(), collected.end(), [](const auto& c) { return c.second == 2; });
  EXPECT_EQ(twice, kExportGroupSize);
}

}  // namespace
}  // namespace tavik::testing
