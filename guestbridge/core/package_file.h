// Writing a package file into the police drop folder.
//
// The police system collects every file it finds there, so a package must
// appear whole or not at all: it is written under a hidden temporary name in
// the same folder and renamed into place. A file that already carries the
// package's name is never replaced.
#pragma once

#include <string>
#include <string_view>

namespace tavik {

enum class PackageWrite {
  kWritten,        // the file now holds `bytes`
  kAlreadyExists,  // a file of that name was there; nothing was written
  kFailed,         // the folder is missing or not writable; nothing was left behind
};

// True when something (file, folder, link) already has the name `path`.
bool PackageFileExists(const std::string& path);

// Writes `bytes` to `path` (bytes of the file system's name).
PackageWrite WritePackageFile(const std::string& path, std::string_view bytes);

// True when `path` is a regular file holding exactly `bytes`. Reads no more
// than one byte past their length.
bool PackageFileHolds(const std::string& path, std::string_view bytes);

}  // namespace tavik
