/*
 * Gives a fuzz process one scratch folder and writes its input files there. The first call that
 * needs the folder constructs a static Scratch, whose destructor removes it, so targets need no
 * set-up call. Failures to make the folder or write a file end the process.
 */
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace korvan::fuzzing {
namespace {

struct Scratch {
  Scratch() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; otherwise the folder would be made directly under the root.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/korvan-fuzz.XXXXXX";
    // mkdtemp replaces the X characters in place, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    path = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

}  // namespace

const std::string& ScratchFolder() {
  static const Scratch scratch;
  return scratch.path;
}

std::string WriteScratchFile(std::string_view name, const uint8_t* data, std::size_t size) {
  std::string path = ScratchFolder() + "/" + std::string(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Buffered bytes may fail only when flushed, so the stream is closed before the one check that
  // covers opening, writing and closing.
  out.close();
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::abort();
  }
  return path;
}

std::string WriteScratchFile(std::string_view name, std::string_view text) {
  return WriteScratchFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace korvan::fuzzing
