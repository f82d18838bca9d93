// The kind-1 page flow: straighten the card and find its line boxes, clean
// them, read the lines, locate and assemble the fields; a reading that does
// not look like a card is tried once more with the page turned by a half
// turn. Then the portrait is cut out and the fields go into the slots.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/text/gbk.h"
#include "recognition/idcard/document/fields/field_assembly.h"
#include "recognition/idcard/document/fields/number_check.h"
#include "recognition/idcard/document/idcard_engine.h"
#include "recognition/idcard/document/idcard_engine_state.h"
#include "recognition/idcard/document/kind1/card_lines.h"
#include "recognition/idcard/document/kind1/field_location.h"
#include "recognition/idcard/document/kind1/line_box_cleanup.h"
#include "recognition/idcard/document/kind1/name_reread.h"
#include "recognition/idcard/document/kind1/nation_reread.h"
#include "recognition/idcard/document/kind1/plausibility.h"
#include "recognition/idcard/document/kind1/validity_digit_between_words.h"
#include "recognition/idcard/document/kind1/validity_reread.h"
#include "recognition/idcard/document/kind1/validity_shape_reread.h"
#include "recognition/idcard/document/kind1/validity_tall_digit.h"
#include "recognition/idcard/document/page_flows.h"
#include "recognition/idcard/segmentation/card_straightening.h"
#include "recognition/idcard/segmentation/corner_block.h"
#include "recognition/image/image_buffer.h"
#include "recognition/image/image_file_io.h"
#include "recognition/image/image_ops.h"

namespace mirrit::idcard {
namespace {

// The straightened page and what was read from it.
struct PageReading {
  uint8_t* straight = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  std::array<int32_t, kLineBoxArraySize> line_boxes{};
  int32_t portrait_flag = 0;
  IdCardFields fields{};

  PageReading() = default;
  PageReading(const PageReading&) = delete;
  PageReading& operator=(const PageReading&) = delete;
  ~PageReading() { Release(); }
  void Release() {
    FreeBuffer(straight);
    straight = nullptr;
  }
};

// Straightens the page, reads its lines and assembles the fields; false
// when the card is not located or no line is found.
bool ReadPage(IdCardEngineContext& ctx, uint8_t* pixels, int32_t width, int32_t height, const char* save_back_path,
              PageReading& page) {
  page.Release();
  page.line_boxes.fill(0);
  const int found =
      StraightenIdCardImage(pixels, width, height, &page.straight, &page.width, &page.height, page.line_boxes.data(),
                            save_back_path, &page.portrait_flag, ctx.segmentation);
  if (found <= 0) return false;
  std::array<FieldBox, kMaxStraightenedLines> boxes{};
  const int straightened = std::min(found, kMaxStraightenedLines);
  for (int i = 0; i < straightened; ++i) {
    const int32_t* b = &page.line_boxes[static_cast<std::size_t>(4 * i)];
    boxes[static_cast<std::size_t>(i)] = {b[0], b[1], b[2], b[3]};
  }
  int count = SortLineBoxes(boxes.data(), straightened);
  count = FilterLineBoxes(boxes.data(), count);
  count = SortLineBoxes(boxes.data(), count);
  MergeLabelBox(boxes.data(), count);
  ctx.segmentation.line.last_line_index = count - 1;
  std::vector<CardLineRecord> records(kMaxCardLines);
  const int n = ReadCardLines(ctx, page.straight, page.width, page.height, boxes.data(), count, records.data());
  LocateFields(records.data(), n, page.fields, ctx.card);
  RereadNation(ctx, page.straight, page.width, page.height, page.fields);
  NationNearestByGlyphs(records.data(), n, page.fields);
  RereadBrokenName(ctx, page.straight, page.width, page.height, page.fields);
  RereadJoinedValidity(ctx, page.straight, page.width, page.height, records.data(), n, page.fields);
  RereadDigitBetweenWords(page.straight, page.width, page.height, records.data(), n, page.fields);
  RereadTallDateDigits(page.straight, page.width, page.height, records.data(), n, page.fields);
  RereadDottedStartByShape(page.straight, page.width, page.height, records.data(), n, page.fields);
  AssembleFields(page.fields);
  return true;
}

// Cuts the portrait out of the straightened page and saves it.
void SaveBoxImage(const PageReading& page, int32_t width, int32_t height, const char* path) {
  FieldBox box{};
  if (!PortraitFromFields(page.fields, page.height, &box)) {
    const int32_t* p = &page.line_boxes[kPortraitBoxOffset];
    box = {p[0], p[1], p[2], p[3]};
  }
  // Within the input image, and within the straightened page read from.
  const int32_t max_x = std::min(width, page.width) - 1, max_y = std::min(height, page.height) - 1;
  box.left = std::clamp(box.left, 0, max_x);
  box.right = std::clamp(box.right, 0, max_x);
  box.top = std::clamp(box.top, 0, max_y);
  box.bottom = std::clamp(box.bottom, 0, max_y);
  if (box.right < box.left || box.bottom < box.top || path == nullptr) return;
  const int32_t w = box.right - box.left + 1, h = box.bottom - box.top + 1;
  const std::size_t bytes = ImageBytes(w, h, 8);
  uint8_t* cut = AllocateImage(bytes, 0);
  if (cut == nullptr) return;
  const int32_t stride = ImageStride(w, 8), page_stride = ImageStride(page.width, 8);
  for (int32_t y = 0; y < h; ++y)
    std::copy_n(page.straight + static_cast<std::size_t>(box.top + y) * page_stride + box.left, w,
                cut + static_cast<std::size_t>(y) * stride);
  SaveImageFile(path, cut, w, h, 8);
  FreeBuffer(cut);
}

// A date put out as YYYY-MM-DD, or nothing where the date rules left no
// day of the calendar: a start read 1961-24-11 (1993-11-24 whose words
// were read as digits) is no date, and is not reported as one.
std::string CalendarDateOrNothing(const char* text, std::size_t room) {
  const std::string date(korvan::text::FieldText(text, room));
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return {};
  return CalendarDate(date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2)) ? date : std::string();
}

void CopyIntoSlots(const IdCardFields& f, IdCardSlots* slots) {
  const auto put = [slots](int slot, std::string_view text) {
    korvan::text::CopyGbkField(slots->Slot(slot), IdCardSlots::SlotSize(slot), text);
  };
  const auto field = [](const char* text, std::size_t room) { return korvan::text::FieldText(text, room); };
  put(kSlotName, field(f.name, sizeof f.name));
  put(kSlotSex, field(f.sex, sizeof f.sex));
  put(kSlotBirthDate, CalendarDateOrNothing(f.birth_date, sizeof f.birth_date));
  put(kSlotNation, field(f.nation, sizeof f.nation));
  put(kSlotValidFrom, CalendarDateOrNothing(f.valid_from, sizeof f.valid_from));
  put(kSlotValidTo, field(f.valid_span, sizeof f.valid_span));
  put(kSlotAddress, field(f.address, sizeof f.address));
  put(kSlotIdNumber, field(f.id_number, sizeof f.id_number));
}

}  // namespace

int RunKind1PageFlow(uint8_t* pixels, int32_t width, int32_t height, IdCardSlots* slots, const char* save_back_path,
                     const char* box_image_path) {
  IdCardEngineContext& ctx = IdCardEngine().context;
  korvan::text::CopyGbkField(slots->Slot(kSlotSideText), IdCardSlots::SlotSize(kSlotSideText),
                             DetectCornerBlock(pixels, width, height) == 1 ? "C" : "P");
  PageReading page;
  // A card not read leaves every slot empty, the side text included.
  const auto not_read = [slots]() {
    slots->Clear();
    return kCardNotRead;
  };
  if (!ReadPage(ctx, pixels, width, height, save_back_path, page)) return not_read();
  if (PlausibilityScore(page.fields) < kPlausibleScore && page.portrait_flag == 0) {
    uint8_t* turned = nullptr;
    if (CopyHalfTurned(pixels, width, height, &turned) != 0) return 0;
    std::copy_n(turned, ImageBytes(width, height, 8), pixels);
    FreeBuffer(turned);
    if (!ReadPage(ctx, pixels, width, height, save_back_path, page)) return not_read();
    if (PlausibilityScore(page.fields) < kPlausibleScore && page.portrait_flag == 0) return 0;
  }
  SaveBoxImage(page, width, height, box_image_path);
  CopyIntoSlots(page.fields, slots);
  return 0;
}

}  // namespace mirrit::idcard
