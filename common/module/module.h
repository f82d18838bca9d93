// A loaded driver module (shared object), opened by absolute path only.
//
// Driver modules are never searched for by bare name: a path that is not
// absolute is refused before dlopen sees it. The module stays loaded while
// the object lives; symbols taken from it must not be used after that.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace korvan::module {

class Module {
 public:
  // Opens the module at `path`. Returns null and fills *error (when given)
  // if the path is not absolute or the module cannot be loaded.
  static std::unique_ptr<Module> Open(const std::filesystem::path& path, std::string* error = nullptr);

  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  // The address of `name`, or null with *error naming the missing symbol.
  void* Symbol(const char* name, std::string* error = nullptr) const;

  // Typed form of Symbol for function pointers.
  template <typename Function>
  Function Get(const char* name, std::string* error = nullptr) const {
    return reinterpret_cast<Function>(Symbol(name, error));
  }

  const std::filesystem::path& path() const { return path_; }

 private:
  Module(void* handle, std::filesystem::path path) : handle_(handle), path_(std::move(path)) {}
  void* handle_;
  const std::filesystem::path path_;
};

}  // namespace korvan::module
