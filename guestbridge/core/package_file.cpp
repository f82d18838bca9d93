/*
 * Inspects a package path by its own status, not that of a symbolic link's target.
 */
#include "guestbridge/core/package_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/file/file_handle.h"

namespace tavik {

namespace fs = std::filesystem;

bool PackageFileExists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

bool PackageFileHolds(const std::string& path, std::string_view bytes) {
  std::error_code error;
  if (!fs::is_regular_file(fs::symlink_status(path, error))) return false;
  korvan::file::FileHandle file = korvan::file::FileHandle::Open(path, "rb");
  if (!file) return false;
  // The spare byte exposes a longer file: for 5 expected bytes up to 6 are read, and n == 6 fails
  // the comparison.
  std::string held(bytes.size() + 1, '\0');
  std::size_t n = std::fread(held.data(), 1, held.size(), file.get());
  return n == bytes.size() && std::string_view(held.data(), n) == bytes;
}

}  // namespace tavik
