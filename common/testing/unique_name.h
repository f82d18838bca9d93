// Names no other test, test binary or earlier run uses at the same time:
// scratch files, databases and folders shared with other processes.
#pragma once

#include <string>
#include <string_view>

namespace korvan::testing {

// `prefix` followed by "_<process>_<counter>_<random>": letters, digits and
// underscores only, so it also serves as a database name.
std::string UniqueName(std::string_view prefix);

}  // namespace korvan::testing
