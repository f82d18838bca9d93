// Slot blocks for the formatter and export tests.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/api/result_record.h"
#include "recognition/idcard/document/idcard_slots.h"

namespace mirrit::testing {

// ID-card slots holding "slot<n>" (slot 2 "男", slot 4 "汉") unless given.
inline idcard::IdCardSlots IdSlots() {
  idcard::IdCardSlots slots{};
  for (int n = 0; n < idcard::kIdCardSlotCount; ++n) {
    const std::string text = n == 2   ? korvan::text::Gbk("男")
                             : n == 4 ? korvan::text::Gbk("汉")
                                      : "slot" + std::to_string(n);
    korvan::text::CopyGbkField(slots.Slot(n), idcard::IdCardSlots::SlotSize(n), text);
  }
  return slots;
}

// Travel slots holding "t<n>".
struct TravelSlots {
  std::array<uint8_t, kTravelSlotsSize> bytes{};
  TravelSlots() {
    for (int n = 0; n < 18; ++n) Set(n, "t" + std::to_string(n));
  }
  void Set(int n, const std::string& text) {
    korvan::text::CopyGbkField(reinterpret_cast<char*>(bytes.data()) + kTravelSlotStride * n, kTravelSlotTextSize,
                               text);
  }
  TravelSlotTexts texts() const { return TravelSlotTexts(bytes.data()); }
};

// The record's fields as texts, in offset order.
inline std::vector<std::string> Fields(const char* record) {
  std::vector<std::string> fields;
  for (shared::ResultField field :
       {shared::kFieldName, shared::kFieldSex, shared::kFieldNation, shared::kFieldBirthDate, shared::kFieldAddress,
        shared::kFieldIssueDate, shared::kFieldExpiryDate, shared::kFieldNumber, shared::kFieldDocument,
        shared::kFieldExtra1, shared::kFieldExtra2}) {
    fields.emplace_back(ResultFieldText(record, field));
  }
  return fields;
}

}  // namespace mirrit::testing
