/*
 * Exercises HeartbeatWorker with real threads and short intervals, and the memo's handover to a
 * listener. The parameterised tests run on SQLite and PostgreSQL: each creates the table, writes
 * the data link and only then starts the worker, which connects through that file while the test
 * reads the rows over its own connection. Rows are counted after WaitEnded has answered true, when
 * the worker can add no more.
 */
#include "heartbeat/core/heartbeat_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <mutex>
#include <thread>

#include "common/host/computer_name.h"
#include "heartbeat/tests/heartbeat_fixture.h"

using namespace std::chrono_literals;
using korvan::db::testing::Engine;
using pendri::HeartbeatMemo;
using pendri::HeartbeatWorker;

namespace pendri::testing {

class HeartbeatWorkerTest : public ::testing::TestWithParam<Engine> {
 protected:
  ::korvan::testing::TempDir host_;
  // Shared with the worker, whose thread may hold it longer than the test does.
  std::shared_ptr<HeartbeatMemo> memo_ = std::make_shared<HeartbeatMemo>();
  std::filesystem::path udl() const { return host_.path() / "KORVAN.udl"; }
};

TEST_P(HeartbeatWorkerTest, WritesServerTimeAndWorkstationAtEachInterval) {
  KORVAN_SCRATCH_DATABASE(db, GetParam());
  auto connection = db->Connect();
  pendri::testing::CreateHeartbeatTable(*connection);
  db->WriteDataLink(udl());

  HeartbeatWorker worker(udl(), memo_, 150ms);
  std::this_thread::sleep_for(800ms);
  worker.RequestStop();
  ASSERT_TRUE(worker.WaitEnded(2s));

  korvan::db::Rows rows = connection->Query("select CSJDSJ, CSJIQM, CSBZ from CSYSJD order by id");
  EXPECT_GE(rows.size(), 2u);  // about five; a loaded machine may manage fewer
  // Waits of 150 ms fit five times into 800 ms (750 ms); six leaves room for one more that ends
  // just as the stop is requested. Time spent connecting and inserting lowers the count.
  EXPECT_LE(rows.size(), 6u);
  EXPECT_EQ(static_cast<long long>(rows.size()), worker.RowsWritten());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]["CSJIQM"].AsText(), korvan::host::ComputerName());
    EXPECT_EQ(rows[i]["CSBZ"].AsText(), "x");  // other columns keep their defaults
    ASSERT_TRUE(rows[i]["CSJDSJ"].AsTimestamp());
    if (i > 0) {
      // Relies on the stored time keeping fractions of a second: rows lie about 150 ms apart, and
      // whole seconds would make neighbours equal.
      EXPECT_GT(*rows[i]["CSJDSJ"].AsTimestamp(), *rows[i - 1]["CSJDSJ"].AsTimestamp());
    }
  }
  EXPECT_TRUE(memo_->Lines().empty());

  // Nothing more after the stop.
  std::this_thread::sleep_for(400ms);
  // The 400 ms cover two further intervals, in which a worker still running would have added rows.
  EXPECT_EQ(connection->Query("select count(*) from CSYSJD")[0][0].AsInt(), static_cast<long long>(rows.size()));
}

TEST_P(HeartbeatWorkerTest, FailedInsertEndsTheWorkerWithAMemoLine) {
  KORVAN_SCRATCH_DATABASE(db, GetParam());
  auto connection = db->Connect();
  // Without the CSJIQM column the connection and the server clock still work and the insert fails,
  // so the worker takes the write-failure path and not the connect-failure one.
  pendri::testing::CreateHeartbeatTable(*connection, /*with_name_column=*/false);
  db->WriteDataLink(udl());

  HeartbeatWorker worker(udl(), memo_, 50ms);
  ASSERT_TRUE(worker.WaitEnded(5s));
  auto lines = memo_->Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].ends_with(pendri::kWriteFailedText)) << lines[0];
  EXPECT_EQ(connection->Query("select count(*) from CSYSJD")[0][0].AsInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, HeartbeatWorkerTest, ::testing::Values(Engine::kSqlite, Engine::kPostgres),
                         [](const auto& info) { return korvan::db::testing::EngineName(info.param); });

// Nothing is written to the folder, so opening the database throws and the worker ends before its
// first wait.
TEST(HeartbeatWorker, MissingDataLinkGivesOneMemoLineAndNoRow) {
  ::korvan::testing::TempDir host;
  auto memo = std::make_shared<HeartbeatMemo>();
  HeartbeatWorker worker(host.path() / "KORVAN.udl", memo, 50ms);
  ASSERT_TRUE(worker.WaitEnded(5s));
  auto lines = memo->Lines();
  ASSERT_EQ(lines.size(), 1u);
  // "YYYY-MM-DD HH:NN:SS" then the message.
  const std::string pattern = "dddd-dd-dd dd:dd:dd";
  ASSERT_GT(lines[0].size(), pattern.size());
  // A d in the pattern stands for one digit and any other character for itself. The message begins
  // right after these 19 characters, with its own leading space.
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == 'd') {
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(lines[0][i]))) << lines[0];
    } else {
      EXPECT_EQ(lines[0][i], pattern[i]) << lines[0];
    }
  }
  EXPECT_EQ(lines[0].substr(pattern.size()), " 连接本地数据库服务器失败");
  EXPECT_EQ(worker.RowsWritten(), 0);
}

TEST(HeartbeatWorker, StopIsImmediateEvenWithALongInterval) {
  auto db = korvan::db::testing::ScratchDatabase::Make(Engine::kSqlite);
  auto connection = db->Connect();
  pendri::testing::CreateHeartbeatTable(*connection);
  ::korvan::testing::TempDir host;
  db->WriteDataLink(host.path() / "KORVAN.udl");
  auto memo = std::make_shared<HeartbeatMemo>();
  // With 10 s the worker is still in its first wait when the stop comes after 100 ms, so an end
  // within 500 ms shows that the request woke it. No interval has passed, hence no row.
  HeartbeatWorker worker(host.path() / "KORVAN.udl", memo, 10s);
  std::this_thread::sleep_for(100ms);
  auto asked = std::chrono::steady_clock::now();
  worker.RequestStop();
  ASSERT_TRUE(worker.WaitEnded(1s));
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 500ms);
  EXPECT_EQ(connection->Query("select count(*) from CSYSJD")[0][0].AsInt(), 0);
}

// The window shows the lines already in the memo and then listens for new
// ones; with the worker adding lines at the same moment none may be lost.
TEST(HeartbeatMemo, ListenerTakesOverFromTheLinesAlreadyThere) {
  // The listener is installed once at least 50 of the 200 lines are in, so the handover can fall
  // among the remaining ones; the hundred rounds vary the moment.
  constexpr int kLines = 200;
  for (int round = 0; round < 100; ++round) {
    HeartbeatMemo memo;
    std::atomic<int> added{0};
    std::thread worker([&] {
      for (int i = 0; i < kLines; ++i) {
        memo.Add(std::to_string(i));
        ++added;
      }
    });
    std::mutex mutex;
    std::vector<std::string> heard;
    while (added < kLines / 4) std::this_thread::yield();  // the window comes while lines arrive
    std::vector<std::string> shown = memo.SetListener([&](const std::string& line) {
      std::lock_guard lock(mutex);
      heard.push_back(line);
    });
    // After the join no Add is running, so heard can be read without its mutex.
    worker.join();
    // The answer is newest first. Turned round and followed by the heard lines it must read 0 to
    // 199, so a lost, doubled or misplaced line is noticed.
    std::vector<std::string> seen(shown.rbegin(), shown.rend());
    seen.insert(seen.end(), heard.begin(), heard.end());
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kLines)) << "round " << round;
    for (int i = 0; i < kLines; ++i) ASSERT_EQ(seen[i], std::to_string(i)) << "round " << round;
  }
}

}  // namespace pendri::testing
