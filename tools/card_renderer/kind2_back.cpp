// Kind-2 back: "中华人民共和国", the large title 居民身份证, and the
// issuing authority and validity lines below it.
#include <algorithm>

#include "tools/card_renderer/face_layouts.h"

namespace mirrit::cardrender {
namespace {

// Title: each character one component 71-93 rows tall, 50-120 columns
// apart, 401-649 columns in all (the side test's title group), its lowest
// buffer row at least max(340, H / 2).
constexpr int kTitleSize = 86;
constexpr int kTitleX = 310;
constexpr int kTitleBase = 290;
constexpr int kTitleGap = 53;
constexpr int kCountrySize = 48;
constexpr int kCountryBase = 165;
// Authority and validity: 180-320 rows below the title's lowest row,
// starting 80 columns right of the title's left (the back's text window).
constexpr int kValueOffset = 90;
constexpr int kAuthorityBase = 520;
constexpr int kValidityBase = 585;
constexpr int kLabelX = 230;
constexpr int kValueSize = 32;
constexpr int kLabelSize = 24;
constexpr float kInk = 40.0f;

}  // namespace

void LayOutKind2Back(TextDrawer& drawer, const CardContent& c, const ScanGeometry& scan, const PrintOptions& o,
                     CardDrawing& out) {
  Canvas& card = out.card;
  TextStyle country;
  country.pixel_size = kCountrySize;
  country.ink = kInk;
  country.spacing = 6;
  out.lines.push_back(DrawLine(drawer, card, "country", kCountryBase, {{"中华人民共和国", country, kTitleX + 20}}));

  TextStyle title;
  title.pixel_size = kTitleSize;
  title.ink = kInk;
  title.embolden_64 = 96;
  title.bridge_pieces = true;
  LaidOutLine title_line;
  title_line.field = "title";
  title_line.text = "居民身份证";
  std::vector<PixelBox> title_chars;
  int ink_left = kTitleX;
  for (char32_t cp : DecodeUtf8(title_line.text)) {
    std::string ch;
    // Re-encode one code point (three UTF-8 bytes for these hanzi).
    ch += static_cast<char>(0xE0 | (cp >> 12));
    ch += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    ch += static_cast<char>(0x80 | (cp & 0x3F));
    // Place the ink (not the pen) at the wanted column.
    const DrawnText probe = drawer.Draw(card, ch, 0, kTitleBase, title, true);
    const DrawnText d = drawer.Draw(card, ch, ink_left - probe.box.left, kTitleBase, title);
    title_chars.push_back(d.box);
    title_line.box.Unite(d.box);
    ink_left = d.box.right + 1 + kTitleGap;
  }
  out.lines.push_back(title_line);

  TextStyle label;
  label.pixel_size = kLabelSize;
  label.ink = kInk + 15.0f;
  TextStyle value;
  value.pixel_size = kValueSize;
  value.ascii_size = kValueSize;
  value.ink = kInk;
  value.spacing = 2;
  value.ascii_pitch = 18;
  value.broken = o.broken_hanzi;
  label = AsLabel(label, o, out);
  value = AsValue(value, o);
  const int value_x = title_line.box.left + kValueOffset;
  std::vector<DrawnText> authority_parts, validity_parts;
  out.lines.push_back(DrawLine(drawer, card, "authority", kAuthorityBase,
                               {{"签发机关", label, kLabelX}, {c.authority, value, value_x}}, &authority_parts));
  const std::string validity = DateDotted(c.valid_from) + "-" + c.validity_span;
  out.lines.push_back(DrawLine(drawer, card, "validity", kValidityBase,
                               {{"有效期限", label, kLabelX}, {validity, value, value_x}}, &validity_parts));

  out.slots[5] = DateDashed(c.valid_from);
  out.slots[6] = c.validity_span == "长期" ? c.validity_span : DateDashed(c.valid_until);
  out.slots[9] = c.authority;

  // Constraint checks, in engine coordinates of the scan.
  const EngineBox t = scan.ToEngine(title_line.box);
  if (t.right - t.left + 1 <= 400 || t.right - t.left + 1 >= 650) out.violations.push_back("title width");
  if (t.top < std::max(340, scan.height / 2)) out.violations.push_back("title too low");
  if (t.left < 300) out.violations.push_back("title left of column 300");
  for (std::size_t i = 0; i < title_chars.size(); ++i) {
    const PixelBox& b = title_chars[i];
    if (b.Height() <= 70 || b.Height() >= 94) out.violations.push_back("title character height");
    // Exactly one tall component per character.
    int tall = 0;
    for (const PixelBox& piece : InkComponents(card, b, 128.0f))
      if (piece.Height() > 70) ++tall;
    if (tall != 1) out.violations.push_back("title character not one component");
    if (i > 0) {
      const int gap = b.left - title_chars[i - 1].right;
      if (gap <= 50 || gap >= 120) out.violations.push_back("title gap");
    }
  }
  const int window_left = t.left + 80, window_right = std::min(850, t.left + 550);
  for (const auto* parts : {&authority_parts, &validity_parts}) {
    const EngineBox b = scan.ToEngine((*parts)[1].box);
    if (b.top < t.top - 320 || b.bottom > t.top - 180) out.violations.push_back("back line outside the rows");
    if (b.left < window_left || b.right > window_right) out.violations.push_back("back line outside the columns");
    if (scan.ToEngine((*parts)[0].box).right >= window_left)
      out.violations.push_back("back label inside the text window");
  }
}

}  // namespace mirrit::cardrender
