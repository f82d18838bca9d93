// Test support: IdCardFields filled from UTF-8 texts and read back as UTF-8,
// and UTF-8 texts taken apart into characters.
#pragma once

#include <string>

#include "common/testing/utf8_characters.h"
#include "common/text/gbk.h"
#include "recognition/idcard/document/idcard_fields.h"

namespace mirrit::idcard::testing {

template <std::size_t N>
void SetUtf8(char (&field)[N], const std::string& utf8) {
  korvan::text::CopyGbkField(field, N, korvan::text::Gbk(utf8));
}

template <std::size_t N>
std::string Utf8Of(const char (&field)[N]) {
  return korvan::text::GbkToUtf8Lossy(korvan::text::FieldText(field, N));
}

using korvan::testing::Utf8Characters;

}  // namespace mirrit::idcard::testing
