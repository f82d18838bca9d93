/*
 * Overwrites the head of a file in place, falling back to creating the file.
 */
#include "mobilepay/files/answer_file.h"

#include <cstdio>

#include "common/file/file_handle.h"

namespace zenoby {
int WriteAnswerFile(const std::filesystem::path& path, std::string_view text) {
  // "rb+" keeps the content but needs an existing file; "wb+" would empty one, so it comes second.
  korvan::file::FileHandle file = korvan::file::FileHandle::Open(path, "rb+");
  if (!file) file = korvan::file::FileHandle::Open(path, "wb+");
  if (!file) return -1;
  if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()) return -1;
  return std::fflush(file.get()) == 0 ? 0 : -1;
}

}  // namespace zenoby
