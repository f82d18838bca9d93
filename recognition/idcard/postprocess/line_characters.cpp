#include "recognition/idcard/postprocess/line_characters.h"

#include <map>
#include <mutex>
#include <string>

#include "recognition/shared/class_code_table.h"

namespace mirrit::idcard {
using shared::ClassCodeTable;
using shared::ClassesOfText;
using shared::IsHanziClass;
using shared::kClassCount;

int CharClass(std::string_view utf8) {
  static std::mutex mutex;
  static std::map<std::string, int, std::less<>> cache;
  const std::lock_guard lock(mutex);
  if (const auto it = cache.find(utf8); it != cache.end()) return it->second;
  const auto classes = ClassesOfText(utf8);
  const int c = classes && classes->size() == 1 ? classes->front() : -1;
  cache.emplace(std::string(utf8), c);
  return c;
}

bool IsChar(int c, std::string_view utf8) {
  const int wanted = CharClass(utf8);
  if (c < 0 || c >= kClassCount || wanted < 0) return false;
  return c == wanted || (IsHanziClass(c) && ClassCodeTable[static_cast<std::size_t>(c)] ==
                                                ClassCodeTable[static_cast<std::size_t>(wanted)]);
}

}  // namespace mirrit::idcard
