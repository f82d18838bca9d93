// korvan_install_check LIBRARY EXPORTS
//
// Loads LIBRARY (an absolute path, so no search path is involved) with every
// symbol resolved at once, and looks up each name of the exports list EXPORTS
// (one name a line, '#' starts a comment). Prints the names it cannot find;
// exits 0 when it finds them all.
#include <dlfcn.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

std::string Trimmed(std::string line) {
  if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = line.find_last_not_of(" \t\r");
  return line.substr(first, last - first + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || argv[1][0] != '/') {
    std::fprintf(stderr, "usage: korvan_install_check /absolute/lib.so EXPORTS\n");
    return 2;
  }
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
    return 1;
  }
  std::ifstream exports(argv[2]);
  if (!exports) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 1;
  }
  int found = 0, missing = 0;
  for (std::string line; std::getline(exports, line);) {
    const std::string name = Trimmed(line);
    if (name.empty()) continue;
    if (dlsym(library, name.c_str()) != nullptr) {
      ++found;
    } else {
      std::fprintf(stderr, "%s: %s not found\n", argv[1], name.c_str());
      ++missing;
    }
  }
  std::printf("%s: %d of %d exports found\n", argv[1], found, found + missing);
  // The library stays loaded to process end, as in a host, so that what its
  // dependencies keep for the process is still attributed to them at exit.
  return missing == 0 && found > 0 ? 0 : 1;
}
