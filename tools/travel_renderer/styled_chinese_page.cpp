/*
 * Makes a passport data page in two seeded stages: a style is drawn from the held-out or the
 * tuning part of the style space, then a holder's page is rendered in it. Rendering draws the
 * holder's data, builds the code lines from it, prints the rows from top to bottom while noting
 * the box and true text of the reported values, and last applies skew, half turn, blur and noise.
 * One random stream runs through the rendering, so the order of its draws decides what a seed
 * gives. Saving takes the page with the style that rendered it.
 */
#include "tools/travel_renderer/styled_chinese_page.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "recognition/image/image_file_io.h"
#include "tools/fonts/font_face.h"
#include "tools/travel_renderer/chinese_names.h"
#include "tools/travel_renderer/render_random.h"
#include "tools/travel_renderer/wavy_lines.h"
#include "tools/travel_renderer/travel_documents.h"

namespace mirrit::travelrender {
namespace {

using cardrender::Canvas;
using cardrender::PixelBox;
using cardrender::TextStyle;

constexpr int kWidth = 1500, kHeight = 900;
constexpr double kPi = 3.14159265358979323846;
// Columns per code character. A line of 44 takes 1320 of the 1500 columns, so one starting at 70 +
// 30 + 29 = 129, the furthest right a random style puts it, still ends by column 1449.
constexpr int kCodePitch = 30;

// The held-out part of the space.
constexpr float kHeldOutPaperLow = 236.0f, kHeldOutPaperHigh = 246.0f;
// Tuning weights stop at 26 and held-out ones start at 30. If the ranges met, tuning pages could
// show held-out print; the tuning papers, 170-234 and 248-255, leave out 236-246 for the same
// reason.
constexpr int kHeldOutBoldLow = 30, kHeldOutBoldHigh = 44;
constexpr int kTuningBoldLow = -16, kTuningBoldHigh = 26;
constexpr const char* kHeldOutFace = "droid";
// The style picker chooses among these with a literal 4, so a change in their number has to be
// made there too.
constexpr const char* kTuningFaces[] = {"zenhei", "microhei", "noto-regular", "noto-bold"};

std::string Iso(int y, int m, int d) { return std::to_string(y) + "-" + TwoDigits(m) + "-" + TwoDigits(d); }

// Fine wavy lines across the page.
void DrawPattern(Canvas& c, float depth, std::mt19937_64& rng) {
  DrawWavyLines(c, depth, {90, 240, 4, 16, 8, 16}, rng);
}

// Fills the box with a grey 60 below the paper but at most 170 (paper 228 gives 168, paper 250
// gives 170), then darkens a head, an ellipse centred two fifths down, and shoulders, a wider
// ellipse centred on the bottom edge.
void DrawPhoto(Canvas& c, const PixelBox& box, float paper) {
  c.FillBox(box, std::min(paper - 60.0f, 170.0f));
  const int cx = (box.left + box.right) / 2, cy = box.top + (box.bottom - box.top) * 2 / 5;
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x) {
      const double hx = (x - cx) / 85.0, hy = (y - cy) / 110.0;
      const double sx = (x - cx) / 170.0, sy = (y - box.bottom) / 160.0;
      if (hx * hx + hy * hy <= 1.0 || (sx * sx + sy * sy <= 1.0 && y > cy + 100)) c.At(x, y) = 70.0f;
    }
}

struct PrintedDay {
  int y, m, d;
};

}  // namespace

// The style has its own stream, so the same set and seed repeat it. The sets make different draws
// before the common part, so one seed need not give both the same layout. A draw added in the
// middle changes what existing seeds give after it.
ChinesePageStyle RandomChinesePageStyle(StyleSet set, std::uint64_t seed) {
  std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ull + 0xC4u);
  ChinesePageStyle s;
  if (set == StyleSet::kHeldOut) {
    s.hanzi_face = fonts::CjkFaceIndex(kHeldOutFace);
    s.paper = static_cast<float>(Uniform(rng, kHeldOutPaperLow, kHeldOutPaperHigh));
    s.embolden_64 = Between(rng, kHeldOutBoldLow, kHeldOutBoldHigh);
  } else {
    s.hanzi_face = fonts::CjkFaceIndex(kTuningFaces[RandomBelow(rng, 4)]);
    s.paper = Chance(rng, 35) ? static_cast<float>(Uniform(rng, 248, 255)) : static_cast<float>(Uniform(rng, 170, 234));
    s.embolden_64 = Between(rng, kTuningBoldLow, kTuningBoldHigh);
  }
  s.pattern = Chance(rng, 50);
  s.pattern_depth = static_cast<float>(Uniform(rng, 10, 35));
  s.value_size = Between(rng, 27, 33);
  s.label_size = Between(rng, 20, 25);
  s.value_ink = static_cast<float>(Uniform(rng, 10, 50));
  s.label_ink = static_cast<float>(Uniform(rng, 40, 140));
  // Keeps labels at least 60 darker than the paper. It matters only on paper below 200: at 170 the
  // label ink is held to 110.
  s.label_ink = std::min(s.label_ink, s.paper - 60.0f);
  s.personal_number = Chance(rng, 50);
  s.label_gap = s.value_size + Between(rng, 5, 10);
  // The least pitch that keeps a value clear of the next label. It reaches at most 43 + 25 + 8 =
  // 76, so the range up to 78 below stays valid.
  const int least_pitch = s.label_gap + s.label_size + 8;
  // The personal number adds an eighth row, so those pages take the tighter pitch. Both layouts
  // end up about as tall: 7 steps of 78 are 546 rows, 6 steps of 92 are 552.
  s.row_pitch = s.personal_number ? Between(rng, least_pitch, 78) : Between(rng, std::max(least_pitch, 78), 92);
  s.text_left = Between(rng, 520, 580);
  s.column2 = Between(rng, 380, 440);
  s.column3 = Between(rng, 200, 240);
  s.ocrb_size = Between(rng, 40, 46);
  s.shift_x = Between(rng, -30, 30);
  s.shift_y = Between(rng, -20, 20);
  const int blur = RandomBelow(rng, 100);
  // Number of blur passes: none for 55 in 100 styles, one for 35, two for 10.
  s.blur = blur < 55 ? 0 : blur < 90 ? 1 : 2;
  s.noise = Chance(rng, 40) ? 0 : Between(rng, 3, 12);
  s.jpeg = Chance(rng, 25);
  // Colour is drawn only for pages that are not JPEG, so a random style does not ask for both.
  s.colour = !s.jpeg && Chance(rng, 25);
  if (Chance(rng, 50)) s.skew_degrees = Uniform(rng, 0.3, 3.0) * (Chance(rng, 50) ? 1 : -1);
  s.upside_down = Chance(rng, 20);
  return s;
}

// Holder data comes from the page's own stream and is drawn before anything that depends on the
// style, so the same seed shows the same holder in any drawable style. Boxes are noted as the text
// is printed, before skew and half turn, and stay in upright page coordinates.
ChinesePassportPage RenderStyledChinesePage(cardrender::TextDrawer& drawer, std::uint64_t seed,
                                            const ChinesePageStyle& style) {
  ChinesePassportPage page;
  page.seed = seed;
  if (style.hanzi_face < 0 || !drawer.HasHanziFace(style.hanzi_face)) return page;
  std::mt19937_64 random(seed * 0xD1B54A32D192ED03ull + 7);
  auto below = [&](int n) { return RandomBelow(random, n); };
  auto pick = [&](const std::vector<HanziWithPinyin>& list) -> const HanziWithPinyin& {
    return list[static_cast<std::size_t>(below(static_cast<int>(list.size())))];
  };

  const HanziWithPinyin surname = pick(SurnameList());
  // A copy, since a second entry may be joined to it: two in three holders get a two-part given
  // name, its pinyin run together without a space.
  HanziWithPinyin given = pick(GivenNameList());
  if (below(3) != 0) {
    const HanziWithPinyin& second = pick(GivenNameList());
    given = {given.hanzi + second.hanzi, given.pinyin + second.pinyin};
  }
  const bool female = below(2) == 0;
  const HanziWithPinyin& birth_place = pick(Provinces());
  const HanziWithPinyin& issue_place = pick(Provinces());
  // Values in braces are evaluated from left to right, which fixes the order of the draws. Days
  // stop at 28 so that the date exists in any month.
  const PrintedDay birth{(below(8) == 0 ? 1920 : 1940) + below(80), 1 + below(12), 1 + below(28)};
  const int birth_year = std::min(birth.y, 2020);
  // At least a year after birth, and from 2008 on. The day starts at 2 because the expiry is
  // printed one day earlier and must not become day 0.
  const PrintedDay issue{std::max(2008, birth_year + 1) + below(17), 1 + below(12), 2 + below(27)};
  // Five years for a holder under 16 on the day of issue, ten otherwise.
  const bool before_birthday = issue.m < birth.m || (issue.m == birth.m && issue.d < birth.d);
  // Born 2000-06-15 and issued 2016-06-14, the years differ by 16 but the birthday is still to
  // come: a child's page, valid for five years to 2021-06-13. Issued a day later it would run for
  // ten.
  const bool child = issue.y - birth_year < 16 || (issue.y - birth_year == 16 && before_birthday);
  const int span = child ? 5 : 10;
  const PrintedDay expiry{issue.y + span, issue.m, issue.d - 1};
  std::string number(1, below(2) == 0 ? 'E' : 'G');
  // One number in four has a second letter, A to F; digits then fill it up to nine characters
  // either way.
  if (below(4) == 0) number += static_cast<char>('A' + below(6));
  number += RandomDigits(random, 9 - static_cast<int>(number.size()));
  std::string personal =
      std::to_string(110000 + below(540000)) + std::to_string(birth_year) + TwoDigits(birth.m) + TwoDigits(birth.d);
  // Six digits of area, eight of birth date and these three make 17. The check character is worked
  // out over them, so it has to be added last.
  personal += RandomDigits(random, 3);
  personal += PersonalNumberCheck(personal);
  const bool new_authority = issue.y >= 2019;

  TravelDocument doc;
  doc.kind = DocKind::kTd3Page;
  doc.doc_type = "P";
  doc.issuer = "CHN";
  doc.nationality = "CHN";
  doc.surname = surname.pinyin;
  doc.given_names = given.pinyin;
  doc.number = number;
  doc.sex = female ? 'F' : 'M';
  doc.birth = {birth_year, birth.m, birth.d};
  doc.expiry = {expiry.y, expiry.m, expiry.d};
  // The code line's personal field is drawn apart from the printed personal number: 13 letters
  // with fillers among them. Trailing fillers are then dropped, so it may be shorter.
  for (int k = 0; k < 13; ++k) doc.personal_number += below(5) == 0 ? '<' : static_cast<char>('A' + below(26));
  while (!doc.personal_number.empty() && doc.personal_number.back() == '<') doc.personal_number.pop_back();
  // Needs the document's fields complete: the lines built here are both printed and kept as truth.
  BuildCodeLines(doc);
  page.code_lines = doc.lines;
  page.options.skew_degrees = style.skew_degrees;
  page.options.upside_down = style.upside_down;
  page.options.embolden_64 = style.embolden_64;
  // Measured from the default size of 30, so 33 is stored as a shift of 3.
  page.options.size_shift = style.value_size - 30;

  Canvas c(kWidth, kHeight, style.paper);
  // Draws from the page's stream after the holder's data: switching the pattern on or off leaves
  // the holder alone but can move the photo, the rows and the noise.
  if (style.pattern) DrawPattern(c, style.pattern_depth, random);
  const int dx = style.shift_x, dy = style.shift_y;
  // Text and photo share the sideways shift. The photo ends at 90 + 360 + 39 = 489 at most and a
  // random style's text starts at 520 or later, so they do not meet.
  const PixelBox photo{90 + dx, 90 + dx + 360 + below(40), 150 + dy, 150 + dy + 440 + below(40)};  // left, right, top, bottom
  DrawPhoto(c, photo, style.paper);
  page.photo = photo;

  const TextStyle value{.pixel_size = style.value_size,
                        .ascii_size = style.value_size,
                        .ink = style.value_ink,
                        .spacing = style.value_spacing,
                        .embolden_64 = style.embolden_64,
                        .hanzi_face = style.hanzi_face,
                        .spread_64 = style.value_spread_64};
  const TextStyle label{.pixel_size = style.label_size,
                        .ascii_size = style.label_size,
                        .ink = style.label_ink,
                        .hanzi_face = style.hanzi_face};
  auto put = [&](const std::string& text, int x, int baseline, const TextStyle& s) {
    return drawer.Draw(c, text, x, baseline, s).box;
  };
  // Swaps the text only where it is drawn; the field entry and the code lines keep the real date.
  // Just the three dates pass through here, so an entry for another slot has no effect.
  auto printed = [&](int slot, const std::string& text) {
    const auto misprint = style.misprints.find(slot);
    return misprint == style.misprints.end() ? text : misprint->second;
  };
  // Each part starts where the one before it ended. The hanzi go to the given slot and the pinyin
  // to the next one, so the slot after a pair must be left free; the slash lies in neither box.
  auto put_pair = [&](int slot, const HanziWithPinyin& v, int x, int baseline) {
    const auto hanzi = drawer.Draw(c, v.hanzi, x, baseline, value);
    const auto slash = drawer.Draw(c, "/", hanzi.end_x, baseline, value);
    const auto latin = drawer.Draw(c, v.pinyin, slash.end_x, baseline, value);
    page.fields.push_back({slot, v.hanzi, hanzi.box});
    page.fields.push_back({slot + 1, v.pinyin, latin.box});
  };

  // With the default style and no shift the columns stand at 560 and 960, and the top row's
  // further ones at 780 and 1080.
  const int x1 = style.text_left + dx, x2 = x1 + style.column2;
  const int x_country = x1 + style.column3, x3 = x_country + style.column2 * 3 / 4;
  int row = (style.personal_number ? 118 : 128) + dy + below(16);
  auto next_row = [&] { row += style.row_pitch; };
  const int v = style.label_gap;

  put("类型/Type", x1, row, label);
  put("国家码/Country code", x_country, row, label);
  put("护照号/Passport No.", x3, row, label);
  put("P", x1, row + v, value);
  page.fields.push_back({14, "CHN", put("CHN", x_country, row + v, value)});
  page.fields.push_back({13, number, put(number, x3, row + v, value)});
  next_row();
  put("姓/Surname", x1, row, label);
  put_pair(0, surname, x1, row + v);
  next_row();
  put("名/Given names", x1, row, label);
  put_pair(2, given, x1, row + v);
  next_row();
  put("性别/Sex", x1, row, label);
  put("国籍/Nationality", x2, row, label);
  // The truth is the letter alone, while the box spans the hanzi, the slash and the letter.
  page.fields.push_back({4, female ? "F" : "M", put(female ? "女/F" : "男/M", x1, row + v, value)});
  put("中国/CHINESE", x2, row + v, value);
  next_row();
  // The extra row pushes the rows below it down by one pitch; without it slot 9 is missing from
  // the fields.
  if (style.personal_number) {
    put("个人身份号码/Personal No.", x1, row, label);
    page.fields.push_back({9, personal, put(personal, x1, row + v, value)});
    next_row();
  }
  put("出生日期/Date of birth", x1, row, label);
  put("出生地点/Place of birth", x2, row, label);
  // The truth is kept as year-month-day with dashes, whatever form the page prints.
  page.fields.push_back({5, Iso(birth_year, birth.m, birth.d), put(printed(5, PrintedDate(birth_year, birth.m, birth.d)), x1, row + v, value)});
  put_pair(7, birth_place, x2, row + v);
  next_row();
  put("签发日期/Date of issue", x1, row, label);
  put("签发地点/Place of issue", x2, row, label);
  page.fields.push_back({6, Iso(issue.y, issue.m, issue.d), put(printed(6, PrintedDate(issue.y, issue.m, issue.d)), x1, row + v, value)});
  put_pair(10, issue_place, x2, row + v);
  next_row();
  put("有效期至/Date of expiry", x1, row, label);
  put("签发机关/Authority", x2, row, label);
  page.fields.push_back(
      {12, Iso(expiry.y, expiry.m, expiry.d), put(printed(12, PrintedDate(expiry.y, expiry.m, expiry.d)), x1, row + v, value)});
  put(new_authority ? "国家移民管理局" : "公安部出入境管理局", x2, row + v, value);

  // The code lines follow the last row when it reaches low. At the lowest, 163 + 552 + 43 = 758
  // gives a baseline of 758 + 46 + 24 = 828, and the second line is then held at 888, inside the
  // 900 rows.
  const int code_baseline = std::max(row + v + style.ocrb_size + 24, 780 + dy + below(12));
  const TextStyle code{.pixel_size = style.ocrb_size,
                       .ascii_size = style.ocrb_size,
                       .ink = style.value_ink,
                       .ascii_pitch = kCodePitch,
                       .embolden_64 = std::clamp(style.embolden_64, -8, 16)};
  // The weight above is limited to -8 to 16, so held-out pages print their code lines at 16 and
  // not at the 30 to 44 of their values.
  const int code_left = 70 + dx + below(30);
  const PixelBox line1 = put(doc.lines[0], code_left, code_baseline, code);
  const PixelBox line2 = put(doc.lines[1], code_left, std::min(code_baseline + 60 + below(8), kHeight - 12), code);
  page.fields.push_back({15, doc.lines[0], line1});
  page.fields.push_back({16, doc.lines[1], line2});
  // Fields were added in print order, starting with slots 14 and 13. No slot occurs twice, so the
  // sorted order is definite.
  std::sort(page.fields.begin(), page.fields.end(),
            [](const PassportPageField& a, const PassportPageField& b) { return a.slot < b.slot; });

  if (style.skew_degrees != 0) c = cardrender::PlacedTurned(c, kWidth, kHeight, 0, 0, style.skew_degrees * kPi / 180.0);
  if (style.upside_down) c = cardrender::HalfTurned(c);
  // Blur comes before the noise, which would otherwise be smoothed away with the print.
  for (int k = 0; k < style.blur; ++k) cardrender::Blur(c);
  if (style.noise > 0) {
    std::normal_distribution<float> n(0.0f, static_cast<float>(style.noise));
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x) c.At(x, y) += n(random);
  }
  // Noise can carry a pixel below 0 or above 255, so the range is restored before conversion to
  // the engine's image.
  c.Clamp(0.0f, 255.0f);
  page.image = cardrender::ToEngineImage(c);
  return page;
}

// An empty page, as left by a face that cannot be drawn, gives -1 and writes nothing. Colour is
// added to the saved copy only. The style must be the one used for rendering, since its face is
// looked up by index and its settings go into the truth file.
int SaveStyledChinesePage(const ChinesePassportPage& page, const ChinesePageStyle& style,
                          const std::string& path_without_extension, std::string* written_path) {
  if (page.image.pixels.empty()) return -1;
  const std::string path = path_without_extension + (style.jpeg ? ".jpg" : ".bmp");
  const cardrender::EngineImage image =
      style.colour ? cardrender::ToColour(page.image) : page.image;
  const int rc = SaveImageFile(path.c_str(), image.pixels.data(), image.width, image.height, image.depth);
  if (rc != 0) return rc;
  std::ofstream out(path + ".truth", std::ios::trunc);
  out << FormatPassportPageTruth(page) << "style_face=" << fonts::CjkFaces()[style.hanzi_face].name
      << "\nstyle_paper=" << style.paper << "\nstyle_pattern=" << (style.pattern ? style.pattern_depth : 0)
      << "\nstyle_sizes=" << style.value_size << "/" << style.label_size << "\nstyle_inks=" << style.value_ink << "/"
      << style.label_ink << "\nstyle_rows=" << style.row_pitch << "+" << style.label_gap
      << "\nstyle_personal_number=" << (style.personal_number ? 1 : 0) << "\nstyle_blur=" << style.blur
      << "\nstyle_noise=" << style.noise << "\nstyle_jpeg=" << (style.jpeg ? 1 : 0)
      << "\nstyle_colour=" << (style.colour ? 1 : 0) << "\n";
  // Set once the picture is saved, even if the truth file then fails and -1 is returned.
  if (written_path != nullptr) *written_path = path;
  return out.good() ? 0 : -1;
}

}  // namespace mirrit::travelrender
