#include "mobilepay/config/ini_value.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "common/file/file_handle.h"

namespace zenoby {
namespace {

// Lines of the settings file hold at most 79 characters.
constexpr int kLineBufferSize = 80;

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Next whitespace-separated word of `line` from `*pos`; empty at the end.
std::string_view NextWord(std::string_view line, std::size_t* pos) {
  std::size_t start = *pos;
  while (start < line.size() && IsBlank(line[start])) ++start;
  std::size_t end = start;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  *pos = end;
  return line.substr(start, end - start);
}

}  // namespace

int ReadIniValue(const std::filesystem::path& path, std::string_view key, std::string* value) {
  korvan::file::FileHandle file = korvan::file::FileHandle::Open(path, "rb");
  if (!file) return kIniCannotOpen;
  if (value == nullptr) return kIniNotFound;

  char buffer[kLineBufferSize];
  while (std::fgets(buffer, sizeof buffer, file.get()) != nullptr) {
    std::string_view line(buffer, std::strlen(buffer));
    line = line.substr(0, line.find('#'));
    std::size_t pos = 0;
    std::string_view line_key = NextWord(line, &pos);
    if (line_key.empty() || line_key != key) continue;
    *value = std::string(NextWord(line, &pos));
    return kIniFound;
  }
  return kIniNotFound;
}

}  // namespace zenoby
