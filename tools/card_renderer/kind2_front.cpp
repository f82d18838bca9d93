// Kind-2 front: small labels on the left, field values in the text window,
// the photo on the right and the 18-digit number along the foot.
#include <algorithm>

#include "tools/card_renderer/face_layouts.h"

namespace mirrit::cardrender {
namespace {

// Values and number digits are 26-39 rows tall: the only components the
// skew search of the newer card keeps. Labels stay under four fifths of the
// value height, so the name search starts after them.
constexpr int kValueSize = 32;
constexpr int kLabelSize = 22;
constexpr int kLabelX = 60;
// The text window runs from 195 columns left of the number to 260 right of
// it (up to the photo).
constexpr int kValueX = 190;
// 18 OCR-B digits about 30 columns apart: right - left of 510-550, the
// number-line group test.
constexpr int kNumberX = 360;
constexpr int kDigitPitch = 30;
constexpr int kDigitSize = 46;
// Bold enough that a "1" stands within 10 columns of a neighbour, as the
// digits of the printed number do.
constexpr int kDigitEmbolden = 160;
constexpr int kNumberBase = 580;
// Baselines from the top: name, sex and nation, birth, address lines; all
// above the photo's lowest row (the text window's rows).
constexpr int kNameBase = 95;
constexpr int kSexBase = 160;
constexpr int kBirthBase = 225;
constexpr int kAddressBase = 290;
constexpr int kAddressPitch = 45;
constexpr float kInk = 38.0f;

}  // namespace

void LayOutKind2Front(TextDrawer& drawer, const CardContent& c, const ScanGeometry& scan, const PrintOptions& o,
                      CardDrawing& out) {
  Canvas& card = out.card;
  TextStyle label;
  label.pixel_size = kLabelSize;
  label.ascii_size = kLabelSize;
  label.ink = kInk + 20.0f;
  label = AsLabel(label, o, out);
  TextStyle value;
  value.pixel_size = kValueSize;
  value.ascii_size = 40;
  value.ink = kInk;
  value.spacing = 2;
  value.broken = o.broken_hanzi;
  value = AsValue(value, o);

  std::vector<DrawnText> name_parts, sex_parts, birth_parts, number_parts;
  out.lines.push_back(
      DrawLine(drawer, card, "name", kNameBase, {{"姓名", label, kLabelX + o.name_label_shift}, {c.name, value, kValueX}}, &name_parts));
  out.lines.push_back(DrawLine(
      drawer, card, "sex_nation", kSexBase,
      {{"性别", label, kLabelX}, {c.sex, value, kValueX}, {"民族", label, kValueX + 110}, {c.nation, value, -14}},
      &sex_parts));
  out.lines.push_back(DrawLine(drawer, card, "birth", kBirthBase,
                               {{"出生", label, kLabelX},
                                {std::to_string(c.birth.year), value, kValueX},
                                {"年", label, -8},
                                {std::to_string(c.birth.month), value, -10},
                                {"月", label, -8},
                                {std::to_string(c.birth.day), value, -10},
                                {"日", label, -8}},
                               &birth_parts));
  std::vector<std::vector<DrawnText>> address_parts(c.address_lines.size());
  for (std::size_t i = 0; i < c.address_lines.size(); ++i) {
    const int base = kAddressBase + static_cast<int>(i) * kAddressPitch;
    std::vector<LinePiece> pieces;
    if (i == 0) pieces.push_back({"住址", label, kLabelX});
    pieces.push_back({c.address_lines[i], value, kValueX});
    out.lines.push_back(DrawLine(drawer, card, "address", base, pieces, &address_parts[i]));
  }
  TextStyle digits = value;
  digits.ascii_size = (o.number_digit_size > 0 ? o.number_digit_size : kDigitSize) + o.value_size;
  digits.ascii_pitch = o.number_pitch > 0 ? o.number_pitch : o.touching_digits ? 23 : kDigitPitch;
  digits.embolden_64 = kDigitEmbolden + o.digit_embolden_64;
  // The design's number stands alone; a card's own print may carry the
  // label 公民身份号码 before it, as issued cards do.
  std::vector<LinePiece> number_pieces;
  if (o.number_label) number_pieces.push_back({"公民身份号码", label, kLabelX});
  number_pieces.push_back({c.id_number, digits, kNumberX});
  out.lines.push_back(DrawLine(drawer, card, "number", kNumberBase, number_pieces, &number_parts));
  const DrawnText& number_digits = number_parts.back();

  // The photo box follows from the number line: from 265 to 595 columns
  // right of the number's left, 95 to 467 rows above its lowest row.
  const PixelBox number_box = number_digits.box;
  PixelBox photo = {number_box.left + 265, number_box.left + 595, number_box.bottom - 467, number_box.bottom - 95};
  PixelBox drawn_photo = {photo.left + 15, photo.right - 15, photo.top + 10, photo.bottom - 10};
  PaintPortrait(card, drawn_photo, 212.0f, 95.0f);
  out.portrait = photo;

  out.slots[1] = c.name;
  out.slots[2] = c.sex;
  out.slots[3] = DateDashed(c.birth);
  out.slots[4] = c.nation;
  out.slots[7] = JoinLines(c.address_lines);
  out.slots[8] = c.id_number;
  out.slots[9] = " ";

  // Constraint checks, in engine coordinates of the scan.
  const EngineBox number = scan.ToEngine(number_box);
  const bool own_pitch = !o.touching_digits && o.number_pitch == 0;
  if (own_pitch && (number.right - number.left < 510 || number.right - number.left > 550))
    out.violations.push_back("number line width");
  if (number.bottom >= scan.height / 2) out.violations.push_back("number line not in the lower half");
  for (const PixelBox& d : number_digits.chars)
    if (d.Height() < 26 || d.Height() > 39) out.violations.push_back("number digit height");
  const EngineBox photo_e = scan.ToEngine(photo);
  if (photo_e.left < 10 || photo_e.right > scan.width - 1 || photo_e.top < 10 || photo_e.bottom > scan.height - 1)
    out.violations.push_back("photo box outside the scan");
  const int window_left = number.left - 195, window_right = photo_e.left - 5;
  const int value_height = 30;
  auto check_value = [&](const DrawnText& d, const std::string& what) {
    const EngineBox b = scan.ToEngine(d.box);
    if (b.left < window_left || b.right > window_right) out.violations.push_back(what + " outside the text window");
    if (b.top < photo_e.top - 5) out.violations.push_back(what + " below the text window");
    for (const PixelBox& ch : d.chars)
      if (ch.Height() > 39) out.violations.push_back(what + " character taller than 39 rows");
  };
  auto check_label = [&](const DrawnText& d, const std::string& what, bool left_of_window) {
    const EngineBox b = scan.ToEngine(d.box);
    if (left_of_window && b.right >= window_left) out.violations.push_back(what + " label inside the text window");
    if (d.box.Height() * 5 >= value_height * 4) out.violations.push_back(what + " label too tall");
  };
  check_label(name_parts[0], "name", true);
  check_value(name_parts[1], "name");
  check_label(sex_parts[0], "sex", true);
  check_value(sex_parts[1], "sex");
  check_label(sex_parts[2], "nation", false);
  check_value(sex_parts[3], "nation");
  check_label(birth_parts[0], "birth", true);
  for (std::size_t i = 1; i < birth_parts.size(); ++i) {
    if (i % 2 == 1)
      check_value(birth_parts[i], "birth");
    else
      check_label(birth_parts[i], "birth", false);
  }
  for (std::size_t i = 0; i < address_parts.size(); ++i) {
    if (i == 0) check_label(address_parts[i][0], "address", true);
    check_value(address_parts[i].back(), "address");
  }
}

}  // namespace mirrit::cardrender
