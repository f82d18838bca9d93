/*
 * Exported calls that read back an issued card or a register card and spread the decoded result
 * over the caller's output pointers. The reading code fills a local structure first, so nothing
 * reaches the caller until it is known how far the reading got. A null output pointer is skipped,
 * which lets a caller ask for some values only.
 */
#include "lockcard/include/keslo.h"

#include "lockcard/exports/module_state.h"
#include "lockcard/exports/text_out.h"
#include "lockcard/reading/card_reading.h"

using keslo::ModuleLink;

namespace {

constexpr std::size_t kHotelTextSize = 9;
constexpr std::size_t kDateTextSize = 9;
constexpr std::size_t kRoomTextSize = 15;

void Set(int32_t* out, int32_t value) {
  if (out != nullptr) *out = value;
}

}  // namespace

extern "C" {

KORVAN_EXPORT int32_t KORVAN_STDCALL ReadMessage(int32_t port, int32_t first_block, int32_t diversify,
                                                 uint32_t* card_number, int32_t, int32_t* card_level,
                                                 const char* key_text, char* hotel_text, int32_t, char* date_text) {
  keslo::HeaderInfo header;
  const int32_t rc = keslo::ReadCardMessage(&ModuleLink(), port, first_block, diversify, key_text, &header);
  if (rc != 0) return rc;
  if (card_number != nullptr) *card_number = header.card_number;
  Set(card_level, header.level);
  keslo::CopyText(hotel_text, kHotelTextSize, header.hotel_text);
  // Without a date the caller's buffer is left as it was, not emptied.
  if (header.date_text) keslo::CopyText(date_text, kDateTextSize, *header.date_text);
  return 0;
}

KORVAN_EXPORT int32_t KORVAN_STDCALL ReadRecord(int32_t port, int32_t header_block, int32_t diversify,
                                                int32_t* register_value, int32_t* event_count, int32_t* listed,
                                                int32_t* count_bits, int32_t* register_read, const char* key_text,
                                                char* hotel_text, char* room_text, char* events_text) {
  keslo::RecordResult r;
  const int32_t rc = keslo::ReadRegisterCard(&ModuleLink(), port, header_block, diversify, key_text, &r);
  // This flag, not the return code, decides whether results are delivered. Once the register has
  // been read, the outputs are filled even if rc reports a later failure, and that code is still
  // returned.
  if (r.register_read == 0) return rc;
  keslo::CopyText(hotel_text, kHotelTextSize, r.hotel_text);
  Set(register_read, 1);
  Set(register_value, r.returned_value);
  Set(event_count, r.event_count);
  Set(count_bits, r.count_bits);
  keslo::CopyText(room_text, kRoomTextSize, r.room_and_count);
  Set(listed, r.listed);
  // The events buffer may receive up to kMaxEventsText characters and a terminator.
  if (r.events) keslo::CopyText(events_text, keslo::kMaxEventsText + 1, *r.events);
  return rc;
}

}  // extern "C"
