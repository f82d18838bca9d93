// What one run collected, handed to the window when the run has ended.
#pragma once

#include <string>
#include <vector>

#include "sqltool/core/rows/row_data_list.h"

namespace lunvar {

struct RunReport {
  // Message texts in order; an entry may hold CR LF pairs.
  std::vector<std::string> messages;
  // Milliseconds each executed batch took on the server, in order.
  std::vector<long long> timings_ms;
  // The fetched results, in order; the window owns them from now on.
  std::vector<RowDataList> results;
  bool has_errors = false;
  bool cancelled = false;
  // The connection broke during the run.
  bool fatal = false;
};

}  // namespace lunvar
