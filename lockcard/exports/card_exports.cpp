/*
 * Turns the long flat argument lists of the exported interface into the requests of the card
 * issuing code and hands back its result unchanged. Header cards share Common for their basic
 * fields, are told apart by a CardKind and put their special values in KindArgs; the other cards
 * have issuing functions of their own. No argument is checked here. The issuing calls pass the one
 * context from ModuleLink, so its state carries over from one call to the next. InstallationCard2
 * is refused without touching that context.
 */
#include "lockcard/include/keslo.h"

#include "lockcard/exports/module_state.h"
#include "lockcard/keycard/key_card.h"
#include "lockcard/service/service_cards.h"

using keslo::CardCommon;
using keslo::CardKind;
using keslo::KindArgs;
using keslo::ModuleLink;

namespace {

// The five texts have the same type, so a swapped pair at a call site still compiles; the order is
// key, hotel, code24, date, time. The designated initializers must follow the order in which
// CardCommon declares its members.
CardCommon Common(int32_t port, uint32_t card_number, int32_t start_block, int32_t diversify, const char* key,
                  const char* hotel, const char* code24, const char* date, const char* time, int32_t level) {
  return CardCommon{.port = port,
                    .card_number = card_number,
                    .start_block = start_block,
                    .diversify = diversify,
                    .key = key,
                    .hotel = hotel,
                    .code24 = code24,
                    .date = date,
                    .time = time,
                    .level = level};
}

}  // namespace

extern "C" {

// This card has both a start and an end date and time, which CardCommon has no room for, so it
// fills a KeyCardRequest instead. The seventh argument is accepted and ignored.
KORVAN_EXPORT int32_t KORVAN_STDCALL KeyCard(int32_t port, uint32_t card_number, int32_t start_block, int32_t diversify,
                                             const char* key_text, const char* hotel_code, int32_t, const char* code24,
                                             const char* rooms, const char* start_date, const char* start_time,
                                             const char* end_date, const char* end_time, int32_t level,
                                             int32_t level_bits, int32_t address_mode, int32_t room_count,
                                             int32_t validity_form, int32_t value1, int32_t value2, int32_t value3,
                                             int32_t flag_bit1, int32_t flag_bit0, int32_t force_level_bits,
                                             int32_t byte8) {
  keslo::KeyCardRequest r;
  r.port = port;
  r.card_number = card_number;
  r.start_block = start_block;
  r.diversify = diversify;
  r.key = key_text;
  r.hotel = hotel_code;
  r.code24 = code24;
  r.rooms = rooms;
  r.start_date = start_date;
  r.start_time = start_time;
  r.end_date = end_date;
  r.end_time = end_time;
  r.level = level;
  r.level_bits = level_bits;
  r.address_mode = address_mode;
  r.room_count = room_count;
  r.validity_form = validity_form;
  // The three values keep their order, value1 at index 0 and value3 at index 2.
  r.complement[0] = value1;
  r.complement[1] = value2;
  r.complement[2] = value3;
  // The argument list has bit 1 ahead of bit 0; exchanging the two would compile without a
  // warning.
  r.flag_bit1 = flag_bit1;
  r.flag_bit0 = flag_bit0;
  r.force_bits2 = force_level_bits;
  r.byte8 = byte8;
  return keslo::IssueKeyCard(&ModuleLink(), r);
}

// The clock's date and time travel in the ordinary date and time fields, so no special value is
// needed and KindArgs stays at its defaults. The seventh and twelfth arguments are ignored.
KORVAN_EXPORT int32_t KORVAN_STDCALL ClockCard(int32_t port, uint32_t card_number, int32_t start_block,
                                               int32_t diversify, const char* key_text, const char* hotel_code, int32_t,
                                               const char* code24, const char* clock_date, const char* clock_time,
                                               int32_t level, int32_t) {
  return keslo::IssueHeaderCard(
      &ModuleLink(), CardKind::kClock,
      Common(port, card_number, start_block, diversify, key_text, hotel_code, code24, clock_date, clock_time, level),
      KindArgs{});
}

// The slot arg13 is numbered by argument position: byte8 is the thirteenth argument, after the
// ignored twelfth. StopCard and ClearCard put their last argument in the same slot.
KORVAN_EXPORT int32_t KORVAN_STDCALL CheckoutCard(int32_t port, uint32_t card_number, int32_t start_block,
                                                  int32_t diversify, const char* key_text, const char* hotel_code,
                                                  int32_t, const char* code24, const char* date, const char* time,
                                                  int32_t level, int32_t, int32_t byte8) {
  return keslo::IssueHeaderCard(
      &ModuleLink(), CardKind::kCheckout,
      Common(port, card_number, start_block, diversify, key_text, hotel_code, code24, date, time, level),
      KindArgs{.arg13 = byte8});
}

// The target card number is unsigned but its slot is signed. The cast keeps all 32 bits, so
// 4294967295 travels as -1 and becomes the same number again when converted back to uint32_t.
KORVAN_EXPORT int32_t KORVAN_STDCALL BlacklistCard(int32_t port, uint32_t card_number, int32_t start_block,
                                                   int32_t diversify, const char* key_text, const char* hotel_code,
                                                   int32_t, const char* code24, const char* date, const char* time,
                                                   int32_t level, int32_t, uint32_t target_card, int32_t unblock) {
  return keslo::IssueHeaderCard(
      &ModuleLink(), CardKind::kBlacklist,
      Common(port, card_number, start_block, diversify, key_text, hotel_code, code24, date, time, level),
      KindArgs{.arg13 = static_cast<int32_t>(target_card), .arg14 = unblock});
}

// The stop value takes the slot that holds byte8 for the checkout and clear cards, so a wrong
// CardKind here would compile and pass it off as that byte.
KORVAN_EXPORT int32_t KORVAN_STDCALL StopCard(int32_t port, uint32_t card_number, int32_t start_block,
                                              int32_t diversify, const char* key_text, const char* hotel_code, int32_t,
                                              const char* code24, const char* date, const char* time, int32_t level,
                                              int32_t, int32_t stop_value) {
  return keslo::IssueHeaderCard(
      &ModuleLink(), CardKind::kStop,
      Common(port, card_number, start_block, diversify, key_text, hotel_code, code24, date, time, level),
      KindArgs{.arg13 = stop_value});
}

// The argument list matches CheckoutCard in types and order, and the requests differ in nothing
// but the kind.
KORVAN_EXPORT int32_t KORVAN_STDCALL ClearCard(int32_t port, uint32_t card_number, int32_t start_block,
                                               int32_t diversify, const char* key_text, const char* hotel_code, int32_t,
                                               const char* code24, const char* date, const char* time, int32_t level,
                                               int32_t, int32_t byte8) {
  return keslo::IssueHeaderCard(
      &ModuleLink(), CardKind::kClear,
      Common(port, card_number, start_block, diversify, key_text, hotel_code, code24, date, time, level),
      KindArgs{.arg13 = byte8});
}

// Only the port, start block, diversify flag and key are used. With no hotel code, code24 or date
// there is nothing for Common to gather. The second argument, a card number in the neighbouring
// calls, is ignored along with the last four.
KORVAN_EXPORT int32_t KORVAN_STDCALL DelCard(int32_t port, int32_t, int32_t start_block, int32_t diversify,
                                             const char* key_text, int32_t, int32_t, int32_t, int32_t) {
  return keslo::IssueDelCard(&ModuleLink(), port, start_block, diversify, key_text);
}

KORVAN_EXPORT int32_t KORVAN_STDCALL ParameterCard(int32_t port, uint32_t card_number, int32_t start_block,
                                                   int32_t diversify, const char* key_text, const char* hotel_code,
                                                   int32_t, const char* code24, const char* date, const char* time,
                                                   int32_t level, int32_t, int32_t a13, int32_t a14, int32_t a15,
                                                   int32_t a16, int32_t a17, int32_t a18, int32_t a19, int32_t a20,
                                                   int32_t a21, int32_t a22, int32_t a23, int32_t a24, int32_t) {
  KindArgs k;
  // The index is the argument number less 13: a13 goes to index 0 and a24 to index 11. The
  // twenty-fifth argument is not passed on.
  k.parameter = {a13, a14, a15, a16, a17, a18, a19, a20, a21, a22, a23, a24};
  return keslo::IssueHeaderCard(
      &ModuleLink(), CardKind::kParameter,
      Common(port, card_number, start_block, diversify, key_text, hotel_code, code24, date, time, level), k);
}

// This list has no level, so mode is passed twice, once as the level of the common part and once
// as an argument of its own. Both places must be kept in step when mode is changed.
KORVAN_EXPORT int32_t KORVAN_STDCALL CipherCard(int32_t port, uint32_t card_number, int32_t start_block,
                                                int32_t diversify, const char* key_text, const char* hotel_code,
                                                int32_t, const char* code24, const char* rooms, const char* date,
                                                const char* time, int32_t mode) {
  return keslo::IssueCipherCard(
      &ModuleLink(), Common(port, card_number, start_block, diversify, key_text, hotel_code, code24, date, time, mode),
      rooms, mode);
}

// The two texts after code24 stand where other cards have their date and time. They are ignored
// and the common part gets null for both, so IssueDataRegisterCard must not count on either.
KORVAN_EXPORT int32_t KORVAN_STDCALL FormatDataRegister(int32_t port, uint32_t card_number, int32_t start_block,
                                                        int32_t diversify, const char* key_text, const char* hotel_code,
                                                        int32_t, const char* code24, const char*, const char*,
                                                        int32_t level, int32_t, int32_t register_word,
                                                        int32_t register_size, int32_t, int32_t) {
  return keslo::IssueDataRegisterCard(
      &ModuleLink(),
      Common(port, card_number, start_block, diversify, key_text, hotel_code, code24, nullptr, nullptr, level),
      register_word, register_size);
}

KORVAN_EXPORT int32_t KORVAN_STDCALL InstallationCard(
    int32_t port, int32_t a2, int32_t diversify, const char* key_text, const char* hotel_code, int32_t,
    const char* code7, const char* code8, const char* code9, const char* code10, const char* code11, const char* code12,
    const char* code13, const char* code14, const char* date, const char* time, int32_t, int32_t, int32_t, int32_t a20,
    int32_t a21, int32_t a22, int32_t a23, int32_t a24, int32_t, int32_t, int32_t a27, int32_t a28, int32_t a29,
    int32_t a30, int32_t a31, int32_t a32, int32_t, int32_t) {
  // Slots are numbered by argument position less one, with numbers in value and texts in text. The
  // fourth argument, key_text, is therefore text[3], and value[3] is not set here. Ignored
  // arguments leave gaps as well, such as slot 5 for the sixth.
  keslo::InstallationArgs a;
  a.value[0] = port;
  a.value[1] = a2;
  a.value[2] = diversify;
  a.text[3] = key_text;
  a.text[4] = hotel_code;
  const char* codes[] = {code7, code8, code9, code10, code11, code12, code13, code14};
  // The seventh argument, code7, lands in text[6] and code14 in text[13], just before the date.
  for (int i = 0; i < 8; ++i) a.text[6 + i] = codes[i];
  a.text[14] = date;
  a.text[15] = time;
  const int32_t values[] = {a20, a21, a22, a23, a24};
  // Arguments 17 to 19 are ignored, so a20 goes to value[19] and a24 to value[23].
  for (int i = 0; i < 5; ++i) a.value[19 + i] = values[i];
  const int32_t later[] = {a27, a28, a29, a30, a31, a32};
  // Arguments 25 and 26 are ignored, so a27 goes to value[26] and a32 to value[31].
  for (int i = 0; i < 6; ++i) a.value[26 + i] = later[i];
  return keslo::IssueInstallationCard(&ModuleLink(), a);
}

// Takes thirty-four arguments, as InstallationCard does, and uses none. The list must still keep
// its length: under the 32-bit x86 stdcall convention the called function removes its arguments,
// and another count would unbalance the caller's stack.
KORVAN_EXPORT int32_t KORVAN_STDCALL InstallationCard2(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                                       int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                                       int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                                       int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                                       int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  return keslo::kNotSupported;
}

}  // extern "C"
