#include "guestbridge/core/package_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace korvan::guestbridge {
namespace {

// Owns a descriptor; closes it on scope exit unless Close() was called.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

bool PackageFileExists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

PackageWrite WritePackageFile(const std::string& path, std::string_view bytes) {
  if (PackageFileExists(path)) return PackageWrite::kAlreadyExists;
  std::string temp = FolderOf(path) + "/.tavik-XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  Descriptor fd(::mkstemp(name.data()));
  if (fd.get() < 0) return PackageWrite::kFailed;
  // mkstemp makes the file private; the police system must be able to read it.
  bool ok = ::fchmod(fd.get(), 0644) == 0 && WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
  ok = fd.Close() && ok;
  if (ok) {
    // link() refuses to replace an existing name, unlike rename(); file
    // systems without hard links fall back to rename after a fresh check.
    if (::link(name.data(), path.c_str()) == 0) {
      ::unlink(name.data());
      return PackageWrite::kWritten;
    }
    if (errno == EEXIST) {
      ::unlink(name.data());
      return PackageWrite::kAlreadyExists;
    }
    if (!PackageFileExists(path) && ::rename(name.data(), path.c_str()) == 0) {
      return PackageWrite::kWritten;
    }
  }
  ::unlink(name.data());
  return PackageWrite::kFailed;
}

}  // namespace korvan::guestbridge
