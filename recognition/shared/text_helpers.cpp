/*
 * Walks zero-terminated GBK strings, two-byte cells and box arrays directly through the caller's
 * pointers, without allocating. The two searches share one length limit but differ in where a
 * match may start. IsWide decides the pairing for counting, filtering and cell output, while
 * IsGbkLead, with its narrower range, steps the character search.
 */
#include "recognition/shared/text_helpers.h"

#include <algorithm>
#include <cstring>

namespace mirrit::shared {
namespace {

// Plain char may be signed, so the byte is compared as unsigned; otherwise 0xB1 could be negative
// and fail the test.
bool IsWide(char byte) { return static_cast<unsigned char>(byte) >= 0x80; }

// The first byte of a two-byte GBK character.
bool IsGbkLead(char byte) {
  const auto b = static_cast<unsigned char>(byte);
  return b >= 0x81 && b <= 0xFE;
}

}  // namespace

const char* FindGbkText(const char* string, const char* text) {
  if (string == nullptr || text == nullptr) return nullptr;
  const std::size_t length = std::strlen(string);
  // Stopping one byte past the limit is enough to tell a text of 120 bytes from a longer one.
  const std::size_t text_length = strnlen(text, kMaxSearchText + 1);
  if (text_length == 0 || text_length > kMaxSearchText) return nullptr;
  // Character by character: a lead byte takes its trail byte along, so a
  // match starts on a character and never on a trail byte, whatever number
  // of one-byte characters stands before it.
  for (std::size_t offset = 0; offset + text_length <= length; offset += IsGbkLead(string[offset]) ? 2 : 1) {
    if (std::memcmp(string + offset, text, text_length) == 0) return string + offset;
  }
  return nullptr;
}

const char* FindByteText(const char* string, const char* text) {
  if (string == nullptr || text == nullptr || string[0] == '\0' || text[0] == '\0') return nullptr;
  if (strnlen(text, kMaxSearchText + 1) > kMaxSearchText) return nullptr;
  return std::strstr(string, text);
}

void CountGbkUnits(const char* string, int32_t* wide, int32_t* narrow) {
  *wide = 0;
  *narrow = 0;
  const std::size_t length = std::strlen(string);
  for (std::size_t unit = 0; unit < (length + 1) / 2; ++unit) {
    // For an odd length the last unit's second byte is the terminator.
    if (IsWide(string[2 * unit]) || IsWide(string[2 * unit + 1])) {
      ++*wide;
    } else {
      ++*narrow;
    }
  }
}

void KeepGbkOnly(char* string) {
  const std::size_t length = std::strlen(string);
  if (length == 0 || length > 200) return;
  // At most 200 bytes are kept, so the zero-filled rest supplies the terminator copied at the end.
  char kept[256] = {};
  std::size_t out = 0;
  for (std::size_t i = 0; i < length;) {
    if (IsWide(string[i])) {
      kept[out++] = string[i];
      // A wide byte that ends the string is kept alone.
      if (i + 1 < length) kept[out++] = string[i + 1];
      i += 2;
    } else {
      ++i;
    }
  }
  std::memcpy(string, kept, out + 1);
}

int PrefixEqual(const char* a, const char* b, int32_t n) {
  // A negative n would turn into a huge size_t.
  if (n < 0) return 0;
  const std::size_t count = static_cast<std::size_t>(n);
  // Once both lengths reach n, memcmp may read n bytes of each without passing a terminator.
  if (strnlen(a, count) < count || strnlen(b, count) < count) return 0;
  return std::memcmp(a, b, count) == 0 ? 1 : 0;
}

void CellsToText(const char* cells, int32_t count, char* out) {
  for (int32_t i = 0; i < count; ++i) {
    const char first = cells[2 * i], second = cells[2 * i + 1];
    *out++ = first;
    // A wide pair is kept whole even if its bytes are equal, as in BA BA.
    if (IsWide(first) || first != second) *out++ = second;
  }
}

int32_t CountDigitCells(const char* cells, int32_t count) {
  int32_t digits = 0;
  for (int32_t i = 0; i < count; ++i) {
    const char first = cells[2 * i];
    if (first >= '0' && first <= '9' && cells[2 * i + 1] == first) ++digits;
  }
  return digits;
}

int32_t MinTop(const int32_t* boxes, int32_t first, int32_t end) {
  // The start also caps the result: tops above 10000 are never returned.
  int32_t top = 10000;
  for (int32_t i = first; i < end; ++i) top = std::min(top, boxes[4 * i + 2]);
  return top;
}

int32_t MaxBottom(const int32_t* boxes, int32_t first, int32_t end) {
  int32_t bottom = 0;
  for (int32_t i = first; i < end; ++i) bottom = std::max(bottom, boxes[4 * i + 3]);
  return bottom;
}

}  // namespace mirrit::shared
