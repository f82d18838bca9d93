/*
 * Plays a power cut on a real folder: from the recorded calls it works out which names and
 * contents had reached the disk, and changes the folder to match. A file whose name was not synced
 * is removed, and one whose name lasts but whose content was not synced is cut to zero bytes.
 */
#include "guestbridge/tests/power_cut.h"

#include <sys/stat.h>

#include <algorithm>

namespace tavik::testing {
namespace {

// sync() covers every file system, syncfs() only the one it was called on, hence the device check.
bool SyncsFileSystem(const CallRecord& r, dev_t dev) {
  return r.call == DurabilityCall::kSync || (r.call == DurabilityCall::kSyncfs && r.dev == dev);
}

bool SyncsFile(const CallRecord& r, dev_t dev, ino_t ino) {
  return SyncsFileSystem(r, dev) ||
         ((r.call == DurabilityCall::kFsync || r.call == DurabilityCall::kFdatasync) && r.dev == dev && r.ino == ino);
}

}  // namespace

// Names in lasting are taken as being on disk, name and content, whatever the calls say. Changes
// the folder itself; if that cannot be read, the result is empty.
PowerCut CutPower(const std::filesystem::path& folder, const std::vector<CallRecord>& calls,
                  const std::set<std::string>& lasting) {
  struct stat folder_info;
  if (stat(folder.c_str(), &folder_info) != 0) return {};
  const dev_t dev = folder_info.st_dev;
  const ino_t folder_ino = folder_info.st_ino;

  PowerCut cut;
  std::vector<std::string> names;
  // Collected first because the loop removes files; sorting gives the result a fixed order.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    struct stat info;
    if (lstat((folder / name).c_str(), &info) != 0) continue;
    bool name_lasts = lasting.contains(name);
    if (!name_lasts) {
      // The last call that gave this name, then a sync of the folder.
      auto given = std::find_if(calls.rbegin(), calls.rend(), [&](const CallRecord& r) {
        return (r.call == DurabilityCall::kRename || r.call == DurabilityCall::kLink) && r.dev == dev &&
               r.ino == folder_ino && name == r.name;
      });
      if (given != calls.rend()) {
        // base() points just behind the call found, so only later syncs count: a rename followed
        // by an fsync of the folder lasts, the reverse order does not.
        name_lasts =
            std::any_of(given.base(), calls.end(), [&](const CallRecord& r) { return SyncsFile(r, dev, folder_ino); });
      } else {
        // Created by an open, which is not recorded: only a sync of the
        // whole file system is sure to come after it.
        name_lasts =
            std::any_of(calls.begin(), calls.end(), [&](const CallRecord& r) { return SyncsFileSystem(r, dev); });
      }
    }
    // Matched by inode, which a rename keeps, so an fsync made under the temporary name counts for
    // the final one.
    bool content_lasts = lasting.contains(name) || std::any_of(calls.begin(), calls.end(), [&](const CallRecord& r) {
                           return SyncsFile(r, dev, info.st_ino);
                         });
    if (!name_lasts) {
      std::filesystem::remove(folder / name);
      cut.lost.push_back(name);
    } else if (!content_lasts) {
      std::filesystem::resize_file(folder / name, 0);
      cut.emptied.push_back(name);
    }
  }
  return cut;
}

}  // namespace tavik::testing
