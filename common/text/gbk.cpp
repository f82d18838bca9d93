#include "common/text/gbk.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace korvan::text {
namespace {

// One iconv descriptor per conversion; closed when it leaves scope.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as it can. Returns true when all input was converted;
  // `consumed` tells how many input bytes were taken.
  bool Run(std::string_view in, std::string& out, std::size_t& consumed) {
    out.clear();
    consumed = 0;
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    std::vector<char> buffer(in.size() * 2 + 16);
    while (true) {
      char* dst = buffer.data();
      std::size_t dst_left = buffer.size();
      std::size_t rc = iconv(cd_, &src, &src_left, &dst, &dst_left);
      out.append(buffer.data(), buffer.size() - dst_left);
      if (rc != static_cast<std::size_t>(-1)) break;
      if (errno != E2BIG) {
        consumed = in.size() - src_left;
        return false;
      }
    }
    // Flush any shift state (none for these encodings, but be correct).
    char* dst = buffer.data();
    std::size_t dst_left = buffer.size();
    iconv(cd_, nullptr, nullptr, &dst, &dst_left);
    out.append(buffer.data(), buffer.size() - dst_left);
    consumed = in.size();
    return true;
  }

 private:
  iconv_t cd_;
};

std::optional<std::string> Convert(const char* to, const char* from, std::string_view in) {
  Converter converter(to, from);
  std::string out;
  std::size_t consumed = 0;
  if (!converter.Run(in, out, consumed)) return std::nullopt;
  return out;
}

// Bytes of the UTF-8 character at the start of `text`: a lead byte with the
// continuation bytes that follow it, at most a character's worth. A stray or
// cut character counts once too.
std::size_t Utf8CharacterLength(std::string_view text) {
  auto lead = static_cast<unsigned char>(text.front());
  std::size_t expected = 1;
  if (lead >= 0xF0 && lead <= 0xF4) {
    expected = 4;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    expected = 3;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    expected = 2;
  }
  std::size_t length = 1;
  while (length < expected && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
    ++length;
  }
  return length;
}

std::size_t SingleByte(std::string_view) { return 1; }

// `bad_length` tells how many input bytes one '?' stands for.
std::string ConvertLossy(const char* to, const char* from, std::string_view in,
                         std::size_t (*bad_length)(std::string_view)) {
  std::string result;
  while (!in.empty()) {
    Converter converter(to, from);
    std::string out;
    std::size_t consumed = 0;
    bool ok = converter.Run(in, out, consumed);
    result += out;
    if (ok) break;
    result += '?';
    in.remove_prefix(consumed);
    in.remove_prefix(in.empty() ? 0 : bad_length(in));
  }
  return result;
}

}  // namespace

std::optional<std::string> Utf8ToGbk(std::string_view utf8) { return Convert("GBK", "UTF-8", utf8); }
std::optional<std::string> GbkToUtf8(std::string_view gbk) { return Convert("UTF-8", "GBK", gbk); }
std::string Utf8ToGbkLossy(std::string_view utf8) { return ConvertLossy("GBK", "UTF-8", utf8, Utf8CharacterLength); }
std::string GbkToUtf8Lossy(std::string_view gbk) { return ConvertLossy("UTF-8", "GBK", gbk, SingleByte); }

std::string Gbk(std::string_view utf8_literal) {
  auto converted = Utf8ToGbk(utf8_literal);
  if (!converted) {
    std::fprintf(stderr, "korvan: fixed text is not convertible to GBK\n");
    std::abort();
  }
  return *converted;
}

std::size_t GbkPrefixLength(std::string_view gbk, std::size_t max_bytes) {
  std::size_t i = 0;
  while (i < gbk.size()) {
    unsigned char c = static_cast<unsigned char>(gbk[i]);
    std::size_t width = (c >= 0x81 && c <= 0xFE && i + 1 < gbk.size()) ? 2 : 1;
    if (i + width > max_bytes) break;
    i += width;
  }
  return i;
}

std::size_t CopyGbkField(char* field, std::size_t field_size, std::string_view gbk) {
  if (field_size == 0) return 0;
  std::size_t nul = gbk.find('\0');
  if (nul != std::string_view::npos) gbk = gbk.substr(0, nul);
  std::size_t n = GbkPrefixLength(gbk, field_size - 1);
  std::memcpy(field, gbk.data(), n);
  field[n] = '\0';
  return n;
}

std::string_view FieldText(const char* field, std::size_t field_size) {
  const void* end = std::memchr(field, '\0', field_size);
  std::size_t n = end ? static_cast<std::size_t>(static_cast<const char*>(end) - field) : field_size;
  return std::string_view(field, n);
}

}  // namespace korvan::text
