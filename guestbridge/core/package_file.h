// Looking at a package file already in the police drop folder (writing one
// goes through DropFolder).
#pragma once

#include <string>
#include <string_view>

namespace tavik {

// True when something (file, folder, link) already has the name `path`.
bool PackageFileExists(const std::string& path);

// True when `path` is a regular file holding exactly `bytes`. Reads no more
// than one byte past their length.
bool PackageFileHolds(const std::string& path, std::string_view bytes);

}  // namespace tavik
