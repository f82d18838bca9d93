#include "recognition/travel/document/code_region_lines.h"

#include <memory>
#include <new>

#include "recognition/travel/document/code_line_decoding.h"
#include "recognition/travel/ocr/region_recognisers.h"

namespace mirrit::travel {
namespace {

inline constexpr int kMinLineHeight = 8;
inline constexpr int kMaxLineHeight = 64;
inline constexpr int kMaxCodeLineChars = 50;

// Slot and region code of the k-th box read (k = 0 is the last box).
struct LineTarget {
  int slot;
  int region_code;
};

LineTarget TargetOf(int k, int count) {
  if (count == 3) {
    static constexpr LineTarget kThree[] = {{13, 4}, {14, 3}, {15, 1}};
    return kThree[k];
  }
  static constexpr LineTarget kTwo[] = {{14, 1}, {15, 2}};
  return kTwo[k];
}

// Copies the characters of the first text line into the slot.
void CopyFirstLine(const RegionTextLines& lines, TravelDocSlot& slot) {
  const TextLineSlot& line = lines.slot[0];
  int chars = line.char_count & 0xFF;
  if (chars > kMaxCodeLineChars) chars = kMaxCodeLineChars;
  int n = 0;
  for (int i = 0; i < chars; ++i) {
    const auto code = static_cast<uint16_t>(line.ch[i].code[0]);
    const auto low = static_cast<uint8_t>(code & 0xFF);
    const auto high = static_cast<uint8_t>(code >> 8);
    if (low <= 0x7F && high <= 0x7F) {
      slot.text[n++] = static_cast<char>(low);
    } else {  // a GBK pair, lead byte in the low half
      slot.text[n++] = static_cast<char>(low);
      slot.text[n++] = static_cast<char>(high);
    }
  }
  slot.text[n] = '\0';
  slot.left = line.left;
  slot.right = line.right;
  slot.top = line.top;
  slot.bottom = line.bottom;
}

}  // namespace

int ReadCodeRegionLinesWith(RegionReader reader, const uint8_t* grey, int width, int height, TravelDocSlots* slots,
                            CodeLineBox* boxes, int line_count) {
  if (line_count != 2 && line_count != 3) return 0;
  const std::unique_ptr<RegionTextLines> lines(new (std::nothrow) RegionTextLines);
  for (int k = 0; k < line_count; ++k) {
    const int index = line_count - 1 - k;  // last box first
    const LineTarget target = TargetOf(k, line_count);
    CodeLineBox& box = boxes[index];
    const int rows = box.bottom - box.top + 1;
    if (rows > kMaxLineHeight || rows < kMinLineHeight) {
      box = CodeLineBox{};
      continue;
    }
    if (!lines) continue;
    *lines = RegionTextLines{};
    const RegionBox region{static_cast<int16_t>(box.top), static_cast<int16_t>(box.left),
                           static_cast<int16_t>(box.right), static_cast<int16_t>(box.bottom), 0};
    if (reader(grey, width, height, region, lines.get(), target.region_code, 0) != 0) continue;
    if (lines->slot[0].line_count <= 0 || (lines->slot[0].char_count & 0xFF) == 0) continue;
    CopyFirstLine(*lines, slots->slot[target.slot]);
  }
  AssembleCodeRegionFields(slots, line_count);
  return 0;
}

int ReadCodeRegionLines(const uint8_t* grey, int width, int height, TravelDocSlots* slots, CodeLineBox* boxes,
                        int line_count) {
  return ReadCodeRegionLinesWith(RecogFieldRegion, grey, width, height, slots, boxes, line_count);
}

}  // namespace mirrit::travel
