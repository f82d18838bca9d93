#include "guestbridge/core/drop_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace tavik {
namespace {

// A name the police system does not collect: hidden, and not a package's.
// Drawn afresh from the system's random source each time, so that no two
// processes (a forked one included) draw the same names in turn.
std::string TemporaryName() {
  static std::random_device source;
  unsigned long long bits = (static_cast<unsigned long long>(source()) << 32) ^ source();
  char name[32];
  std::snprintf(name, sizeof name, ".tavik-%016llx.tmp", bits);
  return name;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool NameTaken(int folder, const std::string& name) {
  struct stat info;
  return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

}  // namespace

DropFolder::DropFolder(const std::filesystem::path& folder)
    : folder_(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

DropFolder::~DropFolder() {
  for (const std::string& name : temporaries_) ::unlinkat(folder_.get(), name.c_str(), 0);
}

std::optional<std::string> DropFolder::WriteTemporary(std::string_view bytes) {
  if (!folder_) return std::nullopt;
  for (int attempt = 0; attempt < 4; ++attempt) {
    std::string name = TemporaryName();
    korvan::file::FileDescriptor file(
        ::openat(folder_.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!file) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    bool written = WriteAll(file.get(), bytes);
    if (file.Close() && written) {
      temporaries_.insert(name);
      return name;
    }
    ::unlinkat(folder_.get(), name.c_str(), 0);
    return std::nullopt;
  }
  return std::nullopt;
}

bool DropFolder::SyncContents() { return folder_ && ::syncfs(folder_.get()) == 0; }

PackageWrite DropFolder::Place(const std::string& temporary, const std::string& name) {
  if (!folder_ || !temporaries_.contains(temporary)) return PackageWrite::kFailed;
  int folder = folder_.get();
  const char* from = temporary.c_str();
  const char* to = name.c_str();
  int result = ::renameat2(folder, from, folder, to, RENAME_NOREPLACE);
  if (result != 0 && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)) {
    // A file system that cannot rename without replacing: a hard link never
    // replaces either; failing that, a plain rename after a fresh look.
    result = ::linkat(folder, from, folder, to, 0);
    if (result == 0) {
      ::unlinkat(folder, from, 0);
    } else if (errno != EEXIST) {
      if (NameTaken(folder, name)) {
        errno = EEXIST;
      } else {
        result = ::renameat(folder, from, folder, to);
      }
    }
  }
  if (result == 0) {
    temporaries_.erase(temporary);
    return PackageWrite::kWritten;
  }
  return errno == EEXIST ? PackageWrite::kAlreadyExists : PackageWrite::kFailed;
}

bool DropFolder::SyncNames() { return folder_ && ::fsync(folder_.get()) == 0; }

}  // namespace tavik
