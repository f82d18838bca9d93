// The command of one run: sends batches and walks their results.
#pragma once

#include <string>

#include "sqltool/core/session/result_rows.h"
#include "sqltool/core/session/server_record.h"

namespace lunvar {

// Lives for one run and is used from the run's thread, except Cancel, which
// any thread may call while the command lives (the caller keeps it alive
// around that call).
class ServerCommand {
 public:
  virtual ~ServerCommand() = default;

  // Sends one batch. On kOk the command stands on the batch's first result.
  virtual CallOutcome Execute(const std::string& batch) = 0;
  // Moves to the next result of the batch; HasResult() tells whether there
  // was one.
  virtual CallOutcome NextResult() = 0;
  virtual bool HasResult() const = 0;

  // True when the current result is a row set (open), false for a count.
  virtual bool IsRowSet() = 0;
  // The rows of the current row set. The object stays valid until the next
  // NextResult/Execute/CloseResult. Throws RowFetchError when the driver
  // cannot describe them.
  virtual ResultRows& Rows() = 0;
  // Rows affected by the current result; -1 when not known.
  virtual long long RowsAffected() = 0;
  // Drops the current result and anything still pending.
  virtual void CloseResult() = 0;

  // Asks the server to stop the running call.
  virtual void Cancel() = 0;
};

}  // namespace lunvar
