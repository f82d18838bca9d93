#include "recognition/shared/class_code_table.h"

#include "common/text/gbk.h"

namespace mirrit::shared {
namespace {

constexpr int kRowLength = 94;

constexpr std::uint16_t Code(int first, int second) { return static_cast<std::uint16_t>(first | second << 8); }

constexpr int kLevel2CodeCount = 3008;

// GB2312 level-2 radical forms that have no class, in code order.
constexpr std::uint16_t kRadicalForms[] = {
    0xD8AD, 0xD8AF, 0xD8BC, 0xD8CE, 0xD8D6, 0xD8E7, 0xD8E9, 0xD9E8, 0xD9EF, 0xD9FB, 0xDAA2, 0xDAA5, 0xDAE0, 0xDAE2,
    0xDBC8, 0xDBC9, 0xDCB3, 0xDEC3, 0xDED0, 0xE0ED, 0xE1EA, 0xE1EB, 0xE2BA, 0xE2BB, 0xE2E0, 0xE3DC, 0xE3DF, 0xE5B2,
    0xE5C1, 0xE5E6, 0xE5F8, 0xE6F9, 0xE7DD, 0xEAB7, 0xEBB6, 0xECE1, 0xECEA, 0xEDB1, 0xEEC4, 0xF0DA, 0xF1C2, 0xF2AE,
};
static_assert(kFirstLevel2Class + kLevel2CodeCount - std::size(kRadicalForms) == kHanziClassCount);

// The i-th code of a GB2312 block starting at row `first_row`, as
// (first byte, second byte).
constexpr std::uint16_t BlockCode(int first_row, int i) {
  return Code(first_row + i / kRowLength, 0xA1 + i % kRowLength);
}

constexpr bool IsRadicalForm(int first, int second) {
  for (std::uint16_t r : kRadicalForms)
    if (r == (first << 8 | second)) return true;
  return false;
}

struct Repeat {
  int cls;
  int copy_of;
};
// Positions that hold a further copy of a look-alike character.
constexpr Repeat kRepeats[] = {
    {73, 75},     {165, 75},     // 办
    {6245, 157},  {6625, 157},   // 编
    {5534, 976},                 // 号
    {1129, 1123}, {2194, 1123},  // 机
    {2959, 1275},                // 街
    {1738, 1581},                // 李
    {2875, 1874},                // 鸣
    {3800, 2249},                // 区
};

constexpr std::array<std::uint16_t, kClassCount> MakeTable() {
  std::array<std::uint16_t, kClassCount> t{};
  for (int c = 0; c < kLevel1ClassCount; ++c) t[c] = BlockCode(0xB0, c);
  int c = kFirstLevel2Class;
  for (int i = 0; i < kLevel2CodeCount; ++i) {
    const std::uint16_t code = BlockCode(0xD8, i);
    if (!IsRadicalForm(code & 0xFF, code >> 8)) t[c++] = code;
  }
  // Repeats overwrite after the rows are laid out, so copy_of is read from
  // the plain layout (no repeat points at another repeat).
  for (const Repeat& r : kRepeats) t[r.cls] = t[r.copy_of];
  const char alnum[] = "0123456789ABCDEFGHKLMNPQRSTUVWXYZ";
  for (int i = 0; i < kAlnumClassCount; ++i) t[kFirstDigitClass + i] = Code(alnum[i], 0);
  t[kDashClass] = Code('-', 0);
  t[kCommaClass] = Code(',', 0);
  t[kOpenBracketClass] = Code('(', 0);
  t[kCloseBracketClass] = Code(')', 0);
  t[kExtraHanziClass1] = Code(0x98, 0xC5);  // 樑
  t[kExtraHanziClass2] = Code(0xDA, 0x53);  // 赟
  return t;
}

bool IsRepeat(int c) {
  for (const Repeat& r : kRepeats)
    if (r.cls == c) return true;
  return false;
}

}  // namespace

constinit const std::array<std::uint16_t, kClassCount> ClassCodeTable = MakeTable();

std::string ClassText(int c) {
  if (c < 0 || c >= kClassCount || ClassCodeTable[c] == 0) return {};
  const std::uint16_t code = ClassCodeTable[c];
  std::string text(1, static_cast<char>(code & 0xFF));
  if (code >> 8) text.push_back(static_cast<char>(code >> 8));
  return text;
}

int ClassOfCode(std::uint16_t code) {
  // Code -> class, built once; own positions win over repeats.
  // Static storage, so the table goes with the library when it is unloaded.
  static const std::array<std::int16_t, 65536> lookup = [] {
    std::array<std::int16_t, 65536> table;
    table.fill(-1);
    for (int c = kClassCount - 1; c >= 0; --c)
      if (ClassCodeTable[c] != 0 && (table[ClassCodeTable[c]] < 0 || !IsRepeat(c)))
        table[ClassCodeTable[c]] = static_cast<std::int16_t>(c);
    return table;
  }();
  return lookup[code];
}

std::optional<std::vector<int>> ClassesOfText(std::string_view utf8) {
  const auto gbk = korvan::text::Utf8ToGbk(utf8);
  if (!gbk) return std::nullopt;
  std::vector<int> classes;
  for (std::size_t i = 0; i < gbk->size();) {
    const auto first = static_cast<unsigned char>((*gbk)[i]);
    std::uint16_t code = first;
    if (first >= 0x80) {
      if (i + 1 >= gbk->size()) return std::nullopt;
      code = static_cast<std::uint16_t>(first | static_cast<unsigned char>((*gbk)[i + 1]) << 8);
      i += 2;
    } else {
      i += 1;
    }
    const int c = ClassOfCode(code);
    if (c < 0) return std::nullopt;
    classes.push_back(c);
  }
  return classes;
}

}  // namespace mirrit::shared
