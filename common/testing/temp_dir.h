// A private temporary folder for one test, removed with everything in it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace korvan::testing {

class TempDir {
 public:
  // Creates a fresh folder under the system's temporary folder; its name
  // starts with `prefix`. Throws std::runtime_error when it cannot.
  explicit TempDir(std::string_view prefix = "korvan-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The path of `name` inside the folder, as text.
  std::string File(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace korvan::testing
