/*
 * Judges fields by how many characters they have and of which width, hardly by what they say.
 * ShapeOf does that counting for PlausibilityScore. PortraitFromFields works apart from the score,
 * averaging the positions of whichever lines were found.
 */
#include "recognition/idcard/document/kind1/plausibility.h"

#include <cstring>
#include <string>

#include "recognition/idcard/document/fields/field_text.h"

namespace mirrit::idcard {
namespace {

struct Shape {
  int wide = 0;
  int total = 0;
};

template <std::size_t N>
Shape ShapeOf(const char (&field)[N]) {
  Shape s;
  const std::string t = Load(field);
  for (std::size_t i = 0; i < t.size(); ++i, ++s.total) {
    if (IsWide(t[i])) {
      ++s.wide;
      // A hanzi's two bytes count once: two hanzi and a digit, 5 bytes, give wide 2 and total 3.
      ++i;
    }
  }
  return s;
}

// Holds for an empty field too (0 equals 0), so the name check sets its own minimum.
bool OnlyWide(const Shape& s) { return s.wide == s.total; }

}  // namespace

int PlausibilityScore(const IdCardFields& f) {
  int score = 0;
  const Shape name = ShapeOf(f.name), birth = ShapeOf(f.birth_date), number = ShapeOf(f.id_number),
              nation = ShapeOf(f.nation), from = ShapeOf(f.valid_from), sex = ShapeOf(f.sex),
              address = ShapeOf(f.address);
  if (OnlyWide(name) && name.total >= 2 && name.total <= 4) score += 3;
  if (birth.wide == 0 && birth.total >= 7 && birth.total <= 10) score += 1;
  if (number.wide == 0 && number.total > 10) score += 4;
  if (OnlyWide(nation) && nation.total < 7) score += 1;
  if (from.wide == 0 && from.total >= 7 && from.total <= 10) score += 1;
  const std::string span = Load(f.valid_span);
  if (span == "10" || span == "20") score += 1;
  const std::string s = Load(f.sex);
  if (sex.total == 1 && sex.wide == 1 && (s == G("男") || s == G("女"))) score += 1;
  if (address.wide >= 1) score += 1;
  return score;
}

bool PortraitFromFields(const IdCardFields& f, int32_t straight_height, FieldBox* box) {
  int n = 0;
  int64_t xs = 0, ys = 0;
  const auto add = [&](const FieldBox& line, int dx, int dy) {
    // A line without a position must not pull the average.
    if (line.left < 1) return;
    ++n;
    xs += line.left + dx;
    ys += line.top + dy;
  };
  // Each offset moves its line's corner to one common point, so any subset of lines can be
  // averaged.
  add(f.name_line, 0, -150);
  // The sex line lies between the name and birth lines: midway between
  // their offsets.
  add(f.sex_character, 0, -60);
  add(f.birth_digits, 0, 30);
  add(f.validity_line, 130, 320);
  if (n == 0) return false;
  const auto cx = static_cast<int32_t>(xs / n), cy = static_cast<int32_t>(ys / n);
  box->left = cx - 550;
  box->right = cx - 300;
  // Shifts the box instead of cutting it, keeping it 250 columns wide.
  if (box->left < 60) {
    box->left = 60;
    box->right = 310;
  }
  box->top = cy;
  // With 1000 rows, a top of 599 gives bottom 949, but 600 gives 900.
  box->bottom = cy + 300 < straight_height - 100 ? cy + 350 : cy + 300;
  return true;
}

}  // namespace mirrit::idcard
