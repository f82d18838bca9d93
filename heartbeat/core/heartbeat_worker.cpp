/*
 * Runs the heartbeat loop on a thread that shares a State object with its HeartbeatWorker. Run
 * opens the connection, then alternates between waiting one interval and writing one row, until a
 * stop is requested or a database call throws. The State mutex guards both flags and the row
 * count. One condition variable serves both directions: the owner wakes the worker with it, and
 * the worker wakes whoever waits in WaitEnded.
 */
#include "heartbeat/core/heartbeat_worker.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "common/db/data_link.h"
#include "common/host/computer_name.h"

namespace pendri {

const char* const kConnectFailedText = " 连接本地数据库服务器失败";
const char* const kWriteFailedText = " 写入心跳记录失败";

struct HeartbeatWorker::State {
  std::filesystem::path udl_path;
  std::shared_ptr<HeartbeatMemo> memo;
  std::chrono::milliseconds interval;

  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  bool stop_requested = false;
  bool ended = false;
  long long rows = 0;

  // Waits one interval; true when a stop was requested meanwhile.
  bool WaitForStop() {
    std::unique_lock lock(mutex);
    // The flag is tested before waiting, so an earlier request returns true at once; a timeout
    // without a request returns false and lets the loop write a row.
    return changed.wait_for(lock, interval, [this] { return stop_requested; });
  }
  bool StopRequested() const {
    std::lock_guard lock(mutex);
    return stop_requested;
  }
  void MarkEnded() {
    {
      std::lock_guard lock(mutex);
      ended = true;
    }
    changed.notify_all();
  }
};

namespace {

// Writes one row unless a stop came while the server clock was read; answers
// whether it wrote.
bool WriteHeartbeat(korvan::db::Connection& connection, const HeartbeatWorker::State& state) {
  korvan::db::Timestamp server_time = connection.ServerClock();
  if (state.StopRequested()) return false;
  connection.AppendRow("CSYSJD", {{"CSJDSJ", server_time}, {"CSJIQM", korvan::host::ComputerName()}});
  return true;
}

void Run(const std::shared_ptr<HeartbeatWorker::State>& state) {
  std::unique_ptr<korvan::db::Connection> connection;
  try {
    connection = korvan::db::OpenHotelDatabase(state->udl_path);
    // A database that stops answering ends the worker instead of holding it.
    connection->SetCommandTimeout(std::chrono::seconds(100));
  } catch (const std::exception&) {
    state->memo->Add(LocalTimeStamp() + kConnectFailedText);
    state->MarkEnded();
    return;
  }
  // The wait comes first: the first row is due one interval after connecting, and a stop before
  // that leaves no row.
  while (!state->WaitForStop()) {
    bool written = false;
    try {
      written = WriteHeartbeat(*connection, *state);
    } catch (const std::exception&) {
      // The night audit must see why this workstation stopped beating.
      state->memo->Add(LocalTimeStamp() + kWriteFailedText);
      break;
    }
    std::lock_guard lock(state->mutex);
    if (written) ++state->rows;
  }
  // Done before the ended mark, so once WaitEnded answers true the connection is already gone.
  connection.reset();  // the worker frees its own connection
  state->MarkEnded();
}

}  // namespace

HeartbeatWorker::HeartbeatWorker(std::filesystem::path udl_path, std::shared_ptr<HeartbeatMemo> memo,
                                 std::chrono::milliseconds interval)
    : state_(std::make_shared<State>()) {
  state_->udl_path = std::move(udl_path);
  state_->memo = std::move(memo);
  state_->interval = interval;
  // Started last, when the fields that Run reads are set. The lambda's own shared_ptr keeps State
  // alive after a detach.
  thread_ = std::thread([state = state_] { Run(state); });
}

HeartbeatWorker::~HeartbeatWorker() {
  RequestStop();
  // A zero timeout just looks at the ended flag. A thread still running must be detached, because
  // destroying a joinable std::thread calls std::terminate.
  if (WaitEnded(std::chrono::milliseconds(0))) {
    thread_.join();
  } else {
    thread_.detach();
  }
}

void HeartbeatWorker::RequestStop() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stop_requested = true;
  }
  state_->changed.notify_all();
}

bool HeartbeatWorker::WaitEnded(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(state_->mutex);
  return state_->changed.wait_for(lock, timeout, [this] { return state_->ended; });
}

bool HeartbeatWorker::Ended() const {
  std::lock_guard lock(state_->mutex);
  return state_->ended;
}

long long HeartbeatWorker::RowsWritten() const {
  std::lock_guard lock(state_->mutex);
  return state_->rows;
}

}  // namespace pendri
