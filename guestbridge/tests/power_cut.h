// What a power cut leaves of a folder, from the durability calls recorded
// up to the moment the process was killed: a name lasts when the folder (or
// its whole file system) was synced after the call that gave it; a file's
// content lasts when the file (or its file system) was synced. A name no
// recorded call gave (a file created by open) lasts once the file system
// was synced. Writes are
// taken to come before any sync of their file, as they do in the writers
// tested here.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "guestbridge/tests/durability_calls.h"

namespace tavik::testing {

struct PowerCut {
  std::vector<std::string> lost;     // names that vanish
  std::vector<std::string> emptied;  // names that last while their content does not
};

// Applies the cut to `folder`: removes the names that vanish and empties the
// files whose content does not last. Names in `lasting` were there, synced,
// before the calls were recorded.
PowerCut CutPower(const std::filesystem::path& folder, const std::vector<CallRecord>& calls,
                  const std::set<std::string>& lasting = {});

}  // namespace tavik::testing
