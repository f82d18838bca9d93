/*
 * Turns one finder box into field characters and builds the bounded text that ends in a document
 * slot. ReadFieldBox runs the region recogniser and turns its first line into FieldChar records,
 * with ASCII codes reduced to one byte. The field rules feed these to a SlotText, which records
 * where each character starts, so looking back works by character although a GBK pair takes two
 * bytes. WriteTo then copies text and box into the slot.
 */
#include "recognition/travel/document/assembly/field_reading.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "recognition/travel/model/ocr_records.h"
#include "recognition/travel/ocr/region_recognisers.h"

namespace mirrit::travel {
namespace {

constexpr int kMinBoxRows = 8;

}  // namespace

bool IsAsciiCode(uint16_t code) { return (code & 0xFF) <= 0x7F && (code >> 8) <= 0x7F; }
// Only the low byte is tested, so 0x3131 and 0x0031 both count as the digit 1.
bool IsDigitCode(uint16_t code) { return (code & 0xFF) >= '0' && (code & 0xFF) <= '9'; }

bool DropLowBox(int32_t* box, bool negative_too) {
  // Rows are inclusive: 10 to 17 is 8 rows and stays, 10 to 16 is 7 and goes. An all-zero box
  // counts one row, so it goes too.
  const bool low = box[3] - box[2] + 1 < kMinBoxRows;
  const bool negative = negative_too && (box[0] < 0 || box[1] < 0 || box[2] < 0 || box[3] < 0);
  if (!low && !negative) return false;
  std::fill(box, box + 4, 0);
  return true;
}

std::optional<std::vector<FieldChar>> ReadFieldBox(const uint8_t* grey, int width, int height, const int32_t* box,
                                                   int region_code, int option) {
  std::unique_ptr<RegionTextLines> lines(new (std::nothrow) RegionTextLines());
  if (!lines) return std::nullopt;
  RegionBox region{};
  // Clamped before narrowing, since 40000 cast straight to int16_t would wrap to -25536.
  region.left = static_cast<int16_t>(std::clamp(box[0], -1, 32767));
  region.right = static_cast<int16_t>(std::clamp(box[1], -1, 32767));
  region.top = static_cast<int16_t>(std::clamp(box[2], -1, 32767));
  region.bottom = static_cast<int16_t>(std::clamp(box[3], -1, 32767));
  if (RecogFieldRegion(grey, width, height, region, lines.get(), region_code, option) != 0) return std::nullopt;
  std::vector<FieldChar> out;
  // No line found is an empty reading, not a failed one, so the permit assemblies still write the
  // slot.
  if (lines->slot[0].line_count <= 0) return out;
  const TextLineSlot& line = lines->slot[0];
  const int n = std::min(line.char_count & 0xFF, kTextLineCharRoom);
  for (int i = 0; i < n; ++i) {
    const TextLineChar& c = line.ch[i];
    // An ASCII character may be stored in both bytes: one byte is kept.
    auto own = [](int16_t v) {
      const auto code = static_cast<uint16_t>(v);
      return IsAsciiCode(code) ? static_cast<uint16_t>(code & 0xFF) : code;
    };
    const uint16_t code = own(c.code[0]);
    if (code == 0) continue;
    FieldChar f;
    f.code = code;
    f.second = own(c.code[1]);
    f.third = own(c.code[2]);
    f.ascii = IsAsciiCode(code);
    f.ch = f.ascii ? static_cast<char>(code & 0xFF) : 0;
    f.left = c.left;
    f.right = c.right;
    f.top = c.top;
    f.bottom = c.bottom;
    f.width = c.width;
    f.height = c.height;
    out.push_back(f);
  }
  return out;
}

SlotText::SlotText(int max_chars, std::string start) : max_chars_(max_chars), text_(std::move(start)) {
  // Characters already in the slot (an appended box) count too.
  for (std::size_t i = 0; i < text_.size(); ++i) {
    starts_.push_back(i);
    // A high byte takes its follower along: a pair followed by A gives starts 0 and 2.
    if (static_cast<uint8_t>(text_[i]) >= 0x80 && i + 1 < text_.size()) ++i;
  }
  count_ = 0;
}

bool SlotText::Put(char c) {
  if (count_ >= max_chars_ || text_.size() + 1 > kTravelDocSlotTextSize - 1) return false;
  starts_.push_back(text_.size());
  text_ += c;
  ++count_;
  return true;
}

bool SlotText::PutCode(uint16_t code) {
  if (IsAsciiCode(code)) return Put(static_cast<char>(code & 0xFF));
  // Both bytes must fit ahead of the terminator, or neither is written.
  if (count_ >= max_chars_ || text_.size() + 2 > kTravelDocSlotTextSize - 1) return false;
  starts_.push_back(text_.size());
  text_ += static_cast<char>(code & 0xFF);
  text_ += static_cast<char>(code >> 8);
  ++count_;
  return true;
}

char SlotText::Back(int k) const {
  if (k < 1 || k > static_cast<int>(starts_.size())) return 0;
  const std::size_t at = starts_[starts_.size() - k];
  const auto b = static_cast<uint8_t>(text_[at]);
  return b < 0x80 ? static_cast<char>(b) : 0;
}

uint16_t SlotText::CodeBack(int k) const {
  if (k < 1 || k > static_cast<int>(starts_.size())) return 0;
  const std::size_t at = starts_[starts_.size() - k];
  const auto b = static_cast<uint8_t>(text_[at]);
  if (b < 0x80 || at + 1 >= text_.size()) return b;
  return static_cast<uint16_t>(b | static_cast<uint8_t>(text_[at + 1]) << 8);
}

void SlotText::ReplaceLast(char c) {
  // Overwriting the first byte of a GBK pair would leave half a pair behind, so a pair is left
  // alone.
  if (starts_.empty() || Back(1) == 0) return;
  text_[starts_.back()] = c;
}

void SlotText::WriteTo(TravelDocSlot* slot, const int32_t* box) const {
  // A starting text was never measured against the slot's room, so the length is capped here.
  const std::size_t n = std::min(text_.size(), kTravelDocSlotTextSize - 1);
  std::memcpy(slot->text, text_.data(), n);
  slot->text[n] = '\0';
  slot->left = box[0];
  slot->right = box[1];
  slot->top = box[2];
  slot->bottom = box[3];
}

uint16_t FirstDigitCandidate(const FieldChar& c) {
  for (uint16_t code : {c.code, c.second, c.third})
    if (IsDigitCode(code)) return code;
  return 0;
}

}  // namespace mirrit::travel
