/*
 * Recreates the receipt file and appends to it, opening it anew for each line, so a failed line
 * does not keep later ones from being tried.
 */
#include "mobilepay/receipt/receipt_file.h"

#include <cstdio>
#include <system_error>

#include "common/file/file_handle.h"

namespace zenoby {
void CreateReceiptFile(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  korvan::file::FileHandle file = korvan::file::FileHandle::Open(path, "wb+");
}

bool AppendReceiptLine(const std::filesystem::path& path, std::string_view text) {
  korvan::file::FileHandle file = korvan::file::FileHandle::Open(path, "rb+");
  if (!file) file = korvan::file::FileHandle::Open(path, "wb+");
  if (!file) return false;
  // "rb+" starts at byte 0; without the seek each line would overwrite the beginning of the file.
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return false;
  if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()) return false;
  return std::fflush(file.get()) == 0;
}

}  // namespace zenoby
