/*
 * Copies recognised texts from engine slots into the fixed-layout result record. Each of the four
 * formatters clears the record, then picks slots by its own index map, because a slot number means
 * different things for different documents. Selection bits gate name, sex and nation, birth date,
 * address, number and issue date, while the expiry date and the document and extra texts a
 * formatter supplies are written whatever the bits say. Texts go in through SetResultField and are
 * read back through ResultFieldText, both of which take offset and width from one ResultField.
 */
#include "recognition/api/result_record.h"

#include <cstring>
#include <string>

#include "common/text/gbk.h"

namespace mirrit {
using shared::kFieldAddress;
using shared::kFieldBirthDate;
using shared::kFieldDocument;
using shared::kFieldExpiryDate;
using shared::kFieldExtra1;
using shared::kFieldExtra2;
using shared::kFieldIssueDate;
using shared::kFieldName;
using shared::kFieldNation;
using shared::kFieldNumber;
using shared::kFieldSex;
using shared::kResultRecordSize;
using shared::ResultField;

namespace {

using korvan::text::CopyGbkField;
using korvan::text::FieldText;

// GBK bytes of the formatters' own texts.
constexpr char kMale[] = "\xC4\xD0";                                            // 男
constexpr char kFemale[] = "\xC5\xAE";                                          // 女
constexpr char kChinesePassport[] = "\xD6\xD0\xB9\xFA\xBB\xA4\xD5\xD5";         // 中国护照
constexpr char kTaiwanProvince[] = "\xD6\xD0\xB9\xFA\xCC\xA8\xCD\xE5\xCA\xA1";  // 中国台湾省
constexpr char kChina[] = "\xD6\xD0\xB9\xFA";                                   // 中国

// Zeroing the whole record makes a field that is unselected, or that a formatter has no slot for,
// read as empty instead of showing the caller's old bytes.
void ClearRecord(char* record) { std::memset(record, 0, kResultRecordSize); }

// Builds one string so that both parts pass through a single bounded copy. The temporary lives
// until the end of the calling statement, long enough for SetResultField to read it.
std::string Joined(std::string_view first, std::string_view second) {
  std::string text(first);
  text += second;
  return text;
}

}  // namespace

// Slot n starts at n * 272, so slot 14 starts at byte 3808. The index is not checked here, and the
// view points into the block, which must outlive it.
std::string_view TravelSlotTexts::Text(int n) const {
  return FieldText(reinterpret_cast<const char*>(block_) + kTravelSlotStride * static_cast<std::size_t>(n),
                   kTravelSlotTextSize);
}

void SetResultField(char* record, ResultField field, std::string_view text) {
  CopyGbkField(record + field.offset, field.width, text);
}

std::string_view ResultFieldText(const char* record, ResultField field) {
  return FieldText(record + field.offset, field.width);
}

// One bit covers both sex and nation: selection 0x12 fills sex, nation and number, plus the
// ungated expiry date and side text.
void FormatIdCardRecord(uint32_t selection, char* record, const idcard::IdCardSlots& slots) {
  using namespace idcard;
  // Card slots differ in size, unlike the travel slots, so the bound is looked up per slot.
  auto slot = [&](int n) { return FieldText(slots.Slot(n), IdCardSlots::SlotSize(n)); };
  ClearRecord(record);
  if (selection & kSelectName) SetResultField(record, kFieldName, slot(kSlotName));
  if (selection & kSelectSexNation) SetResultField(record, kFieldSex, slot(kSlotSex));
  if (selection & kSelectSexNation) SetResultField(record, kFieldNation, slot(kSlotNation));
  if (selection & kSelectBirthDate) SetResultField(record, kFieldBirthDate, slot(kSlotBirthDate));
  if (selection & kSelectAddress) SetResultField(record, kFieldAddress, slot(kSlotAddress));
  if (selection & kSelectNumber) SetResultField(record, kFieldNumber, slot(kSlotIdNumber));
  if (selection & kSelectIssueDate) SetResultField(record, kFieldIssueDate, slot(kSlotValidFrom));
  SetResultField(record, kFieldExpiryDate, slot(kSlotValidTo));
  SetResultField(record, kFieldExtra1, slot(kSlotSideText));
}

void FormatPassportRecord(uint32_t selection, char* record, const TravelSlotTexts& slots) {
  ClearRecord(record);
  // Slot 12 decides the layout: exactly "A" or "S" means a code-line result, and any other text,
  // even a longer one starting with "A", takes the second layout, where the same slot is the
  // expiry date.
  const std::string_view mark = slots.Text(12);
  if (mark == "A" || mark == "S") {  // a code-line result
    if (selection & kSelectName) SetResultField(record, kFieldName, Joined(slots.Text(0), slots.Text(1)));
    if (selection & kSelectSexNation) SetResultField(record, kFieldSex, slots.Text(2));
    if (selection & kSelectBirthDate) SetResultField(record, kFieldBirthDate, slots.Text(4));
    if (selection & kSelectAddress) SetResultField(record, kFieldAddress, slots.Text(3));
    if (selection & kSelectNumber) SetResultField(record, kFieldNumber, slots.Text(7));
    // This layout fills no issue date, so the field stays empty even when selected.
    if (selection & kSelectIssueDate) record[kFieldIssueDate.offset] = '\0';
    SetResultField(record, kFieldExpiryDate, slots.Text(8));
    SetResultField(record, kFieldDocument, slots.Text(10));
    SetResultField(record, kFieldExtra1, slots.Text(14));
    SetResultField(record, kFieldExtra2, slots.Text(15));
    return;
  }
  if (selection & kSelectName) SetResultField(record, kFieldName, Joined(slots.Text(0), slots.Text(2)));
  if (selection & kSelectSexNation) {
    // Only a single M or F in either case is translated; any other text leaves the sex field
    // empty.
    const std::string_view sex = slots.Text(4);
    if (sex == "M" || sex == "m") SetResultField(record, kFieldSex, kMale);
    if (sex == "F" || sex == "f") SetResultField(record, kFieldSex, kFemale);
  }
  if (selection & kSelectBirthDate) SetResultField(record, kFieldBirthDate, slots.Text(5));
  if (selection & kSelectAddress) SetResultField(record, kFieldAddress, slots.Text(14));
  if (selection & kSelectNumber) SetResultField(record, kFieldNumber, slots.Text(13));
  if (selection & kSelectIssueDate) SetResultField(record, kFieldIssueDate, slots.Text(6));
  SetResultField(record, kFieldExpiryDate, slots.Text(12));
  SetResultField(record, kFieldDocument, kChinesePassport);
  SetResultField(record, kFieldExtra1, slots.Text(15));
  SetResultField(record, kFieldExtra2, slots.Text(16));
}

void FormatTaiwanPermitRecord(uint32_t selection, char* record, const TravelSlotTexts& slots) {
  ClearRecord(record);
  if (selection & kSelectName) SetResultField(record, kFieldName, slots.Text(0));
  if (selection & kSelectSexNation) {
    SetResultField(record, kFieldSex, slots.Text(7));
    record[kFieldNation.offset] = '\0';
  }
  if (selection & kSelectBirthDate) SetResultField(record, kFieldBirthDate, slots.Text(9));
  // The ten-byte province prefix is written even when slot 1 is empty, so a selected address is
  // not blank.
  if (selection & kSelectAddress) SetResultField(record, kFieldAddress, Joined(kTaiwanProvince, slots.Text(1)));
  if (selection & kSelectNumber) SetResultField(record, kFieldNumber, slots.Text(11));
  if (selection & kSelectIssueDate) SetResultField(record, kFieldIssueDate, slots.Text(4));
  SetResultField(record, kFieldExpiryDate, slots.Text(10));
  SetResultField(record, kFieldDocument, slots.Text(8));
  SetResultField(record, kFieldExtra1, slots.Text(14));
  SetResultField(record, kFieldExtra2, slots.Text(15));
}

// The address is a constant rather than a slot, and both extra fields stay zero. Slot 0 holds the
// document text here, so the name comes from slot 1.
void FormatHkMacaoPermitRecord(uint32_t selection, char* record, const TravelSlotTexts& slots) {
  ClearRecord(record);
  if (selection & kSelectName) SetResultField(record, kFieldName, slots.Text(1));
  if (selection & kSelectSexNation) {
    SetResultField(record, kFieldSex, slots.Text(3));
    record[kFieldNation.offset] = '\0';
  }
  if (selection & kSelectBirthDate) SetResultField(record, kFieldBirthDate, slots.Text(4));
  if (selection & kSelectAddress) SetResultField(record, kFieldAddress, kChina);
  if (selection & kSelectNumber) SetResultField(record, kFieldNumber, slots.Text(5));
  if (selection & kSelectIssueDate) SetResultField(record, kFieldIssueDate, slots.Text(6));
  SetResultField(record, kFieldExpiryDate, slots.Text(7));
  SetResultField(record, kFieldDocument, slots.Text(0));
}

}  // namespace mirrit
