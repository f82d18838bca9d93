// The body of one run: the batches of a script, one after the other, on the
// window's connection.
#pragma once

#include <string>

#include "sqltool/core/batch/run_control.h"
#include "sqltool/core/batch/run_report.h"
#include "sqltool/core/rows/row_data_list.h"
#include "sqltool/core/session/server_session.h"

namespace lunvar {

struct RunRequest {
  std::string script;
  bool parse_only = false;
  FetchPath fetch_path = FetchPath::kBound;
};

// Runs `request` on `session` and answers what it collected. Blocks until
// the run has ended; `control` cancels it from another thread. A failed
// batch does not end the run unless the connection broke. Never throws for
// what the server answers.
RunReport RunBatches(ServerSession& session, const RunRequest& request, RunControl& control);

// Message added for a result: the rows it affected or fetched.
std::string RowsAffectedText(long long rows);

// Message added when the user cancelled the run.
inline constexpr const char* kCancelledText = "用户已取消查询";

}  // namespace lunvar
