// The working field record in which the field rules of the ID-card engine
// assemble a card's texts. Zeroed by the field locator before each card.
// Texts are zero-terminated GBK in areas of the widths given; positions are
// pixels of the straightened image.
#pragma once

#include <cstdint>

namespace mirrit::idcard {

// A box: left, right, top, bottom (inclusive).
struct FieldBox {
  int32_t left;
  int32_t right;
  int32_t top;
  int32_t bottom;
};

struct IdCardFields {
  char name[32];           // up to 31 bytes
  char sex[4];             // one GBK character
  char nation[32];         // up to 31 bytes
  char birth_date[32];     // "YYYY/MM/DD" digits while read, finally "YYYY-MM-DD"
  char address[256];       // up to 255 bytes
  char id_number[32];      // 15 or 18 characters, digits and "X"
  char valid_from[16];     // same forms as the birth date
  char valid_span[40];     // "10", "20", "长期", months + "个月" ...; finally e.g. "10年"
  FieldBox name_line;      // left of the first name character, right end, top, bottom
  FieldBox sex_character;  // left, right; sex line top, bottom
  FieldBox nation_box;     // left of its first character, line right, top, bottom
  FieldBox birth_digits;   // left of the first, right of the last, top, bottom
  FieldBox address_line;   // kind 2 front
  FieldBox validity_line;
  FieldBox validity_span;
  FieldBox id_number_line;  // left of the number, right, top, bottom
};

}  // namespace mirrit::idcard
