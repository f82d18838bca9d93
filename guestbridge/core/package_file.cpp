#include "guestbridge/core/package_file.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "common/file/file_handle.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

// A name in the drop folder that the police system does not collect.
fs::path TemporaryName(const fs::path& folder) {
  static std::mt19937_64 generator{std::random_device{}()};
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".tavik-%016llx.tmp", static_cast<unsigned long long>(generator()));
  return folder / suffix;
}

// Creates `path` (never an existing one) holding `bytes`.
bool WriteNewFile(const fs::path& path, std::string_view bytes) {
  korvan::file::FileHandle file = korvan::file::FileHandle::Open(path, "wbx");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() && std::fflush(file.get()) == 0;
  return file.Close() && ok;
}

}  // namespace

bool PackageFileExists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

bool PackageFileHolds(const std::string& path, std::string_view bytes) {
  std::error_code error;
  if (!fs::is_regular_file(fs::symlink_status(path, error))) return false;
  korvan::file::FileHandle file = korvan::file::FileHandle::Open(path, "rb");
  if (!file) return false;
  std::string held(bytes.size() + 1, '\0');
  std::size_t n = std::fread(held.data(), 1, held.size(), file.get());
  return n == bytes.size() && std::string_view(held.data(), n) == bytes;
}

PackageWrite WritePackageFile(const std::string& path, std::string_view bytes) {
  if (PackageFileExists(path)) return PackageWrite::kAlreadyExists;
  fs::path target(path);
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  fs::path temporary = TemporaryName(folder);
  std::error_code error;
  if (!WriteNewFile(temporary, bytes)) {
    fs::remove(temporary, error);
    return PackageWrite::kFailed;
  }
  // A hard link never replaces an existing name, unlike a rename; file
  // systems without hard links fall back to a rename after a fresh check.
  fs::create_hard_link(temporary, target, error);
  if (!error) {
    fs::remove(temporary, error);
    return PackageWrite::kWritten;
  }
  if (error == std::errc::file_exists || PackageFileExists(path)) {
    fs::remove(temporary, error);
    return PackageWrite::kAlreadyExists;
  }
  fs::rename(temporary, target, error);
  if (!error) return PackageWrite::kWritten;
  fs::remove(temporary, error);
  return PackageWrite::kFailed;
}

}  // namespace tavik
