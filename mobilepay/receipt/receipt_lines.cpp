/*
 * Builds the label lines common to both receipts, with widths counted in GBK bytes.
 */
#include "mobilepay/receipt/receipt_lines.h"

#include "common/text/gbk.h"
#include "mobilepay/receipt/receipt_fields.h"

namespace zenoby::receipt_lines {

std::string LabelValue(std::string_view label, std::string_view value, std::size_t width) {
  return std::string(label) + RightAlign(value, width) + "\n";
}

// 8 + 24 fills the 32 columns of kRule; the first label's four characters take exactly 8 bytes.
std::string StubHeader() { return RightAlign(Label("商户存根"), 8) + RightAlign(Label("请妥善保管"), 24) + "\n"; }

std::string Label(const char* utf8) { return korvan::text::Gbk(utf8); }

}  // namespace zenoby::receipt_lines
