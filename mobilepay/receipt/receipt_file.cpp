#include "mobilepay/receipt/receipt_file.h"

#include <cstdio>
#include <memory>
#include <system_error>

namespace zenoby {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

void CreateReceiptFile(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  File file(std::fopen(path.c_str(), "wb+"));
}

bool AppendReceiptLine(const std::filesystem::path& path, std::string_view text) {
  File file(std::fopen(path.c_str(), "rb+"));
  if (!file) file.reset(std::fopen(path.c_str(), "wb+"));
  if (!file) return false;
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return false;
  if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()) return false;
  return std::fflush(file.get()) == 0;
}

}  // namespace zenoby
