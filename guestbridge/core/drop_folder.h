// The police drop folder, open while one group of packages goes into it.
//
// The police system collects the packages by their names ("LGY…" with the
// extension ".XML") as soon as they appear, and a power cut must never leave
// a collected or recorded name without its whole content. So a package is
// first written under a temporary name the police system does not collect
// (hidden, ".tmp"), every file of the group is then synced at once, each is
// renamed to its package name, never over an existing one, and the folder
// is synced, so that the names last too; only then may the caller record
// the packages as sent.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "common/file/file_descriptor.h"

namespace tavik {

enum class PackageWrite {
  kWritten,        // the file now has the package name
  kAlreadyExists,  // something already had that name; nothing was replaced
  kFailed,         // the file could not be written or renamed
};

class DropFolder {
 public:
  // Opens `folder`; false (operator bool) when it is missing or no folder.
  explicit DropFolder(const std::filesystem::path& folder);
  // Removes the temporary files that never got their package name.
  ~DropFolder();
  DropFolder(const DropFolder&) = delete;
  DropFolder& operator=(const DropFolder&) = delete;

  explicit operator bool() const { return static_cast<bool>(folder_); }

  // Creates a new file under a temporary name in the folder holding
  // `bytes`; answers that name, or nothing (and leaves nothing behind) when
  // the file could not be written whole.
  std::optional<std::string> WriteTemporary(std::string_view bytes);

  // Makes the content of every file written so far last through a power
  // cut. It syncs the whole file system holding the folder: one sync for a
  // group of files instead of one each.
  bool SyncContents();

  // Gives the temporary file `temporary` the name `name` (both within the
  // folder) unless something already has that name.
  PackageWrite Place(const std::string& temporary, const std::string& name);

  // Makes the names given so far last through a power cut.
  bool SyncNames();

 private:
  korvan::file::FileDescriptor folder_;
  std::set<std::string> temporaries_;  // written, not yet renamed
};

}  // namespace tavik
