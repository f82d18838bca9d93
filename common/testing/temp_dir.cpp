/*
 * Creates a uniquely named folder with mkdtemp and deletes its whole tree on destruction.
 */
#include "common/testing/temp_dir.h"

#include <cstdlib>
#include <stdexcept>

namespace korvan::testing {

TempDir::TempDir(std::string_view prefix) {
  // mkdtemp replaces the six X's in place, so this must be a writable string; afterwards it holds
  // the real path.
  std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder: " + pattern);
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace korvan::testing
