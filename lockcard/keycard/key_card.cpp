/*
 * Builds the data of a guest key card and writes it to the card. IssueKeyCard runs
 * BuildKeyCardData first, so a refused request never reaches the card. The build validates the two
 * mode numbers, makes the address list, then fills in the header, flags, validity and list bytes.
 * The address mode decides both how the list is copied and how many blocks are written.
 */
#include "lockcard/keycard/key_card.h"

#include <cstring>
#include <string>

#include "lockcard/card/card_access.h"
#include "lockcard/keycard/address_list.h"
#include "lockcard/link/exchange.h"

namespace keslo {
namespace {

// A room text never needs more than the entries the list can hold (and one
// more for the end of a range).
constexpr std::size_t kMaxRoomText = (kMaxAddressEntries + 1) * 11;
constexpr int32_t kMaxValidityForm = 2;
// Form 2 takes hours and minutes only: "hh:mm".
constexpr std::size_t kForm2TimeLength = 5;

void PutValidity(const KeyCardRequest& r, CardData* data) {
  auto& b = data->bytes;
  if (r.validity_form == 2) {
    // A time such as "12:30:45" is cut to "12:30", and a null time becomes an empty text.
    const std::string start_time(r.start_time ? r.start_time : "",
                                 r.start_time ? ::strnlen(r.start_time, kForm2TimeLength) : 0);
    const std::string end_time(r.end_time ? r.end_time : "", r.end_time ? ::strnlen(r.end_time, kForm2TimeLength) : 0);
    const auto start = PackDateTime(ParseDateAndTime(r.start_date, start_time.c_str()));
    const auto end = PackDateTime(ParseDateAndTime(r.end_date, end_time.c_str()));
    // Start and end share the six bytes 9-14, so each keeps just its first three packed bytes.
    for (int i = 0; i < 3; ++i) {
      b[9 + i] = start[i];
      b[12 + i] = end[i];
    }
    return;
  }
  const auto expiry = PackDateTime(ParseDateAndTime(r.end_date, r.end_time));
  for (int i = 0; i < 4; ++i) b[9 + i] = expiry[i];
  b[13] = 0;
  b[14] = 0;
  if (r.validity_form == 1) {
    // This overwrites the last two expiry bytes, leaving only the first two in bytes 9-10. A value
    // of 5 is stored as 0xFA.
    for (int i = 0; i < 3; ++i) b[11 + i] = static_cast<uint8_t>(~r.complement[i]);
  }
}

// Modes 2 and 3 carry up to 30 list bytes, with a mark in bytes 45-47 when
// the list goes on beyond them.
void PutLongList(const KeyCardRequest& r, const AddressList& list, CardData* data) {
  auto& b = data->bytes;
  std::memcpy(&b[18], list.bytes.data(), 30);
  const bool lock_list = r.address_mode == static_cast<int32_t>(AddressMode::kLockList);
  // Ten 3-byte lock entries fill bytes 18-47, while a range list keeps 45-47 free for the mark and
  // so holds nine.
  const std::size_t fit = lock_list ? 10 : 9;
  if (list.entries > fit) {
    b[45] = 0;
    b[46] = 0;
    // The mark replaces whatever the copy put in bytes 45-47, so nine entries remain in front of
    // it. With start block 4 the mark is 8.
    b[47] = static_cast<uint8_t>(r.start_block + 4);
  } else if (lock_list) {
    b[47] = 0;
  } else {
    b[45] = b[46] = b[47] = 0;
  }
}

}  // namespace

int32_t BuildKeyCardData(const KeyCardRequest& r, CardData* data, int* blocks) {
  // Both checks and the list build come before any output is written, so a refusal leaves `data`
  // and `blocks` as they were.
  if (r.validity_form < 0 || r.validity_form > kMaxValidityForm) return kAddressListRefused;
  if (r.address_mode < 0 || r.address_mode > static_cast<int32_t>(AddressMode::kEveryLock)) {
    return kAddressListRefused;
  }
  const std::string_view rooms(r.rooms ? r.rooms : "", r.rooms ? ::strnlen(r.rooms, kMaxRoomText) : 0);
  AddressList list;
  const auto mode = static_cast<AddressMode>(r.address_mode);
  if (const int32_t rc = BuildAddressList(mode, r.level, r.room_count, rooms, &list); rc != 0) {
    return rc;
  }

  *data = CardData{};
  auto& b = data->bytes;
  data->PutHeader(r.hotel, r.card_number, r.code24);
  // The mode sits in bits 6-7: mode 3 with flag_bit0 set and flag_bit1 clear gives 0xC1.
  b[2] = static_cast<uint8_t>((static_cast<int>(list.stored_mode) & 3) << 6 | (r.flag_bit0 != 0 ? 1 : 0) |
                              (r.flag_bit1 != 0 ? 2 : 0));
  const int low_bits = r.force_bits2 != 0 ? 2 : (r.level_bits & 3);
  // Low bits are 0-1, level 2-4 and validity form 5-6. Stored level 3, form 2 and low bits 1 give
  // 0x4D.
  b[3] = static_cast<uint8_t>((StoredLevel(r.level) & 7) << 2 | r.validity_form << 5 | low_bits);
  b[8] = static_cast<uint8_t>(r.byte8);
  PutValidity(r, data);

  const bool long_list = mode == AddressMode::kLockList || mode == AddressMode::kRangeList;
  if (long_list) {
    PutLongList(r, list, data);
  } else {
    // Four bytes cover either one lock or a start and end address, so the data ends at byte 21 and
    // two 16-byte blocks are enough; long lists reach byte 47.
    std::memcpy(&b[18], list.bytes.data(), 4);
  }
  *blocks = long_list ? 3 : 2;
  return 0;
}

int32_t IssueKeyCard(LinkContext* ctx, const KeyCardRequest& r) {
  // The port becomes current even when the request is refused below.
  ctx->current_port = r.port;
  CardData data;
  int blocks = 0;
  if (const int32_t rc = BuildKeyCardData(r, &data, &blocks); rc != 0) return rc;
  const int32_t rc =
      WriteCardBlocks(*ctx, (r.diversify & 0xFF) != 0, r.key, static_cast<uint8_t>(r.start_block), data.Blocks(blocks));
  if (rc != 0) return rc;
  // The beep follows only a successful write, and its outcome does not affect the result.
  Beep(*ctx, 1);
  return 0;
}

}  // namespace keslo
