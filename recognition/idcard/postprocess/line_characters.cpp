#include "recognition/idcard/postprocess/line_characters.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "recognition/shared/class_code_table.h"

namespace mirrit::idcard {
using shared::ClassCodeTable;
using shared::ClassesOfText;
using shared::IsHanziClass;
using shared::kClassCount;

namespace {

int SharedCharClass(std::string_view utf8) {
  static std::mutex mutex;
  static std::map<std::string, int, std::less<>> cache;
  const std::lock_guard lock(mutex);
  if (const auto it = cache.find(utf8); it != cache.end()) return it->second;
  const auto classes = ClassesOfText(utf8);
  const int c = classes && classes->size() == 1 ? classes->front() : -1;
  cache.emplace(std::string(utf8), c);
  return c;
}

// The rules ask for the same few characters over and over: each thread
// keeps the answers for texts of up to eight bytes in a small table of its
// own, by their bytes and length, before the shared cache and its lock.
struct RecentClass {
  std::uint64_t bytes;
  std::uint32_t length;  // 0: an empty slot
  int class_index;
};
constexpr std::size_t kRecentSlots = 256;
thread_local std::array<RecentClass, kRecentSlots> recent_classes{};

}  // namespace

int CharClass(std::string_view utf8) {
  if (utf8.empty() || utf8.size() > sizeof(std::uint64_t)) return SharedCharClass(utf8);
  std::uint64_t bytes = 0;
  std::memcpy(&bytes, utf8.data(), utf8.size());
  const auto length = static_cast<std::uint32_t>(utf8.size());
  RecentClass& slot = recent_classes[((bytes + length) * 0x9E3779B97F4A7C15ull) >> 56];
  if (slot.length == length && slot.bytes == bytes) return slot.class_index;
  const int c = SharedCharClass(utf8);
  slot = {bytes, length, c};
  return c;
}

bool IsChar(int c, std::string_view utf8) {
  const int wanted = CharClass(utf8);
  if (c < 0 || c >= kClassCount || wanted < 0) return false;
  return c == wanted || (IsHanziClass(c) && ClassCodeTable[static_cast<std::size_t>(c)] ==
                                                ClassCodeTable[static_cast<std::size_t>(wanted)]);
}

}  // namespace mirrit::idcard
