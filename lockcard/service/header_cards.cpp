/*
 * Builds and issues the two-block cards that differ only in a few bytes. A table row gives each
 * kind its fixed bytes, a function for its own fields and whether sector 15 is reset. Building
 * fills the common header first and calls that function last, so the kind's fields overwrite what
 * the header put there. Issuing writes the result, beeps and then does the reset if the row asks
 * for it.
 */
#include "lockcard/service/service_cards.h"

#include "lockcard/card/card_access.h"
#include "lockcard/layout/date_time.h"
#include "lockcard/link/exchange.h"

namespace keslo {
namespace {

// Clock card: the clock time read with hexadecimal fields and stored second
// first, so decimal digits appear as BCD.
void PutClock(CardData* d, const CardCommon& c, const KindArgs&) {
  // Null date or time counts as empty, and the joined text is cut to 127 characters before
  // parsing.
  std::string joined = std::string(c.date ? c.date : "") + " " + (c.time ? c.time : "");
  if (joined.size() > 127) joined.resize(127);
  const DateTimeFields f = ParseDateTimeText(joined, FieldBase::kHexadecimal);
  // Reverses the field order: seconds "45" are read as 0x45 and land in byte 9, while the first
  // date field lands in byte 14.
  for (int i = 0; i < 6; ++i) d->bytes[9 + i] = f[5 - i];
}

void PutValidity(CardData* d, const CardCommon& c) { d->PutValidityForm0(c.date, c.time); }

void PutStop(CardData* d, const CardCommon& c, const KindArgs& k) {
  PutValidity(d, c);
  // Byte 8 only tells whether the argument is nonzero; its low 16 bits go into bytes 22 and 23.
  d->bytes[8] = k.arg13 != 0 ? 1 : 0;
  d->PutLe16(22, static_cast<uint32_t>(k.arg13));
}

void PutClearOrCheckout(CardData* d, const CardCommon& c, const KindArgs& k) {
  PutValidity(d, c);
  d->bytes[8] = static_cast<uint8_t>(k.arg13);
}

void PutParameter(CardData* d, const CardCommon& c, const KindArgs& k) {
  PutValidity(d, c);
  const auto options = ParameterOptionBytes(k.parameter);
  d->bytes[22] = options[0];
  d->bytes[23] = options[1];
  // Index 9 is argument 22, which ParameterOptionBytes does not use, so it gets a byte of its own.
  d->bytes[24] = static_cast<uint8_t>(k.parameter[22 - 13]);
}

void PutBlacklist(CardData* d, const CardCommon& c, const KindArgs& k) {
  PutValidity(d, c);
  d->bytes[8] = k.arg14 == 0 ? 0x2A : 0x55;
  // Four bytes, high byte first, in contrast to the low-byte-first value of the stop card.
  d->PutBe32(22, static_cast<uint32_t>(k.arg13));
}

struct HeaderKind {
  CardKind kind;
  uint8_t byte2;
  uint8_t byte3_base;  // byte 3 = base + 4 * stored level
  void (*put)(CardData*, const CardCommon&, const KindArgs&);
  bool resets_sector15;
};

constexpr HeaderKind kHeaderKinds[] = {
    {.kind = CardKind::kClock, .byte2 = 0x21, .byte3_base = 0xA0, .put = PutClock, .resets_sector15 = false},
    {.kind = CardKind::kStop, .byte2 = 0x22, .byte3_base = 0x00, .put = PutStop, .resets_sector15 = false},
    {.kind = CardKind::kClear, .byte2 = 0x24, .byte3_base = 0x00, .put = PutClearOrCheckout, .resets_sector15 = true},
    {.kind = CardKind::kParameter, .byte2 = 0x25, .byte3_base = 0x00, .put = PutParameter, .resets_sector15 = false},
    {.kind = CardKind::kBlacklist, .byte2 = 0x26, .byte3_base = 0x00, .put = PutBlacklist, .resets_sector15 = false},
    {.kind = CardKind::kCheckout,
     .byte2 = 0x27,
     .byte3_base = 0x00,
     .put = PutClearOrCheckout,
     .resets_sector15 = false},
};

// A new CardKind needs a row in the table, because a kind that is not found gets the first row,
// the clock card.
const HeaderKind& KindEntry(CardKind kind) {
  for (const auto& entry : kHeaderKinds) {
    if (entry.kind == kind) return entry;
  }
  return kHeaderKinds[0];
}

}  // namespace

// Some bits are set by a zero argument and others by a nonzero one, so all-zero arguments give
// 0xC3 and 0x00. Setting argument 21 to 0x31 then gives 0xCB and 0x18.
std::array<uint8_t, 2> ParameterOptionBytes(const std::array<int32_t, 12>& p) {
  auto arg = [&p](int n) { return p[static_cast<std::size_t>(n - 13)]; };
  uint8_t p1 = 0;
  if (arg(13) == 0) p1 |= 0x01;
  if (arg(20) == 0) p1 |= 0x02;
  if (arg(15) != 0) p1 |= 0x04;
  if (arg(21) & 1) p1 |= 0x08;
  if (arg(19) > 1) p1 |= 0x10;
  if (arg(23) != 0) p1 |= 0x20;
  if (arg(14) == 0) p1 |= 0x40;
  if (arg(24) == 0) p1 |= 0x80;
  uint8_t p2 = 0;
  if (arg(21) & 0x10) p2 |= 0x08;
  if (arg(21) & 0x20) p2 |= 0x10;
  return {p1, p2};
}

CardData BuildHeaderCard(CardKind kind, const CardCommon& c, const KindArgs& k) {
  const HeaderKind& entry = KindEntry(kind);
  CardData d;
  d.PutHeader(c.hotel, c.card_number, c.code24);
  d.bytes[2] = entry.byte2;
  // Stored level 2 gives 0xA8 on a clock card and 0x08 on the other kinds.
  d.bytes[3] = static_cast<uint8_t>(entry.byte3_base + 4 * StoredLevel(c.level));
  entry.put(&d, c, k);
  return d;
}

int32_t IssueHeaderCard(LinkContext* ctx, CardKind kind, const CardCommon& c, const KindArgs& k) {
  ctx->current_port = c.port;
  const CardData d = BuildHeaderCard(kind, c, k);
  const int32_t rc =
      WriteCardBlocks(*ctx, (c.diversify & 0xFF) != 0, c.key, static_cast<uint8_t>(c.start_block), d.Blocks(2));
  if (rc != 0) return rc;
  Beep(*ctx, 1);
  // Reached only after a successful write; a failed reset does not change the returned 0.
  if (KindEntry(kind).resets_sector15) ResetSector15(*ctx);
  return 0;
}

}  // namespace keslo
