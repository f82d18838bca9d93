#include "common/host/host_folder.h"

#include <dlfcn.h>

#include <cstdlib>
#include <system_error>

namespace korvan::host {

std::filesystem::path HostFolder() {
  const char* overridden = std::getenv("KORVAN_HOST_DIR");
  if (overridden != nullptr && overridden[0] != '\0') return std::filesystem::path(overridden);
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path(ec);
  return exe.parent_path();
}

std::filesystem::path ModuleFolderOf(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
  std::error_code ec;
  std::filesystem::path file(info.dli_fname);
  if (file.is_relative()) {
    // The loader reports the main program by the name it was started with, relative to the
    // folder it was started from; the kernel's link names the file itself.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && (file.empty() || exe.filename() == file.filename())) return exe.parent_path();
    ec.clear();
  }
  file = std::filesystem::absolute(file, ec);
  if (ec) return {};
  return file.lexically_normal().parent_path();
}

}  // namespace korvan::host
