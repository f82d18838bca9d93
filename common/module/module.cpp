/*
 * Ties one dlopen handle to one object, which closes it when destroyed; lookups go through that
 * handle.
 */
#include "common/module/module.h"

#include <dlfcn.h>

namespace korvan::module {

std::unique_ptr<Module> Module::Open(const std::filesystem::path& path, std::string* error) {
  if (!path.is_absolute()) {
    if (error) *error = "driver module path is not absolute: " + path.string();
    return nullptr;
  }
  // RTLD_NOW resolves undefined symbols here, so a missing one fails in Open, not at a later call;
  // RTLD_LOCAL keeps the module's names from libraries loaded afterwards.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    if (error) {
      const char* why = dlerror();
      *error = "cannot load driver module " + path.string() + ": " + (why ? why : "unknown error");
    }
    return nullptr;
  }
  return std::unique_ptr<Module>(new Module(handle, path));
}

Module::~Module() { dlclose(handle_); }

void* Module::Symbol(const char* name, std::string* error) const {
  dlerror();
  void* address = dlsym(handle_, name);
  if (address == nullptr && error) {
    *error = "driver module " + path_.string() + " has no symbol " + name;
  }
  return address;
}

}  // namespace korvan::module
