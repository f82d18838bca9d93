/*
 * Draws resident cards into a scanner-sized sheet and records beside the picture the truth of what
 * was drawn. Each drawing function lays the card and its background, picks faces and inks, strays
 * them by the given variety, then draws the fields in millimetres from the card's corner and
 * closes with the key and value pairs. ApplyVariety must follow RandomPrint, because it adds to
 * the weights and scales by the size chosen there. All choices come from one random stream, so
 * adding, removing or moving a draw changes what follows for the same seed.
 */
#include "tools/independent_renderer/id_cards.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tools/independent_renderer/card_artwork.h"
#include "tools/independent_renderer/holder_data.h"

namespace mirrit::indep {
namespace {

// The print of one card: values heavy and black, labels lighter and
// smaller, in blue on the card (pale grey when the print is grey).
struct CardPrint {
  TextStyle value;
  TextStyle label;
  std::string description;
};

CardPrint RandomPrint(FontCatalogue& fonts, RandomSource& random, double value_em_mm, double label_em_mm) {
  CardPrint p;
  NamedFace& value_face = fonts.PickValueFace(random);
  NamedFace& label_face = fonts.PickLabelFace(random);
  p.value.face = &value_face;
  p.value.fallback = &fonts.Fallback();
  p.value.pixel_size = Mm(value_em_mm * random.Real(0.94, 1.06));
  // A heavy face gets little or no thickening and a lighter one at least 16, so that values look
  // bold in either case.
  p.value.embolden_64 = value_face.heavy ? random.Int(0, 24) : random.Int(16, 72);
  const float v = static_cast<float>(random.Real(5, 45));
  p.value.ink = {v, v, v + 5};
  p.label.face = &label_face;
  p.label.fallback = &fonts.Fallback();
  p.label.pixel_size = Mm(label_em_mm * random.Real(0.94, 1.06));
  p.label.embolden_64 = random.Int(-8, 12);
  if (random.Chance(0.75))
    p.label.ink = {static_cast<float>(random.Real(50, 110)), static_cast<float>(random.Real(135, 175)),
                   static_cast<float>(random.Real(195, 235))};
  else {
    const float g = static_cast<float>(random.Real(140, 185));
    p.label.ink = {g, g, g};
  }
  // Built before ApplyVariety runs, so the recorded weight is the one picked here, without the
  // variety's addition.
  p.description = value_face.name + "+" + std::to_string(p.value.embolden_64) + "/" + label_face.name;
  return p;
}

// The print strayed as the document's variety says (nothing when it is off).
void ApplyVariety(CardPrint& p, const PrintVariety& v) {
  if (!v.on) return;
  p.value.spread = v.value_spread;
  // The weight is added to the one picked, while spread, width and tracking are replaced.
  p.value.embolden_64 += v.value_weight_64;
  p.value.width = v.value_width;
  // The variety gives tracking as a fraction of the size, so the size must be final here. A style
  // enlarged later has to scale its tracking itself, as the name on the newer card does.
  p.value.tracking = v.value_tracking * p.value.pixel_size;
  p.label.spread = v.label_spread;
  p.label.embolden_64 += v.label_weight_64;
}

// Where the card lies in the scanner window, its origin jittered by up to
// 1.5 mm; every field is placed from it in millimetres.
struct CardFrame {
  int x = 0;
  int y = 0;
  int X(double mm) const { return x + Mm(mm); }
  int Y(double mm) const { return y + Mm(mm); }
};

CardFrame PlaceCard(RandomSource& random, int window_w, int window_h, double card_w_mm, double card_h_mm) {
  CardFrame f;
  // The clamp keeps the whole card in the window and needs a window no smaller than the card. At
  // 300 dpi an 85.6 mm card is about 1011 pixels wide; in a 1035 pixel window that leaves 12 on
  // each side, less than the 18 pixels a 1.5 mm jitter can ask for.
  f.x = std::clamp((window_w - Mm(card_w_mm)) / 2 + Mm(random.Real(-1.5, 1.5)), 0, window_w - Mm(card_w_mm));
  f.y = std::clamp((window_h - Mm(card_h_mm)) / 2 + Mm(random.Real(-1.5, 1.5)), 0, window_h - Mm(card_h_mm));
  return f;
}

// A fresh offset in millimetres at each call. Items that must share a line or column have to reuse
// one result instead of calling again.
double Wobble(RandomSource& random) { return random.Real(-0.4, 0.4); }

// Splits an address into lines no wider than `max_px` in `style`.
std::vector<std::string> WrapLines(const TextStyle& style, const std::string& text, int max_px) {
  // Starting with one empty line keeps back() valid, and an empty text gives one empty line.
  std::vector<std::string> lines(1);
  for (char32_t c : DecodeUtf8(text)) {
    std::string ch;
    if (c < 0x80)
      ch = static_cast<char>(c);
    else {
      // Three-byte UTF-8, right for U+0800 to U+FFFF, where the hanzi of an address lie: 市 is
      // U+5E02 and becomes E5 B8 82.
      ch += static_cast<char>(0xE0 | (c >> 12));
      ch += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      ch += static_cast<char>(0x80 | (c & 0x3F));
    }
    // The whole line is measured with the new character, and the break comes before the one that
    // would overflow. A line that is still empty takes its character whatever the width, so a very
    // narrow column gives one character per line and no blank lines.
    if (!lines.back().empty() && MeasureText(style, lines.back() + ch) > max_px) lines.emplace_back();
    lines.back() += ch;
  }
  return lines;
}

// The birth line's value as cards print it: "1985 年 3 月 2 日".
int DrawBirth(Sheet& s, const CardPrint& p, const CalendarDate& d, int x, int baseline) {
  // A quarter of the type size stands between the parts. Each DrawText result is the start of the
  // next part, so one-digit and two-digit months need no fixed columns.
  const int gap = p.value.pixel_size / 4;
  x = DrawText(s, p.value, std::to_string(d.year), x, baseline) + gap;
  x = DrawText(s, p.value, "年", x, baseline) + gap;
  x = DrawText(s, p.value, std::to_string(d.month), x, baseline) + gap;
  x = DrawText(s, p.value, "月", x, baseline) + gap;
  x = DrawText(s, p.value, std::to_string(d.day), x, baseline) + gap;
  return DrawText(s, p.value, "日", x, baseline);
}

struct Holder {
  ChineseName name;
  bool male = true;
  CalendarDate birth;
  std::string nation;
  Residence residence;
  std::string number;
};

// Draws a person whose fields agree: the number is built from the same residence, birth date and
// sex that the card shows, so those must be drawn before it.
Holder RandomHolder(RandomSource& random, int first_birth_year, int last_birth_year, bool short_number) {
  Holder h;
  h.name = RandomChineseName(random);
  h.male = random.Chance(0.5);
  h.birth = RandomDate(random, first_birth_year, last_birth_year);
  h.nation = random.Pick(NationNames());
  h.residence = RandomResidence(random);
  h.number = ResidentNumber(h.residence.region_code, h.birth, h.male, random);
  // Of the 18 characters, positions 6 and 7 hold the century and the last the check. Birth
  // 19850302 leaves 850302, then the three-digit sequence: 6 + 6 + 3 = 15. The century is lost,
  // which suits the caller's birth years of 1920 to 1986.
  if (short_number)  // the 15-digit number of early cards: two-digit year, no check character
    h.number = h.number.substr(0, 6) + h.number.substr(8, 9);
  return h;
}

// The address is passed in instead of read from the holder, because a card may show only the part
// that fitted. The birth date is stored in ISO form although it is drawn with hanzi.
void AddHolderTruth(DrawnDocument& doc, const Holder& h, const std::string& address) {
  doc.Add("slot1", h.name.surname + h.name.given);
  doc.Add("slot2", h.male ? "男" : "女");
  doc.Add("slot3", h.birth.Iso());
  doc.Add("slot4", h.nation);
  doc.Add("slot7", address);
  doc.Add("slot8", h.number);
}

// Reads the size from doc.window, so the sheet must have been created before this is called.
void AddHeader(DrawnDocument& doc, int kind, const char* side, const char* scanner, const CardPrint& p) {
  doc.Add("kind", std::to_string(kind));
  doc.Add("side", side);
  doc.Add("scanner", scanner);
  doc.Add("variant", "independent");
  doc.Add("width", std::to_string(doc.window.width()));
  doc.Add("height", std::to_string(doc.window.height()));
  doc.Add("print", p.description);
}

Rgb PatternInk(RandomSource& random) { return random.Chance(0.5) ? Rgb{170, 200, 235} : Rgb{235, 180, 200}; }

}  // namespace

// Draws the older front with fixed anchors for the name, validity and number lines. Sex, birth and
// address follow from the name by the line pitch, so a stretched pitch moves them without moving
// the validity or number lines.
DrawnDocument DrawKind1Front(FontCatalogue& fonts, RandomSource& random, const PrintVariety& variety) {
  DrawnDocument doc;
  doc.window = Sheet(1110, 780, RandomLid(random));
  Sheet& s = doc.window;
  const double card_w = 88.0, card_h = 60.0;
  const CardFrame f = PlaceCard(random, s.width(), s.height(), card_w, card_h);
  DrawPaper(s, f.x, f.y, Mm(card_w), Mm(card_h), Mm(3), RandomPaper(random));
  DrawGuilloche(s, f.X(1), f.Y(1), Mm(card_w - 2), Mm(card_h - 2), PatternInk(random), random.Real(0.15, 0.45), random);
  CardPrint p = RandomPrint(fonts, random, random.Real(3.7, 4.2), random.Real(2.9, 3.3));
  ApplyVariety(p, variety);
  DrawPortrait(s, f.X(5 + Wobble(random)), f.Y(7 + Wobble(random)), Mm(20.5), Mm(29), true, random);

  const bool short_number = random.Chance(0.25);
  Holder h = RandomHolder(random, 1920, 1986, short_number);
  // The holder is at least 16 by calendar year. The latest birth year, 1986, gives 2002 as the
  // lower bound, so the range up to 2004 is never reversed.
  const CalendarDate issued = RandomDate(random, std::max(1985, h.birth.year + 16), 2004);
  const int age = issued.year - h.birth.year;
  // The term follows the difference in years, not the exact birthday. Born 1950 and issued 1990
  // gives 40, so 20年; from 46 on, the 30 in 100 that miss 长期 also get 20年.
  const std::string span = age >= 46 && random.Chance(0.7) ? "长期" : age >= 26 ? "20年" : "10年";

  // Drawn once for the whole card, so that the labels, and the values beside them, stay in
  // straight columns.
  const double label_x = 29 + Wobble(random), value_x = 40 + Wobble(random) + variety.value_column_mm;
  const auto label = [&](const char* text, double x, double baseline) {
    DrawText(s, p.label, text, f.X(x), f.Y(baseline));
  };
  const double pitch = 7 * variety.line_pitch, address_pitch = 5 * variety.address_pitch;
  double y = 11 + Wobble(random);
  label("姓名", label_x, y);
  DrawText(s, p.value, h.name.surname + h.name.given, f.X(value_x), f.Y(y));
  y += pitch;
  label("性别", label_x, y);
  DrawText(s, p.value, h.male ? "男" : "女", f.X(value_x), f.Y(y));
  label("民族", value_x + 12, y);
  DrawText(s, p.value, h.nation, f.X(value_x + 23), f.Y(y));
  y += pitch;
  label("出生", label_x, y);
  DrawBirth(s, p, h.birth, f.X(value_x), f.Y(y));
  y += pitch;
  label("住址", label_x, y);
  // The width runs from the value column to 3 mm before the card's right edge, about 45 mm, and
  // shrinks when the variety moves the column right.
  const std::vector<std::string> lines = WrapLines(p.value, h.residence.address, Mm(card_w - 3 - value_x));
  // At normal pitch the address lines stand near 32, 37 and 42 mm. A fourth would fall at 47,
  // against the validity line at 49, so the rest of a long address is not drawn.
  const int address_lines = std::min<int>(3, static_cast<int>(lines.size()));
  // Collects only the lines drawn, so the truth matches the picture and not the full address.
  std::string printed;
  for (int i = 0; i < address_lines; ++i) {
    DrawText(s, p.value, lines[static_cast<std::size_t>(i)], f.X(value_x), f.Y(y + address_pitch * i));
    printed += lines[static_cast<std::size_t>(i)];
  }
  y = 49 + Wobble(random);
  label("有效期限", label_x, y);
  const bool dotted = random.Chance(0.6);
  const std::string start = dotted ? issued.Dotted()
                                   : std::to_string(issued.year) + "年" + std::to_string(issued.month) + "月" +
                                         std::to_string(issued.day) + "日";
  // The span stands at the right; a long date pushes it further right, and
  // the line is printed smaller when date and span would not fit the card.
  const int date_x = f.X(label_x + 15), span_min_x = f.X(70 + Wobble(random));
  TextStyle validity = p.value;
  // Measures again at each call, so the span's place follows the date as the loop below shrinks
  // the type.
  const auto span_x = [&] { return std::max(span_min_x, date_x + MeasureText(validity, start) + Mm(2.5)); };
  // Each step takes 8% off the size, and eight steps leave about half of it. The loop stops as
  // soon as the span ends 2.5 mm before the card's edge.
  for (int k = 0; k < 8 && span_x() + MeasureText(validity, span) > f.X(card_w - 2.5); ++k)
    validity.pixel_size = validity.pixel_size * 92 / 100;
  DrawText(s, validity, start, date_x, f.Y(y));
  DrawText(s, validity, span, span_x(), f.Y(y));
  y = 56 + Wobble(random) / 2;
  const bool number_label = random.Chance(0.5);
  if (number_label) label("编号", label_x, y);
  // The number at a fixed pitch, in OCR-B or in the value face's digits.
  TextStyle number = p.value;
  // Works on a copy, so the number's own size and face leave the other values' style untouched.
  number.pixel_size = Mm(random.Real(3.6, 4.0));
  if (random.Chance(0.5)) {
    number.face = &fonts.Ocrb();
    number.embolden_64 = random.Int(0, 24);
  }
  // At the widest pitch 18 characters take 18 x 2.5 = 45 mm, so even from 37 mm the number ends
  // near 82 on the 88 mm card.
  DrawPitched(s, number, h.number, f.X(number_label ? 37 : 33 + Wobble(random)), f.Y(y),
              kPixelsPerMm * random.Real(2.35, 2.5));

  AddHeader(doc, 1, "front", "FS533", p);
  AddHolderTruth(doc, h, printed);
  // The truth keeps the ISO date whichever form was printed; validity_form tells which one it was.
  doc.Add("slot5", issued.Iso());
  doc.Add("slot6", span);
  doc.Add("validity_form", dotted ? "dotted" : "hanzi");
  return doc;
}

namespace {

// A newer card in the window of one of the two scanners: the card placed in
// it on its paper, under its faint background pattern. `*ida3` tells which
// scanner's window it is.
CardFrame LayNewerCard(DrawnDocument& doc, RandomSource& random, bool* ida3) {
  *ida3 = random.Chance(0.4);
  // Both windows must hold the card for PlaceCard's clamp: 54 mm is about 638 pixels at 300 dpi,
  // and the lower window is 660 high.
  doc.window = Sheet(*ida3 ? 1035 : 1050, *ida3 ? 780 : 660, RandomLid(random));
  Sheet& s = doc.window;
  const double card_w = 85.6, card_h = 54.0;
  const CardFrame f = PlaceCard(random, s.width(), s.height(), card_w, card_h);
  DrawPaper(s, f.x, f.y, Mm(card_w), Mm(card_h), Mm(3), RandomPaper(random));
  DrawGuilloche(s, f.X(1), f.Y(1), Mm(card_w - 2), Mm(card_h - 2), PatternInk(random), random.Real(0.1, 0.4), random);
  return f;
}

}  // namespace

// Draws the newer front: portrait at the right, fields at the left, number along the bottom.
// Unlike the older front, each row has its own baseline and its own wobble, so an offset in one
// row does not carry into the next.
DrawnDocument DrawKind2Front(FontCatalogue& fonts, RandomSource& random, const PrintVariety& variety) {
  DrawnDocument doc;
  bool ida3 = false;
  const CardFrame f = LayNewerCard(doc, random, &ida3);
  Sheet& s = doc.window;
  CardPrint p = RandomPrint(fonts, random, random.Real(3.3, 3.7), random.Real(2.8, 3.1));
  ApplyVariety(p, variety);
  DrawPortrait(s, f.X(57 + Wobble(random)), f.Y(6.5 + Wobble(random)), Mm(26), Mm(33), false, random);

  // This card carries the 18-character number in every case, hence no short form.
  Holder h = RandomHolder(random, 1930, 2015, false);
  const double label_x = 6 + Wobble(random), value_x = 17.5 + Wobble(random) + variety.value_column_mm;
  const auto label = [&](const char* text, double x, double baseline) {
    DrawText(s, p.label, text, f.X(x), f.Y(baseline));
  };
  // Field lines keep the name's line and move from it by the line pitch.
  const auto line = [&](double baseline) {
    // Pitch 1.0 returns the baseline itself, so no floating-point rounding can shift the plain
    // layout. At 1.1 the line at 18 moves to 11.3 + 6.7 x 1.1 = 18.67.
    return variety.line_pitch == 1.0 ? baseline : 11.3 + (baseline - 11.3) * variety.line_pitch;
  };
  TextStyle name_style = p.value;
  name_style.pixel_size = p.value.pixel_size * 115 / 100;
  // Tracking is already a distance and not a fraction of the size, so it has to grow by the same
  // 15%.
  name_style.tracking = p.value.tracking * 115 / 100;
  double y = 11.3 + Wobble(random);
  label("姓名", label_x, y);
  DrawText(s, name_style, h.name.surname + h.name.given, f.X(value_x), f.Y(y));
  y = line(18) + Wobble(random);
  label("性别", label_x, y);
  DrawText(s, p.value, h.male ? "男" : "女", f.X(value_x), f.Y(y));
  label("民族", 28 + Wobble(random), y);
  DrawText(s, p.value, h.nation, f.X(38.5 + Wobble(random)), f.Y(y));
  y = line(24.6) + Wobble(random);
  label("出生", label_x, y);
  DrawBirth(s, p, h.birth, f.X(value_x), f.Y(y));
  y = line(31.2) + Wobble(random);
  label("住址", label_x, y);
  // Lines end at 53.5 mm, clear of the portrait, which starts at about 57.
  const std::vector<std::string> lines = WrapLines(p.value, h.residence.address, Mm(53.5 - value_x));
  const int address_lines = std::min<int>(3, static_cast<int>(lines.size()));
  std::string printed;
  for (int i = 0; i < address_lines; ++i) {
    DrawText(s, p.value, lines[static_cast<std::size_t>(i)], f.X(value_x),
             f.Y(y + 4.6 * variety.address_pitch * i));
    printed += lines[static_cast<std::size_t>(i)];
  }
  // Placed from the card and not from the address above, so neither the number of address lines
  // nor the pitch moves it.
  y = 48.3 + Wobble(random) / 2;
  label("公民身份号码", label_x, y);
  TextStyle number = p.value;
  number.face = &fonts.Ocrb();
  number.embolden_64 = random.Int(0, 40);
  number.pixel_size = Mm(random.Real(4.1, 4.5));
  // Mm gives whole pixels, so the pitch is converted a hundredfold and divided back. 2.5 mm stays
  // near 29.5 pixels; rounded to 30 it would push the last of 18 characters about 8 pixels too
  // far.
  DrawPitched(s, number, h.number, f.X(31 + Wobble(random)), f.Y(y), Mm(random.Real(2.45, 2.6) * 100) / 100.0);

  AddHeader(doc, 2, "front", ida3 ? "IDA3" : "FS533", p);
  AddHolderTruth(doc, h, printed);
  // The issuing office stands on the back, so the front fills its slot with a single space.
  doc.Add("slot9", " ");
  return doc;
}

// Draws the newer back: emblem, heading and title, then the office and validity rows. No holder is
// drawn; a residence and a birth date are picked only to give a fitting office and term.
DrawnDocument DrawKind2Back(FontCatalogue& fonts, RandomSource& random, const PrintVariety& variety) {
  DrawnDocument doc;
  bool ida3 = false;
  const CardFrame f = LayNewerCard(doc, random, &ida3);
  Sheet& s = doc.window;
  CardPrint p = RandomPrint(fonts, random, random.Real(3.0, 3.2), random.Real(2.8, 3.1));
  ApplyVariety(p, variety);
  DrawEmblem(s, f.X(14 + Wobble(random)), f.Y(14 + Wobble(random)), Mm(8.5));

  // The heading and title are the card's own artwork, printed with the
  // card: the print variety of its values does not reach them.
  TextStyle heading = p.value;
  heading.spread = 0;
  heading.width = 1.0;
  // Takes back what ApplyVariety added to the value's weight. With the variety off nothing was
  // added, so the amount has to be 0 for the heading to keep its weight.
  heading.embolden_64 -= variety.value_weight_64;
  heading.pixel_size = Mm(random.Real(4.0, 4.4));
  heading.tracking = Mm(random.Real(0.8, 1.2));
  DrawText(s, heading, "中华人民共和国", f.X(27 + Wobble(random)), f.Y(11.5 + Wobble(random)));
  TextStyle title = heading;
  title.pixel_size = Mm(random.Real(7.4, 7.8));
  // Chosen afresh by the face's own heaviness, replacing the weight copied from the heading.
  title.embolden_64 = p.value.face->heavy ? random.Int(0, 24) : random.Int(24, 64);
  title.tracking = Mm(random.Real(3.4, 4.0));
  DrawText(s, title, "居民身份证", f.X(25 + Wobble(random)), f.Y(24 + Wobble(random)));

  const Residence r = RandomResidence(random);
  const std::string office = IssuingOffice(r, random);
  const CalendarDate birth = RandomDate(random, 1930, 2015);
  // The latest birth year, 2015, puts the lower bound at 2016, below the upper bound of 2024.
  const CalendarDate issued = RandomDate(random, std::max(2005, birth.year + 1), 2024);
  const int age = issued.year - birth.year;
  // Zero stands for no end date. Born 1990 and issued 2010 gives 20, so ten years and an end in
  // 2020; from 46 on the card reads 长期.
  const int years = age < 16 ? 5 : age < 26 ? 10 : age < 46 ? 20 : 0;
  const std::string end = years == 0 ? "长期" : YearsLater(issued, years).Dotted();
  const double label_x = 13.5 + Wobble(random), value_x = 32.5 + Wobble(random) / 2 + variety.value_column_mm;
  double y = 44 + Wobble(random) / 2;
  DrawText(s, p.label, "签发机关", f.X(label_x), f.Y(y));
  DrawText(s, p.value, office, f.X(value_x), f.Y(y));
  // Only this row moves with the line pitch; the office row at 44 mm is its anchor.
  y = 44 + 6 * variety.line_pitch + Wobble(random) / 2;
  DrawText(s, p.label, "有效期限", f.X(label_x), f.Y(y));
  DrawText(s, p.value, issued.Dotted() + "-" + end, f.X(value_x), f.Y(y));

  AddHeader(doc, 2, "back", ida3 ? "IDA3" : "FS533", p);
  doc.Add("slot5", issued.Iso());
  // Must use the same term as the printed end date; only the form differs, ISO here and dotted on
  // the card.
  doc.Add("slot6", years == 0 ? "长期" : YearsLater(issued, years).Iso());
  doc.Add("slot9", office);
  return doc;
}

}  // namespace mirrit::indep
