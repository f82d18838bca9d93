// Kind-1 front: portrait block on the left, labels and fields right of it,
// the validity line above the number line at the foot of the card.
#include <algorithm>

#include "tools/card_renderer/face_layouts.h"

namespace mirrit::cardrender {
namespace {

// The portrait: one dark block of 200-350 x 300-400 pixels (the portrait
// search's size test), left of a third of the window and with its lowest
// buffer row well above 250 (its position test), and above the lower-left
// corner window of the corner-block test.
constexpr PixelBox kPortrait = {40, 300, 50, 390};
// Labels start right of the portrait (the text window starts 10 columns
// right of it).
constexpr int kLabelX = 330;
constexpr int kValueX = 450;
constexpr int kLabelSize = 36;
constexpr int kValueSize = 40;
// The validity span's cells start right of column 799 of the scan.
constexpr int kSpanX = 870;
// Baselines of name, sex and nation, birth, three address lines, validity
// and number; the number line lies low (its box top at most 350).
constexpr int kNameBase = 85;
constexpr int kSexBase = 150;
constexpr int kBirthBase = 215;
constexpr int kAddressBase = 280;
constexpr int kAddressPitch = 55;
constexpr int kValidityBase = 505;
constexpr int kNumberBase = 590;
constexpr float kInk = 30.0f;

// Print strokes of about two pixels: thinner ones vanish in the engine's
// smoothing before binarisation.
constexpr int kEmbolden64 = 64;

TextStyle Label() {
  TextStyle s;
  s.pixel_size = kLabelSize;
  s.ink = kInk;
  s.embolden_64 = kEmbolden64;
  return s;
}

TextStyle Value(const PrintOptions& o) {
  TextStyle s;
  s.pixel_size = kValueSize;
  s.ascii_size = kValueSize;
  s.ink = kInk;
  s.spacing = 2;
  s.embolden_64 = kEmbolden64;
  s.broken = o.broken_hanzi;
  return s;
}

// Ink components larger than a character inside the corner-block windows
// would make the corner test answer "C".
void CheckCornerWindows(CardDrawing& out, const ScanGeometry& scan) {
  const int w = scan.width, h = scan.height;
  // Window A ends 50 (60) columns and rows before the right and last edges;
  // window B starts at column 50 (80) and row 50 (100).
  const int a_right = w > 1180 ? w - 60 : w - 50, a_bottom = h > 785 ? h - 60 : h - 50;
  const int b_left = w > 1180 ? 80 : 50, b_top = h >= 786 ? 100 : 50;
  struct Window {
    int left, right, top, bottom;  // engine coordinates
  };
  const Window windows[] = {{a_right - 319, a_right, a_bottom - 319, a_bottom},
                            {b_left, b_left + 319, b_top, b_top + 299}};
  for (const Window& win : windows) {
    // Engine rows to card-local picture rows.
    PixelBox local = {win.left - scan.card_x, win.right - scan.card_x, h - 1 - win.bottom - scan.card_y,
                      h - 1 - win.top - scan.card_y};
    for (const PixelBox& b : InkComponents(out.card, local, 128.0f))
      if (b.Width() > 80 && b.Height() > 80)
        out.violations.push_back("block larger than a character in a corner window");
  }
}

}  // namespace

void LayOutKind1Front(TextDrawer& drawer, const CardContent& c, const ScanGeometry& scan, const PrintOptions& o,
                      CardDrawing& out) {
  Canvas& card = out.card;
  PaintPortrait(card, kPortrait, 78.0f, 45.0f);
  out.portrait = kPortrait;

  const TextStyle label = AsLabel(Label(), o, out);
  const TextStyle value = AsValue(Value(o), o);
  out.lines.push_back(DrawLine(drawer, card, "name", kNameBase,
                               {{"姓名", label, kLabelX + o.name_label_shift}, {c.name, value, kValueX}}));
  out.lines.push_back(DrawLine(drawer, card, "sex_nation", kSexBase,
                               {{"性别", label, kLabelX},
                                {c.sex, value, kValueX},
                                {"民族", label, kValueX + 110},
                                {c.nation, value, kValueX + 210}}));
  const std::string birth =
      std::to_string(c.birth.year) + "年" + std::to_string(c.birth.month) + "月" + std::to_string(c.birth.day) + "日";
  out.lines.push_back(DrawLine(drawer, card, "birth", kBirthBase, {{"出生", label, kLabelX}, {birth, value, kValueX}}));
  for (std::size_t i = 0; i < c.address_lines.size(); ++i) {
    const int base = kAddressBase + static_cast<int>(i) * kAddressPitch;
    if (i == 0)
      out.lines.push_back(
          DrawLine(drawer, card, "address", base, {{"住址", label, kLabelX}, {c.address_lines[i], value, kValueX}}));
    else
      out.lines.push_back(DrawLine(drawer, card, "address", base, {{c.address_lines[i], value, kValueX}}));
  }
  const std::string from = std::to_string(c.valid_from.year) + "年" + TwoDigits(c.valid_from.month) + "月" +
                           TwoDigits(c.valid_from.day) + "日";
  const std::string span = c.validity_span == "长期" ? c.validity_span : c.validity_span + "年";
  TextStyle date = value;
  date.ascii_size = 36 + o.value_size;
  date.pixel_size = 36 + o.value_size;
  std::vector<DrawnText> validity_parts;
  out.lines.push_back(DrawLine(drawer, card, "validity", kValidityBase,
                               {{"有效期限", label, kLabelX}, {from, date, -12}, {span, value, kSpanX}},
                               &validity_parts));
  TextStyle digits = value;
  digits.ascii_size = 44 + o.value_size;
  digits.embolden_64 += o.digit_embolden_64;
  digits.ascii_pitch = o.touching_digits ? 22 : 28;
  std::vector<DrawnText> number_parts;
  out.lines.push_back(DrawLine(drawer, card, "number", kNumberBase,
                               {{"编号", label, kLabelX}, {c.id_number, digits, kValueX}}, &number_parts));

  out.slots[1] = c.name;
  out.slots[2] = c.sex;
  out.slots[3] = DateDashed(c.birth);
  out.slots[4] = c.nation;
  out.slots[5] = DateDashed(c.valid_from);
  out.slots[6] = span;
  out.slots[7] = JoinLines(c.address_lines);
  out.slots[8] = c.id_number;
  out.slots[9] = "P";

  // Constraint checks, in engine coordinates of the scan.
  const EngineBox p = scan.ToEngine(out.portrait);
  const int pw = p.right - p.left + 1, ph = p.bottom - p.top + 1;
  if (pw < 200 || pw > 350 || ph < 300 || ph > 400) out.violations.push_back("portrait size");
  if (p.left >= scan.width / 3) out.violations.push_back("portrait not on the left");
  if (p.top <= 270) out.violations.push_back("portrait too low");
  const EngineBox number = scan.ToEngine(out.lines.back().box);
  if (number.top > 350) out.violations.push_back("number line too high");
  const EngineBox validity = scan.ToEngine(out.lines[out.lines.size() - 2].box);
  if (validity.top <= number.bottom) out.violations.push_back("validity line not above the number line");
  if (validity_parts.size() == 3 && scan.ToEngine(validity_parts[2].box).left <= 799)
    out.violations.push_back("validity span left of column 800");
  if (validity_parts.size() == 3 && validity_parts[2].box.left - validity_parts[1].box.right < 20)
    out.violations.push_back("validity span touches the date");
  for (const LaidOutLine& line : out.lines) {
    const EngineBox b = scan.ToEngine(line.box);
    if (b.left <= p.right + 10) out.violations.push_back(line.field + " line inside the portrait column");
    if (b.right >= scan.width - 40) out.violations.push_back(line.field + " line too far right");
  }
  CheckCornerWindows(out, scan);
}

}  // namespace mirrit::cardrender
