/*
 * Draws passport data pages and the strip of their code lines, and records with each drawing the
 * values that went into it. The two page functions take the same path: paper, pattern and
 * portrait, a print style, a holder with dates, then Field for each labelled value and
 * DrawCodeLines at the foot. One RandomSource runs through it all, so a draw added, dropped or
 * moved changes what the same seed gives afterwards. The PrintVariety arrives already drawn and
 * strays the labelled fields, not the code lines. Each code line is built once, then both drawn
 * and recorded, so picture and truth agree.
 */
#include "tools/independent_renderer/passport_pages.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "tools/independent_renderer/card_artwork.h"
#include "tools/independent_renderer/holder_data.h"
#include "tools/independent_renderer/machine_zone.h"

namespace mirrit::indep {
namespace {

const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// "02 MAR 1985", as data pages print dates.
std::string PageDate(const CalendarDate& d) {
  char b[24];
  // The month must be 1 to 12, since it indexes kMonths from zero: March, 3, takes entry 2.
  std::snprintf(b, sizeof b, "%02d %s %04d", d.day, kMonths[d.month - 1], d.year);
  return b;
}

// A document number with letters anywhere, 8 or 9 characters.
std::string RandomDocumentNumber(RandomSource& random) {
  // Four in five numbers fill the nine places a TD3 code line keeps for them; the rest are one
  // character short.
  const int length = random.Chance(0.8) ? 9 : 8;
  std::string n;
  for (int i = 0; i < length; ++i)
    n += random.Chance(0.35) ? static_cast<char>('A' + random.Int(0, 25)) : static_cast<char>('0' + random.Int(0, 9));
  return n;
}

// The day before `d`.
CalendarDate DayBefore(CalendarDate d) {
  // Inside a month only the day changes; the steps below run just for the first of a month.
  if (--d.day >= 1) return d;
  // From 1 January the month falls to 0 and wraps, so 1 January 2020 becomes 31 December 2019.
  if (--d.month < 1) {
    d.month = 12;
    --d.year;
  }
  // Asks for the 31st of the new month and relies on YearsLater, given 0 years, to bring it back
  // to that month's last day: 1 March 2020 becomes 29 February 2020.
  d.day = YearsLater(CalendarDate{d.year, d.month, 31}, 0).day;
  return d;
}

// The holder's dates: births from 1915 on (some before 1930), documents
// of five or ten years, some of them expired. A Chinese passport runs ten
// years, five for a holder under 16 on the day of issue, and ends the day
// before the anniversary of its issue; other states' documents run five
// or ten years at random.
void RandomDocumentDates(RandomSource& random, CalendarDate* birth, CalendarDate* issue, CalendarDate* expiry,
                         bool chinese = false) {
  *birth = RandomDate(random, random.Chance(0.15) ? 1915 : 1930, 2015);
  *issue = RandomDate(random, std::max(2006, birth->year + 1), 2025);
  // Drawn for every document, so that a seed draws the same values after.
  const int drawn_years = random.Chance(0.5) ? 10 : 5;
  if (chinese) {
    // The test is made on the day of issue. A holder born 10 May 2005 with an issue on 9 May 2021
    // is still 15 and gets five years, to 8 May 2026; issued a day later it runs ten, to 9 May
    // 2031.
    const bool child = IsBefore(*issue, YearsLater(*birth, 16));
    *expiry = DayBefore(YearsLater(*issue, child ? 5 : 10));
    return;
  }
  *expiry = YearsLater(*issue, drawn_years);
  // Only the day is stepped back, so month and year stay put: an expiry on 2 June becomes 1 June,
  // and one on 1 June is kept.
  if (expiry->day > 1) expiry->day -= 1;
}

// OCR-B sized by its capital height.
TextStyle CodeStyle(FontCatalogue& fonts, RandomSource& random) {
  TextStyle s;
  s.face = &fonts.Ocrb();
  // The fallback is the same face, so no glyph of another face gets into the code lines.
  s.fallback = &fonts.Ocrb();
  // A trial size, used only to measure the capitals before the real size is worked out below.
  s.pixel_size = 40;
  const int target = Mm(random.Real(2.3, 2.8));
  // Scales the trial size by wanted over measured height: capitals 30 pixels high at size 40 and a
  // target of 33 give 44. Multiplying before dividing keeps whole-number rounding small, and the
  // floor of 1 avoids a division by zero when nothing is measured.
  s.pixel_size = s.pixel_size * target / std::max(1, InkHeight(s, false));
  s.embolden_64 = random.Int(-6, 40);
  const float v = static_cast<float>(random.Real(5, 50));
  s.ink = {v, v, v};
  return s;
}

// Two code lines at 10 characters per inch; `top_baseline` in pixels.
void DrawCodeLines(Sheet& s, const TextStyle& style, const std::string& line1, const std::string& line2, int x,
                   int top_baseline, int line_pitch, RandomSource& random) {
  // Ten characters per inch is 2.54 mm each, about 30 pixels at 300 dpi, so 44 characters take
  // some 1320 of the window's 1500. Both lines share the one strayed pitch, which keeps their
  // columns in step.
  const double pitch = kPixelsPerMm * 2.54 * random.Real(0.985, 1.015);
  DrawPitched(s, style, line1, x, top_baseline, pitch);
  // The lower line starts up to 3 pixels left or right of the upper one.
  DrawPitched(s, style, line2, x + static_cast<int>(random.Real(-3, 3)), top_baseline + line_pitch, pitch);
}

// The three text styles of one page. latin_value starts as a copy of value, so a later change to
// one doesn't reach the other.
struct PagePrint {
  TextStyle label;
  TextStyle value;
  TextStyle latin_value;
};

PagePrint RandomPagePrint(FontCatalogue& fonts, RandomSource& random) {
  PagePrint p;
  p.label.face = &fonts.PickLabelFace(random);
  p.label.fallback = &fonts.Fallback();
  p.label.pixel_size = Mm(random.Real(2.1, 2.5));
  p.label.embolden_64 = random.Int(-8, 8);
  const float g = static_cast<float>(random.Real(60, 140));
  // Labels are a mid grey with a touch of blue, lighter than the near-black values (60 to 140
  // against 5 to 40).
  p.label.ink = {g, g, g + 10};
  p.value.face = &fonts.PickValueFace(random);
  p.value.fallback = &fonts.Fallback();
  p.value.pixel_size = Mm(random.Real(3.0, 3.5));
  // A face that is already heavy gets little extra weight, so its strokes don't close up.
  p.value.embolden_64 = p.value.face->heavy ? random.Int(0, 16) : random.Int(8, 48);
  const float v = static_cast<float>(random.Real(5, 40));
  p.value.ink = {v, v, v};
  // Copied once size, weight and ink are settled, so Latin values differ from the others at most
  // in their face.
  p.latin_value = p.value;
  if (random.Chance(0.5)) p.latin_value.face = &fonts.Latin();
  return p;
}

// The print strayed as the document's variety says (nothing when it is
// off): the values, hanzi and Latin alike, spread, weighted, condensed or
// widened and spaced; the labels spread and weighted.
void ApplyVariety(PagePrint& p, const PrintVariety& v) {
  // Needs the styles complete, and must run once per print: the weights are added to what is
  // there, so a second call would add them again.
  if (!v.on) return;
  for (TextStyle* value : {&p.value, &p.latin_value}) {
    value->spread = v.value_spread;
    value->embolden_64 += v.value_weight_64;
    value->width = v.value_width;
    // Tracking comes in ems and is turned into pixels by the style's own size: 0.12 em at 38
    // pixels opens each gap by about 4.6 pixels.
    value->tracking = v.value_tracking * value->pixel_size;
  }
  p.label.spread = v.label_spread;
  p.label.embolden_64 += v.label_weight_64;
}

// Where a page lies in the window, jittered by up to 1.5 mm, and where its
// values stand against their labels: the labels are preprinted, the values
// printed later over them, a little off in either direction, and the rows
// closer or further apart from the first.
struct PageFrame {
  // The page's origin in window pixels, while the other members are in millimetres; X and Y join
  // the two.
  int x = 0;
  int y = 0;
  double value_dx = 0;    // mm the values stand right of their labels
  double value_drop = 4.6;  // mm from a label's baseline to its value's
  double row_scale = 1.0;   // of the distance of a row from the first
  double first_row = 5.5;
  int X(double mm) const { return x + Mm(mm); }
  int Y(double mm) const { return y + Mm(mm); }
  // The first row stays where it is and the others move in proportion: at a scale of 0.9 the row
  // at 14.5 mm goes to 5.5 + 9 * 0.9 = 13.6 mm.
  double Row(double mm) const { return first_row + (mm - first_row) * row_scale; }
};

PageFrame PlacePage(RandomSource& random, const PrintVariety& v) {
  // Braces evaluate left to right, so x is drawn before y. Both are drawn before the variety is
  // looked at, and the page lies in the same place with or without it.
  PageFrame f{Mm(random.Real(-1.5, 1.5)), Mm(random.Real(-1.5, 1.5))};
  if (!v.on) return f;
  // Half the cards' column shift, so -3.0 to 1.5 mm becomes -1.5 to 0.75 mm here.
  f.value_dx = v.value_column_mm / 2;
  // A positive rise lifts the values towards their labels: 1.0 mm leaves a drop of 3.6 mm.
  f.value_drop -= v.value_rise_mm;
  f.row_scale = v.line_pitch;
  return f;
}

// Prints one label with its value below it. The row scale moves the pair as a whole, as the drop
// is added after scaling. `x` and `y` are millimetres on the page and place the label's baseline.
void Field(Sheet& s, const PagePrint& p, const PageFrame& f, const std::string& label, const std::string& value,
           double x, double y, bool latin) {
  const double row = f.Row(y);
  DrawText(s, p.label, label, f.X(x), f.Y(row));
  DrawText(s, latin ? p.latin_value : p.value, value, f.X(x + f.value_dx), f.Y(row + f.value_drop));
}

}  // namespace

DrawnDocument DrawChinesePage(FontCatalogue& fonts, RandomSource& random, const PrintVariety& variety) {
  DrawnDocument doc;
  doc.window = Sheet(1500, 900, RandomLid(random));
  Sheet& s = doc.window;
  const PageFrame f = PlacePage(random, variety);
  // The paper overhangs the window, which is about 127 x 76 mm: it runs from -3 to 130 mm across
  // and -14 to 80 mm down, so the 1.5 mm jitter never uncovers an edge.
  DrawPaper(s, f.x - Mm(3), f.y - Mm(14), Mm(133), Mm(94), 0, RandomPaper(random));
  DrawGuilloche(s, 0, 0, s.width(), s.height(), Rgb{200, 215, 235}, random.Real(0.1, 0.35), random);
  DrawPortrait(s, f.X(6), f.Y(8), Mm(32), Mm(42), false, random);
  PagePrint p = RandomPagePrint(fonts, random);
  ApplyVariety(p, variety);

  const ChineseName name = RandomChineseName(random);
  const bool male = random.Chance(0.5);
  CalendarDate birth, issue, expiry;
  RandomDocumentDates(random, &birth, &issue, &expiry, true);
  const ProvinceName& born = random.Pick(Provinces());
  const ProvinceName& issued_at = random.Pick(Provinces());
  // Only the region code is used, for the personal number; the places printed on the page are
  // drawn separately.
  const Residence residence = RandomResidence(random);
  const std::string personal = ResidentNumber(residence.region_code, birth, male, random);
  std::string number = (random.Chance(0.5) ? "E" : "G");
  for (int i = 0; i < 8; ++i) number += static_cast<char>('0' + random.Int(0, 9));
  // The second character turns into a letter A to F in three numbers out of ten; the length stays
  // 9.
  if (random.Chance(0.3)) number[1] = static_cast<char>('A' + random.Int(0, 5));

  // The first column clears the portrait, which ends at 38 mm: the furthest left a value can start
  // is 44 - 0.5 - 1.5 = 42 mm.
  const double c1 = 44 + random.Real(-0.5, 0.5), c2 = 70 + random.Real(-0.5, 0.5), c3 = 96 + random.Real(-0.5, 0.5);
  Field(s, p, f, "姓/Surname", name.surname + "/" + name.surname_latin, c1, 5.5, false);
  Field(s, p, f, "名/Given names", name.given + "/" + name.given_latin, c1, 14.5, false);
  Field(s, p, f, "国籍/Nationality", "中国/CHINESE", c3 - 4, 5.5, false);
  Field(s, p, f, "性别/Sex", male ? "男/M" : "女/F", c1, 23.5, false);
  Field(s, p, f, "个人身份号码/Personal No.", personal, c2 - 6, 23.5, true);
  Field(s, p, f, "出生日期/Date of birth", PageDate(birth), c1, 32.5, true);
  Field(s, p, f, "签发地点/Place of issue", issued_at.han + "/" + issued_at.latin, c3 - 8, 32.5, false);
  Field(s, p, f, "签发日期/Date of issue", PageDate(issue), c1, 41.5, true);
  Field(s, p, f, "有效期至/Date of expiry", PageDate(expiry), c3 - 8, 41.5, true);
  Field(s, p, f, "出生地点/Place of birth", born.han + "/" + born.latin, c1, 50.5, false);

  MachineZoneData z;
  z.type = random.Chance(0.5) ? "PO" : "P<";
  z.issuer = "CHN";
  z.surname = name.surname_latin;
  z.given = name.given_latin;
  z.number = number;
  z.nationality = "CHN";
  z.birth = birth;
  z.sex = male ? 'M' : 'F';
  z.expiry = expiry;
  for (int i = 0; i < 13; ++i) z.optional += random.Chance(0.2) ? '<' : static_cast<char>('A' + random.Int(0, 25));
  const std::string line1 = CodeLine1(z), line2 = CodeLine2(z);
  // The upper baseline is fixed at 66 mm and doesn't pass through Row. Even at the widest row
  // scale, 1.08, the last value sits at about 59.7 mm, above the code lines.
  DrawCodeLines(s, CodeStyle(fonts, random), line1, line2, f.X(random.Real(6, 8)), f.Y(66), Mm(random.Real(4.3, 5.2)),
                random);

  doc.Add("kind", "chinese_passport_page");
  doc.Add("variant", "independent");
  doc.Add("width", std::to_string(s.width()));
  doc.Add("height", std::to_string(s.height()));
  doc.Add("print", p.value.face->name + "/" + p.label.face->name);
  doc.Add("line1", line1);
  doc.Add("line2", line2);
  // The truth holds plain values, not the printed form: dates as Iso gives them, sex as a bare
  // letter, hanzi and Latin in separate slots. The number in slot 13 has no labelled field on the
  // page and reaches it through the code lines.
  const std::pair<int, std::string> slots[] = {{0, name.surname},
                                               {1, name.surname_latin},
                                               {2, name.given},
                                               {3, name.given_latin},
                                               {4, male ? "M" : "F"},
                                               {5, birth.Iso()},
                                               {6, issue.Iso()},
                                               {7, born.han},
                                               {8, born.latin},
                                               {9, personal},
                                               {10, issued_at.han},
                                               {11, issued_at.latin},
                                               {12, expiry.Iso()},
                                               {13, number},
                                               {14, "CHN"},
                                               {15, line1},
                                               {16, line2}};
  for (const auto& [slot, text] : slots) doc.Add("slot" + std::to_string(slot), text);
  return doc;
}

DrawnDocument DrawForeignPage(FontCatalogue& fonts, RandomSource& random, const PrintVariety& variety) {
  DrawnDocument doc;
  doc.window = Sheet(1500, 900, RandomLid(random));
  Sheet& s = doc.window;
  const PageFrame f = PlacePage(random, variety);
  DrawPaper(s, f.x - Mm(3), f.y - Mm(14), Mm(133), Mm(94), 0, RandomPaper(random));
  DrawGuilloche(s, 0, 0, s.width(), s.height(), Rgb{225, 205, 215}, random.Real(0.1, 0.35), random);
  DrawPortrait(s, f.X(6), f.Y(8), Mm(32), Mm(42), false, random);
  PagePrint p = RandomPagePrint(fonts, random);
  // Every value here is Latin, so both styles are made the same before the variety is applied; the
  // face recorded under "print" is then the one the values were drawn in.
  p.value = p.latin_value;
  p.label.face = &fonts.Latin();
  ApplyVariety(p, variety);

  const ForeignHolder h = RandomForeignHolder(random);
  const bool male = random.Chance(0.5);
  CalendarDate birth, issue, expiry;
  RandomDocumentDates(random, &birth, &issue, &expiry);
  const std::string number = RandomDocumentNumber(random);
  // A state code takes three places in the code line, so the one-letter D is filled up with "<";
  // the printed field says DEUTSCH instead.
  const std::string state = h.state == "D" ? "D<<" : h.state;
  const double c1 = 44 + random.Real(-0.5, 0.5), c2 = 92 + random.Real(-0.5, 0.5);
  // Replaces the size RandomPagePrint chose; the label's spread and weight from ApplyVariety don't
  // depend on it and stay.
  p.label.pixel_size = Mm(random.Real(1.9, 2.1));
  Field(s, p, f, "Surname / Nom", h.surname, c1, 5.5, true);
  Field(s, p, f, "Given names / Prénoms", h.given, c1, 14.5, true);
  Field(s, p, f, "Nationality / Nationalité", h.state == "D" ? "DEUTSCH" : h.state, c1, 23.5, true);
  Field(s, p, f, "Date of birth / Date de naissance", PageDate(birth), c1, 32.5, true);
  Field(s, p, f, "Sex / Sexe", male ? "M" : "F", c2, 32.5, true);
  Field(s, p, f, "Place of birth / Lieu de naissance", h.place_of_birth, c1, 41.5, true);
  Field(s, p, f, "Date of issue / Date de délivrance", PageDate(issue), c1, 50.5, true);
  Field(s, p, f, "Date of expiry / Date d'expir.", PageDate(expiry), c2, 50.5, true);

  MachineZoneData z;
  z.issuer = state;
  z.surname = h.surname;
  z.given = h.given;
  z.number = number;
  z.nationality = state;
  z.birth = birth;
  z.sex = male ? 'M' : 'F';
  z.expiry = expiry;
  if (random.Chance(0.3))
    for (int i = 0; i < random.Int(6, 14); ++i) z.optional += static_cast<char>('0' + random.Int(0, 9));
  const std::string line1 = CodeLine1(z), line2 = CodeLine2(z);
  DrawCodeLines(s, CodeStyle(fonts, random), line1, line2, f.X(random.Real(6, 8)), f.Y(66), Mm(random.Real(4.3, 5.2)),
                random);

  doc.Add("kind", "td3");
  doc.Add("variant", "independent");
  doc.Add("width", std::to_string(s.width()));
  doc.Add("height", std::to_string(s.height()));
  doc.Add("print", p.value.face->name);
  doc.Add("line1", line1);
  doc.Add("line2", line2);
  doc.Add("number", number);
  doc.Add("surname", h.surname);
  doc.Add("given_names", h.given);
  doc.Add("birth", birth.Iso());
  doc.Add("expiry", expiry.Iso());
  return doc;
}

// Draws the code lines alone, placed from the window's lower edge upwards. With no labelled fields
// to stray, it takes no PrintVariety.
DrawnDocument DrawCodeStrip(FontCatalogue& fonts, RandomSource& random) {
  DrawnDocument doc;
  doc.window = Sheet(1500, 270, RandomLid(random));
  Sheet& s = doc.window;
  // The foot of the page: the lower code line's baseline 2.5 to 7 mm above
  // the window's lower edge; the page's own edge below it in the window now
  // and then, else beyond the window.
  const double foot_mm = random.Real(2.5, 7.0);
  // A foot of 5 mm is 59 pixels, which puts the lower baseline at 270 - 59 = 211.
  const int baseline2 = s.height() - Mm(foot_mm);
  // With that baseline, an edge 3 mm below it falls at about 246 and leaves some 24 rows of lid in
  // view. The cap stops the edge at 1 mm beyond the window.
  const int page_bottom =
      random.Chance(0.3) ? std::min(s.height() + Mm(1), baseline2 + Mm(random.Real(2.0, 4.0))) : s.height() + Mm(1);
  // The paper starts 60 mm above the window, and the same 60 mm in its height puts its lower edge
  // exactly at page_bottom.
  DrawPaper(s, -Mm(5), -Mm(60), s.width() + Mm(10), page_bottom + Mm(60), 0, RandomPaper(random));
  // Stops at the paper's edge, so no pattern is drawn on the lid below it.
  DrawGuilloche(s, 0, 0, s.width(), std::min(page_bottom, s.height()), Rgb{215, 215, 230}, random.Real(0.05, 0.25),
                random);
  const bool chinese = random.Chance(0.3);
  MachineZoneData z;
  CalendarDate birth, issue, expiry;
  RandomDocumentDates(random, &birth, &issue, &expiry);
  if (chinese) {
    const ChineseName n = RandomChineseName(random);
    z.type = "PO";
    z.issuer = z.nationality = "CHN";
    z.surname = n.surname_latin;
    z.given = n.given_latin;
    z.number = std::string(random.Chance(0.5) ? "E" : "G") + std::to_string(random.Int(10000000, 99999999));
  } else {
    const ForeignHolder h = RandomForeignHolder(random);
    z.issuer = z.nationality = h.state == "D" ? "D<<" : h.state;
    z.surname = h.surname;
    z.given = h.given;
    z.number = RandomDocumentNumber(random);
  }
  z.birth = birth;
  z.expiry = expiry;
  // Half M, 47.5 percent F, and 2.5 percent the unspecified "<".
  z.sex = random.Chance(0.5) ? 'M' : random.Chance(0.95) ? 'F' : '<';
  const std::string line1 = CodeLine1(z), line2 = CodeLine2(z);
  const int pitch = Mm(random.Real(4.3, 5.2));
  // DrawCodeLines takes the upper baseline and adds the pitch, so the lower line lands on
  // baseline2. Both uses need the same pitch, hence the variable.
  DrawCodeLines(s, CodeStyle(fonts, random), line1, line2, Mm(random.Real(6, 9)), baseline2 - pitch, pitch, random);
  // Turning 1.5 degrees about the centre moves the ends of a 1500-pixel row by about 20 pixels,
  // less than the 30 pixels of the smallest foot, so the lower line stays in the window.
  doc.max_skew = 1.5;
  doc.Add("kind", "strip");
  doc.Add("variant", "independent");
  char foot[16];
  std::snprintf(foot, sizeof foot, "%.1f", foot_mm);
  doc.Add("foot_mm", foot);
  doc.Add("width", std::to_string(s.width()));
  doc.Add("height", std::to_string(s.height()));
  doc.Add("line1", line1);
  doc.Add("line2", line2);
  doc.Add("number", z.number);
  doc.Add("surname", z.surname);
  doc.Add("given_names", z.given);
  doc.Add("birth", birth.Iso());
  doc.Add("expiry", expiry.Iso());
  return doc;
}

}  // namespace mirrit::indep
