// A fresh folder under /tmp for one test, removed with everything in it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace mirrit::testing {

class TempFolder {
 public:
  TempFolder() {
    // mkdtemp replaces the six X's in place with a unique ending, so the pattern must be writable
    // and end with them.
    std::string pattern = (std::filesystem::temp_directory_path() / "mirrit-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~TempFolder() {
    // The error_code overload reports a failed removal here instead of throwing, which would end
    // the program from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would remove the folder while the other object still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(File(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::string path_;
};

}  // namespace mirrit::testing
