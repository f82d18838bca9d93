// A fresh folder under /tmp for one test, removed with its content.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace mirrit::modelgen::testing {

// Creates a uniquely named directory on construction and deletes it with its content on
// destruction, so files written under File() paths last as long as the object.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "model-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so afterwards the pattern holds the real name.
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~ScratchFolder() {
    // With an error code a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace mirrit::modelgen::testing
