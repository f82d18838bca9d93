// Test support: IdCardFields filled from UTF-8 texts and read back as UTF-8.
#pragma once

#include <string>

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

}  // namespace mirrit::idcard::testing
