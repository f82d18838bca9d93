// Lines that the sale and refund receipts share.
#pragma once

#include <string>
#include <string_view>

namespace zenoby::receipt_lines {

// 32 dashes: the width of the receipt printer.
inline constexpr std::string_view kRule = "--------------------------------";

// Line feeds after the closing rule, to feed the paper past the cutter.
inline constexpr std::string_view kFeed = "\n\n\n\n\n\n\n\n\n";

// "%s\n"
inline std::string Plain(std::string_view text) { return std::string(text) + "\n"; }

// "%s%<width>s\n"
std::string LabelValue(std::string_view label, std::string_view value, std::size_t width);

// "%8s%24s\n" "商户存根", "请妥善保管"
std::string StubHeader();

// The GBK form of a UTF-8 label.
std::string Label(const char* utf8);

}  // namespace zenoby::receipt_lines
