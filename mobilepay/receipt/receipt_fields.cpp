/*
 * Cuts fields out of the request and answer texts and formats them for the receipts. Bad or short
 * input never stops a receipt: a missing field becomes empty text, an unreadable amount 0.00 and
 * an unknown channel the plain title.
 */
#include "mobilepay/receipt/receipt_fields.h"

#include <charconv>

#include "common/text/gbk.h"

namespace zenoby {
namespace {

struct ChannelTitles {
  std::string_view channel;
  const char* sale_utf8;
  const char* refund_utf8;
};

constexpr ChannelTitles kTitles[] = {
    {"01", "微信签购单", "微信退款单"},
    {"02", "支付宝签购单", "支付宝退款单"},
    {"03", "QQ钱包签购单", "QQ钱包退款单"},
};
// Used when the channel matches no entry above, as with an answer too short to hold one.
constexpr ChannelTitles kPlainTitles{"", "签购单", "退款单"};

}  // namespace

std::string_view FieldAt(std::string_view text, std::size_t offset, std::size_t length) {
  // substr throws when the offset lies beyond the end, so a short text is caught here first.
  if (offset >= text.size()) return {};
  return text.substr(offset, length);
}

std::string_view TrimSpaces(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string RightAlign(std::string_view text, std::size_t width) {
  std::string aligned;
  if (text.size() < width) aligned.assign(width - text.size(), ' ');
  aligned.append(text);
  return aligned;
}

std::string FormatAmount(std::string_view fen_field) {
  // A field of spaces only makes the search return npos; min then cuts at the end and leaves no
  // digits.
  std::string_view digits = fen_field.substr(std::min(fen_field.size(), fen_field.find_first_not_of(' ')));
  double fen = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), fen, std::chars_format::fixed);
  if (error != std::errc()) fen = 0;
  // to_chars keeps the text free of the host's locale.
  char text[64];
  // Fen become yuan here: "       12345" is read as 12345 and printed as "123.45" behind six
  // spaces.
  auto [text_end, text_error] = std::to_chars(text, text + sizeof text, fen * 0.01, std::chars_format::fixed, 2);
  if (text_error != std::errc()) return RightAlign("0.00", 12);
  return RightAlign(std::string_view(text, static_cast<std::size_t>(text_end - text)), 12);
}

std::string FormatDateTime(std::string_view date, std::string_view time) {
  std::string text;
  // The separators are written even when digits are missing, so two empty fields give "// ::".
  text.append(FieldAt(date, 0, 4)).append("/").append(FieldAt(date, 4, 2)).append("/").append(FieldAt(date, 6, 2));
  text.append(" ");
  text.append(FieldAt(time, 0, 2)).append(":").append(FieldAt(time, 2, 2)).append(":").append(FieldAt(time, 4, 2));
  return text;
}

std::string ReceiptTitle(TransactionKind kind, std::string_view channel) {
  const ChannelTitles* titles = &kPlainTitles;
  for (const auto& entry : kTitles) {
    // The channel codes in the table differ, so at most one entry matches and the loop needs no
    // break.
    if (entry.channel == channel) titles = &entry;
  }
  return korvan::text::Gbk(kind == TransactionKind::kPay ? titles->sale_utf8 : titles->refund_utf8);
}

}  // namespace zenoby
