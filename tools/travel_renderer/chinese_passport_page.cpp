/*
 * Draws the data page of a made-up Chinese passport holder from a seed and records what a reader
 * should find on it. RenderChinesePassportPage draws the holder's data in a fixed random order,
 * has the code lines built from them, then paints the page while noting the expected text and box
 * of each slot. Skew and half turn come last, on the finished canvas. SaveChinesePassportPage
 * writes the picture and, beside it, the text from FormatPassportPageTruth.
 */
#include "tools/travel_renderer/chinese_passport_page.h"

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "recognition/image/image_file_io.h"
#include "tools/travel_renderer/chinese_names.h"
#include "tools/travel_renderer/render_random.h"
#include "tools/travel_renderer/travel_documents.h"

namespace mirrit::travelrender {
namespace {

using cardrender::Canvas;
using cardrender::PixelBox;
using cardrender::TextStyle;

constexpr int kWidth = 1500, kHeight = 900;
// Grey levels run from 0 for black to 255 for white, so labels are printed fainter than values.
constexpr float kPaper = 228.0f;
constexpr float kLabelInk = 90.0f;
constexpr float kValueInk = 30.0f;
constexpr double kPi = 3.14159265358979323846;
// Columns: the text's left edge, the place of issue, the expiry and sex
// (the sex inside the locator's middle box, half to three quarters across).
constexpr int kTextLeft = 560;
constexpr int kPlaceColumn = 900;
constexpr int kRightColumn = 1000;
constexpr PixelBox kPhoto{90, 469, 160, 609};
// With 44 characters at a pitch of 30 a code line spans 90 to 1410, leaving the same margin of 90
// on the right of the 1500-wide page.
constexpr int kCodeLeft = 90;
constexpr int kCodeBaselines[2] = {786, 850};

std::string Iso(int y, int m, int d) { return std::to_string(y) + "-" + TwoDigits(m) + "-" + TwoDigits(d); }

void DrawPhoto(Canvas& c) {
  c.FillBox(kPhoto, 150.0f);
  const int cx = (kPhoto.left + kPhoto.right) / 2;
  for (int y = kPhoto.top; y <= kPhoto.bottom; ++y)
    for (int x = kPhoto.left; x <= kPhoto.right; ++x) {
      // The head is an ellipse around row 330 and the shoulders one centred on the bottom edge.
      const double hx = (x - cx) / 85.0, hy = (y - 330) / 110.0;
      const double sx = (x - cx) / 170.0, sy = (y - kPhoto.bottom) / 160.0;
      // The shoulder ellipse alone would reach up to row 449; the row limit cuts it flat and
      // leaves a strip of background below the head, which ends at row 440.
      if (hx * hx + hy * hy <= 1.0 || (sx * sx + sy * sy <= 1.0 && y > 470)) c.At(x, y) = 70.0f;
    }
}

}  // namespace

// Weighted digit sum modulo 11, looked up in a table of eleven characters. A 1 followed by sixteen
// zeros sums to 7 and gives '5'; remainder 2 gives 'X'. The input must be digits, as other
// characters are not rejected.
char PersonalNumberCheck(const std::string& first17) {
  static constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  static constexpr char kChecks[] = "10X98765432";
  int sum = 0;
  for (int i = 0; i < 17 && i < static_cast<int>(first17.size()); ++i) sum += (first17[i] - '0') * kWeights[i];
  return kChecks[sum % 11];
}

std::string PrintedDate(int year, int month, int day) {
  static constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  // Months count from 1: year 2020, month 3, day 15 gives "15 MAR 2020".
  return TwoDigits(day) + " " + kMonths[(month - 1) % 12] + " " + std::to_string(year);
}

ChinesePassportPage RenderChinesePassportPage(cardrender::TextDrawer& drawer, std::uint64_t seed,
                                              const PassportPageOptions& options) {
  // The unsigned product wraps, so every seed is allowed. All choices come from this one
  // generator, so adding or moving a draw changes each later value for the same seed.
  std::mt19937_64 random(seed * 0x9E3779B97F4A7C15ull + 2);
  auto below = [&](int n) { return RandomBelow(random, n); };
  ChinesePassportPage page;
  page.seed = seed;
  page.options = options;

  const auto& surnames = Surnames();
  const auto& given = GivenNameCharacters();
  const auto& provinces = Provinces();
  const HanziWithPinyin& surname = surnames[below(static_cast<int>(surnames.size()))];
  const HanziWithPinyin& g1 = given[below(static_cast<int>(given.size()))];
  // Drawn even when the name has one character, so the number of draws stays the same.
  const HanziWithPinyin& g2 = given[below(static_cast<int>(given.size()))];
  const bool two_given = below(2) == 0;
  const std::string given_hanzi = g1.hanzi + (two_given ? g2.hanzi : "");
  const std::string given_latin = g1.pinyin + (two_given ? g2.pinyin : "");
  const bool female = below(2) == 0;
  const HanziWithPinyin& birth_place = provinces[below(static_cast<int>(provinces.size()))];
  const HanziWithPinyin& issue_place = provinces[below(static_cast<int>(provinces.size()))];
  // Days stop at 28, so every date exists in every month and year.
  const int by = 1950 + below(55), bm = 1 + below(12), bd = 1 + below(28);
  const int iy = 2014 + below(11), im = 1 + below(12), id = 2 + below(27);
  // Expiry is the day before the tenth anniversary. The issue day starts at 2, so this never
  // leaves the month: issued 2020-05-02, expires 2030-05-01.
  const int ey = iy + 10, em = im, ed = id - 1;
  std::string number = "E";
  for (int k = 0; k < 8; ++k) number += static_cast<char>('0' + below(10));
  std::string personal = std::to_string(110000 + below(540000)) + std::to_string(by) + TwoDigits(bm) + TwoDigits(bd);
  for (int k = 0; k < 3; ++k) personal += static_cast<char>('0' + below(10));
  // The argument is still the first 17 digits here: six for the region, eight for the birth date
  // and three random ones. The check character makes 18.
  personal += PersonalNumberCheck(personal);
  std::string optional;
  for (int k = 0; k < 13; ++k) optional += static_cast<char>('A' + below(26));

  TravelDocument doc;
  doc.kind = DocKind::kTd3Page;
  doc.doc_type = "P";
  doc.issuer = "CHN";
  doc.nationality = "CHN";
  doc.surname = surname.pinyin;
  doc.given_names = given_latin;
  doc.number = number;
  doc.sex = female ? 'F' : 'M';
  doc.birth = {by, bm, bd};
  doc.expiry = {ey, em, ed};
  // The code line carries these random letters, not the 18-character number printed on the page.
  doc.personal_number = optional;
  // Needs every field above to be set, as the lines are made from them.
  BuildCodeLines(doc);
  page.code_lines = doc.lines;

  Canvas c(kWidth, kHeight, kPaper);
  DrawPhoto(c);
  page.photo = kPhoto;
  // The size shift and the emboldening touch the values only; labels and code lines keep their
  // size.
  TextStyle value{.pixel_size = 30 + options.size_shift,
                  .ascii_size = 30 + options.size_shift,
                  .ink = kValueInk,
                  .embolden_64 = options.embolden_64};
  TextStyle label{.pixel_size = 22, .ascii_size = 22, .ink = kLabelInk};
  auto put = [&](const std::string& text, int x, int baseline, const TextStyle& style) {
    return drawer.Draw(c, text, x, baseline, style).box;
  };
  // A bilingual value "汉字/LATIN": the two parts are two slots.
  auto put_pair = [&](int slot, const HanziWithPinyin& v, int x, int baseline) {
    // Drawn in three pieces, each starting where the last ended, so hanzi and pinyin get boxes of
    // their own; the slash belongs to neither.
    const auto hanzi = drawer.Draw(c, v.hanzi, x, baseline, value);
    const auto slash = drawer.Draw(c, "/", hanzi.end_x, baseline, value);
    const auto latin = drawer.Draw(c, v.pinyin, slash.end_x, baseline, value);
    page.fields.push_back({slot, v.hanzi, hanzi.box});
    page.fields.push_back({slot + 1, v.pinyin, latin.box});
  };

  put("姓/Surname", kTextLeft, 150, label);
  put_pair(0, surname, kTextLeft, 190);
  put("名/Given names", kTextLeft, 228, label);
  put_pair(2, {given_hanzi, given_latin}, kTextLeft, 268);
  put("公民身份号码/Personal No.", kTextLeft, 306, label);
  put("性别/Sex", kRightColumn, 306, label);
  page.fields.push_back({9, personal, put(personal, kTextLeft, 346, value)});
  // The truth holds only the letter, while the box covers the whole printed pair such as 女/F.
  page.fields.push_back({4, female ? "F" : "M", put(female ? "女/F" : "男/M", kRightColumn, 390, value)});
  put("出生日期/Date of birth", kTextLeft, 428, label);
  put("签发地点/Place of issue", kPlaceColumn, 428, label);
  // Dates are printed with month names but expected in ISO form, as for the other date slots.
  page.fields.push_back({5, Iso(by, bm, bd), put(PrintedDate(by, bm, bd), kTextLeft, 468, value)});
  put_pair(10, issue_place, kPlaceColumn, 468);
  put("签发日期/Date of issue", kTextLeft, 506, label);
  put("有效期至/Date of expiry", kRightColumn, 506, label);
  page.fields.push_back({6, Iso(iy, im, id), put(PrintedDate(iy, im, id), kTextLeft, 546, value)});
  page.fields.push_back({12, Iso(ey, em, ed), put(PrintedDate(ey, em, ed), kRightColumn, 546, value)});
  put("出生地点/Place of birth", kTextLeft, 584, label);
  put_pair(7, birth_place, kTextLeft, 624);

  const TextStyle code{.pixel_size = 44, .ascii_size = 44, .ink = kValueInk, .ascii_pitch = 30};
  const PixelBox line1 = put(doc.lines[0], kCodeLeft, kCodeBaselines[0], code);
  const PixelBox line2 = put(doc.lines[1], kCodeLeft, kCodeBaselines[1], code);
  // The number and the country code are not printed elsewhere on the page, so their boxes are
  // whole code lines.
  page.fields.push_back({13, number, line2});
  page.fields.push_back({14, "CHN", line1});
  page.fields.push_back({15, doc.lines[0], line1});
  page.fields.push_back({16, doc.lines[1], line2});

  // The boxes were recorded before this, so they stay in the coordinates of the upright page; the
  // truth text gives the skew and the half turn along with them.
  if (options.skew_degrees != 0)
    c = cardrender::PlacedTurned(c, c.width(), c.height(), 0, 0, options.skew_degrees * kPi / 180.0);
  if (options.upside_down) c = cardrender::HalfTurned(c);
  c.Clamp(0.0f, 255.0f);
  page.image = cardrender::ToEngineImage(c);
  return page;
}

std::string FormatPassportPageTruth(const ChinesePassportPage& page) {
  std::ostringstream s;
  s << "kind=chinese_passport_page\nseed=" << page.seed << "\nwidth=" << page.image.width
    << "\nheight=" << page.image.height << "\nskew=" << page.options.skew_degrees
    << "\nupside_down=" << (page.options.upside_down ? 1 : 0) << "\nsize_shift=" << page.options.size_shift
    << "\nembolden_64=" << page.options.embolden_64 << "\nphoto=" << page.photo.left << "," << page.photo.top << ","
    << page.photo.right << "," << page.photo.bottom << "\n";
  for (std::size_t i = 0; i < page.code_lines.size(); ++i) s << "line" << i + 1 << "=" << page.code_lines[i] << "\n";
  // Each field becomes two lines, such as slot4=F and box4=left,top,right,bottom.
  for (const PassportPageField& f : page.fields)
    s << "slot" << f.slot << "=" << f.expected << "\nbox" << f.slot << "=" << f.box.left << "," << f.box.top << ","
      << f.box.right << "," << f.box.bottom << "\n";
  return s.str();
}

int SaveChinesePassportPage(const ChinesePassportPage& page, const std::string& path) {
  const cardrender::EngineImage& image = page.image;
  const int rc = SaveImageFile(path.c_str(), image.pixels.data(), image.width, image.height, image.depth);
  // A failed picture save passes on its code and writes no truth file; -1 means the truth file
  // failed after the picture was saved.
  if (rc != 0) return rc;
  std::ofstream out(path + ".truth", std::ios::trunc);
  out << FormatPassportPageTruth(page);
  return out.good() ? 0 : -1;
}

}  // namespace mirrit::travelrender
