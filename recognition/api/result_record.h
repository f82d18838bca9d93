// The 1072-byte recognition result record and the formatters that fill it
// from the engines' slots.
//
// The record is a caller buffer of eleven zero-terminated GBK fields at fixed
// offsets. A formatter first zeroes all 1072 bytes, then copies the slots the
// selection bits ask for. Every copy is bounded by its field: a longer text
// is cut at a character boundary and stays zero-terminated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "recognition/idcard/document/idcard_slots.h"
#include "recognition/shared/result_record_layout.h"

namespace mirrit {

// Selection bits.
inline constexpr uint32_t kSelectName = 0x01;
inline constexpr uint32_t kSelectSexNation = 0x02;
inline constexpr uint32_t kSelectBirthDate = 0x04;
inline constexpr uint32_t kSelectAddress = 0x08;
inline constexpr uint32_t kSelectNumber = 0x10;
inline constexpr uint32_t kSelectIssueDate = 0x20;

// The travel engine's slot block as the formatters read it: 18 slots of 272
// bytes, each starting with a 256-byte zero-terminated GBK text.
inline constexpr std::size_t kTravelSlotStride = 272;
inline constexpr std::size_t kTravelSlotTextSize = 256;
inline constexpr std::size_t kTravelSlotsSize = 18 * kTravelSlotStride;

class TravelSlotTexts {
 public:
  explicit TravelSlotTexts(const uint8_t* block) : block_(block) {}
  // Text of slot n (0-17), never read past its 256 bytes.
  std::string_view Text(int n) const;

 private:
  const uint8_t* block_;
};

// Copies `text` into a record field (bounded, zero-terminated).
void SetResultField(char* record, shared::ResultField field, std::string_view text);
// Text of a record field (bounded by its width).
std::string_view ResultFieldText(const char* record, shared::ResultField field);

// The four formatters; `record` holds kResultRecordSize bytes.
void FormatIdCardRecord(uint32_t selection, char* record, const idcard::IdCardSlots& slots);
void FormatPassportRecord(uint32_t selection, char* record, const TravelSlotTexts& slots);
void FormatTaiwanPermitRecord(uint32_t selection, char* record, const TravelSlotTexts& slots);
void FormatHkMacaoPermitRecord(uint32_t selection, char* record, const TravelSlotTexts& slots);

}  // namespace mirrit
