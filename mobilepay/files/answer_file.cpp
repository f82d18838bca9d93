#include "mobilepay/files/answer_file.h"

#include <cstdio>
#include <memory>

namespace zenoby {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

int WriteAnswerFile(const std::filesystem::path& path, std::string_view text) {
  File file(std::fopen(path.c_str(), "rb+"));
  if (!file) file.reset(std::fopen(path.c_str(), "wb+"));
  if (!file) return -1;
  if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()) return -1;
  return std::fflush(file.get()) == 0 ? 0 : -1;
}

}  // namespace zenoby
