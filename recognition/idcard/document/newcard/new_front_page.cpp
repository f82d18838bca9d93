// The newer card's front: layout, line reading, field location, the photo
// cut out as the box image, and the slots.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/text/gbk.h"
#include "recognition/idcard/document/fields/field_assembly.h"
#include "recognition/idcard/document/idcard_engine.h"
#include "recognition/idcard/document/idcard_engine_state.h"
#include "recognition/idcard/document/newcard/new_card_layout.h"
#include "recognition/idcard/document/newcard/new_front_fields.h"
#include "recognition/idcard/document/newcard/new_line_reading.h"
#include "recognition/idcard/document/page_flows.h"
#include "recognition/image/image_file_io.h"

namespace mirrit::idcard {
namespace {

// Takes one image of the card front to filled slots. The layout gives straightened pixels and line
// boxes, the boxes are read into line records, and the fields are located from those records. The
// birth date and address are then corrected in the fields themselves, so both corrections must
// come before the slots are written. PutSlot bounds each copy by the room of its source and the
// size of its slot.
void PutSlot(IdCardSlots* slots, int n, const char* text, std::size_t room) {
  korvan::text::CopyGbkField(slots->Slot(n), IdCardSlots::SlotSize(n), korvan::text::FieldText(text, room));
}
template <std::size_t N>
void PutSlot(IdCardSlots* slots, int n, const char (&field)[N]) {
  PutSlot(slots, n, field, N);
}

// Cuts the photo box, held within the input image and the straightened
// one, and saves it at 8 bits.
void SavePhoto(const NewCardLayout& layout, int32_t width, int32_t height, const char* box_image_path) {
  if (box_image_path == nullptr) return;
  const int32_t w = std::min(width, layout.width), h = std::min(height, layout.height);
  // Both edges are inclusive, so they are held to w - 1 and h - 1, and a box from 10 to 109 is 100
  // columns wide.
  const int32_t x0 = std::clamp(layout.photo.left, 0, w - 1), x1 = std::clamp(layout.photo.right, 0, w - 1);
  const int32_t y0 = std::clamp(layout.photo.top, 0, h - 1), y1 = std::clamp(layout.photo.bottom, 0, h - 1);
  if (x1 < x0 || y1 < y0) return;
  const int32_t bw = x1 - x0 + 1, bh = y1 - y0 + 1;
  ImagePixels box(AllocateImage(ImageBytes(bw, bh, 8)));
  if (!box) return;
  const int32_t from_stride = GreyStride(layout.width), to_stride = GreyStride(bw);
  // Rows are copied singly because the two images have different strides; only the bw bytes of the
  // photo are taken from each.
  for (int32_t r = 0; r < bh; ++r)
    std::memcpy(box.get() + static_cast<std::size_t>(r) * static_cast<std::size_t>(to_stride),
                layout.pixels.get() + static_cast<std::size_t>(y0 + r) * static_cast<std::size_t>(from_stride) + x0,
                static_cast<std::size_t>(bw));
  SaveImageFile(box_image_path, box.get(), bw, bh, 8);
}

}  // namespace

int ReadKind2Front(uint8_t* pixels, int32_t width, int32_t height, IdCardSlots* slots, const char* save_back_path,
                   const char* box_image_path) {
  NewCardLayout layout;
  // A failed layout leaves before slots->Clear(), so the caller's slots keep what they held.
  if (LayoutNewCard(pixels, width, height, &layout, save_back_path) == 0) return kCardNotRead;
  SegmentationContext& ctx = IdCardEngine().context.segmentation;
  NewLineRecords records{};
  // The boxes are passed to be changed: ReadNewCardLines may move their edges before reading. It
  // answers 0 when a line's read fails, and the page still goes on to the photo and the slots.
  const int lines = ReadNewCardLines(ctx, layout.pixels.get(), layout.width, layout.height, layout.boxes.data(),
                                     layout.count, records);
  IdCardFields fields;
  LocateNewFields(records, lines, fields);
  // A 0 can be read as C, so 19C5 becomes 1905; this has to happen before FormatFieldDate sees the
  // text.
  for (char* c = fields.birth_date; *c != '\0'; ++c)
    if (*c == 'C') *c = '0';
  FixAddress(fields);
  SavePhoto(layout, width, height, box_image_path);

  slots->Clear();
  const std::string birth =
      FormatFieldDate(std::string(korvan::text::FieldText(fields.birth_date, sizeof fields.birth_date)));
  PutSlot(slots, kSlotName, fields.name);
  PutSlot(slots, kSlotSex, fields.sex);
  // The room counts the terminating zero, as N does for the array fields.
  PutSlot(slots, kSlotBirthDate, birth.c_str(), birth.size() + 1);
  PutSlot(slots, kSlotNation, fields.nation);
  PutSlot(slots, kSlotAddress, fields.address);
  PutSlot(slots, kSlotIdNumber, fields.id_number);
  PutSlot(slots, kSlotSideText, " ", 2);
  return 0;
}

}  // namespace mirrit::idcard
