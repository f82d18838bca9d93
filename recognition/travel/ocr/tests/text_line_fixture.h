// Test helper: text lines of a RegionTextLines record written from UTF-8
// (each code point one unit: ASCII in both bytes, anything else its GBK
// code through iconv), with evenly spaced boxes that tests then adjust.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/testing/utf8_characters.h"
#include "common/text/gbk.h"
#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel::testing {

// The stored code of one code point.
inline int16_t UnitCode(const std::string& point) {
  if (point.size() == 1) {
    const auto c = static_cast<uint8_t>(point[0]);
    return static_cast<int16_t>(c | c << 8);
  }
  const std::string gbk = *korvan::text::Utf8ToGbk(point);
  return static_cast<int16_t>(static_cast<uint8_t>(gbk.at(0)) | static_cast<uint8_t>(gbk.at(1)) << 8);
}

// Fills `slot` with the units of `utf8`: character k spans columns
// left + k * step .. + width - 1, rows top .. top + height - 1 (stored
// rows), kind "A", marks 0. The line box covers them all.
inline void SetLine(TextLineSlot& slot, const std::string& utf8, int left = 10, int step = 24, int width = 20,
                    int top = 10, int height = 30) {
  const std::vector<std::string> points = korvan::testing::Utf8Characters(utf8);
  const int n = static_cast<int>(points.size());
  for (int k = 0; k < n; ++k) {
    TextLineChar& c = slot.ch[k];
    c = TextLineChar{};
    c.left = static_cast<int16_t>(left + k * step);
    c.right = static_cast<int16_t>(c.left + width - 1);
    c.top = static_cast<int16_t>(top);
    c.bottom = static_cast<int16_t>(top + height - 1);
    c.width = static_cast<int16_t>(width);
    c.height = static_cast<int16_t>(height);
    c.code[0] = UnitCode(points[k]);
    c.kind = 'A';
  }
  slot.char_count = static_cast<int16_t>(n);
  slot.left = static_cast<int16_t>(left);
  slot.right = static_cast<int16_t>(n > 0 ? left + (n - 1) * step + width - 1 : left);
  slot.top = static_cast<int16_t>(top);
  slot.bottom = static_cast<int16_t>(top + height - 1);
  slot.line_width = static_cast<int16_t>(slot.right - slot.left + 1);
  slot.line_height = static_cast<int16_t>(height);
}

// The line's text back as UTF-8 (units that are not ASCII through iconv).
inline std::string LineText(const TextLineSlot& slot) {
  std::string out;
  for (int k = 0; k < (slot.char_count & 0xFF); ++k) {
    const auto code = static_cast<uint16_t>(slot.ch[k].code[0]);
    const auto first = static_cast<char>(code & 0xFF), second = static_cast<char>(code >> 8);
    if ((code & 0x8080) == 0 && first == second) {
      out += first;
    } else {
      const std::string gbk{first, second};
      const auto utf8 = korvan::text::GbkToUtf8(gbk);
      out += utf8 ? *utf8 : "?";
    }
  }
  return out;
}

inline std::unique_ptr<RegionTextLines> NewLines() { return std::make_unique<RegionTextLines>(); }

}  // namespace mirrit::travel::testing
