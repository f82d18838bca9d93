// The export as a host without Qt uses it, at the real 2-second interval.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "common/testing/child_process.h"
#include "heartbeat/include/pendri.h"
#include "heartbeat/tests/heartbeat_fixture.h"

using namespace std::chrono_literals;

namespace pendri::testing {

// The heartbeat starts once per process: each run of the test gets its own.
void StartsOnceBeatsEveryTwoSecondsAndStopsOnClose() {
  auto db = korvan::db::testing::ScratchDatabase::Make(korvan::db::testing::Engine::kSqlite);
  auto connection = db->Connect();
  pendri::testing::CreateHeartbeatTable(*connection);
  ::korvan::testing::TempDir host;
  db->WriteDataLink(host.path() / "KORVAN.udl");
  setenv("KORVAN_HOST_DIR", host.path().c_str(), 1);

  EXPECT_EQ(RunPendri(0), 1);
  EXPECT_EQ(RunPendri(0), 0);
  std::this_thread::sleep_for(5000ms);
  PendriClose();
  auto count = [&] { return connection->Query("select count(*) from CSYSJD")[0][0].AsInt(); };
  // A row whose insert was under way at the close may still land: let it.
  std::this_thread::sleep_for(300ms);
  long long rows = count();
  EXPECT_EQ(rows, 2);
  std::this_thread::sleep_for(2500ms);
  EXPECT_EQ(count(), rows);

  korvan::db::Rows times = connection->Query("select CSJDSJ from CSYSJD order by id");
  ASSERT_EQ(times.size(), 2u);
  auto first = *times[0][0].AsTimestamp(), second = *times[1][0].AsTimestamp();
  long long gap_ms = ((second.minute * 60 + second.second) * 1000 + second.millisecond) -
                     ((first.minute * 60 + first.second) * 1000 + first.millisecond);
  if (gap_ms < 0) gap_ms += 3600 * 1000;
  EXPECT_GE(gap_ms, 1900);
  EXPECT_LE(gap_ms, 2600);

  char memo[64] = {'?'};
  EXPECT_EQ(PendriMemo(memo, sizeof memo), 0);
  EXPECT_EQ(memo[0], '\0');
  EXPECT_EQ(RunPendri(0), 0);  // the heartbeat is not started again
}

TEST(RunPendri, StartsOnceBeatsEveryTwoSecondsAndStopsOnClose) {
  ::korvan::testing::ExpectPassesInChildProcess(StartsOnceBeatsEveryTwoSecondsAndStopsOnClose);
}

}  // namespace pendri::testing
