/*
 * Renders a travel permit from a seed and saves it with its truth. A random document supplies the
 * dates; its type, issuer, names and number are replaced before the code lines are built, so the
 * lines agree with the printed name and birth date. The five fields are drawn and recorded through
 * one helper, while labels, the pinyin name and the code lines are drawn without a field entry.
 * The picture is turned upside down at the very end, so the recorded boxes and the photo refer to
 * the upright page.
 */
#include "tools/travel_renderer/taiwan_permit.h"

#include <fstream>
#include <random>

#include "recognition/image/image_file_io.h"
#include "tools/travel_renderer/render_random.h"

namespace mirrit::travelrender {
namespace {

using cardrender::Canvas;
using cardrender::TextStyle;

constexpr int kWidth = 1500, kHeight = 900;
constexpr float kPaper = 235.0f;
constexpr int kFieldLeft = 780;
constexpr int kCodeLeft = 90;
constexpr int kCodePitch = 30;
constexpr int kCodeSize = 46;
// The second line falls at 795 + 62 = 857, above the lower edge at 900. Across, 44 characters of
// 30 columns from column 90 end at 1410 of 1500.
constexpr int kFirstCodeBaseline = 795;
constexpr int kCodeLineSpacing = 62;

const std::vector<std::string> kSurnames = {"陈", "林", "黄", "张", "李", "王", "吴", "刘", "蔡", "杨"};
// Runs parallel to the surnames above, as the given names do to their pinyin: one index picks
// both, so entries must be added or moved in pairs.
const std::vector<std::string> kSurnamePinyin = {"CHEN", "LIN", "HUANG", "ZHANG", "LI",
                                                 "WANG", "WU",  "LIU",   "CAI",   "YANG"};
const std::vector<std::string> kGiven = {"志明", "淑芬", "建宏", "美玲", "俊杰", "雅婷", "家豪", "怡君"};
const std::vector<std::string> kGivenPinyin = {"ZHIMING", "SHUFEN", "JIANHONG", "MEILING",
                                               "JUNJIE",  "YATING", "JIAHAO",   "YIJUN"};
const std::vector<std::string> kPlaces = {"台北", "高雄", "台中", "台南", "新竹", "嘉义"};
const std::vector<std::string> kOffices = {"公安部出入境管理局", "福建省公安厅", "广东省公安厅"};

}  // namespace

// Two generators take part: the document helper gets the plain seed, and the local stream draws
// names, number, place and office. A draw added to the local stream before the place changes what
// existing seeds print.
TaiwanPermit RenderTaiwanPermit(cardrender::TextDrawer& drawer, std::uint64_t seed, int size_shift, int embolden_64) {
  std::mt19937_64 random(seed * 0x2545F4914F6CDD1Dull + 5);
  auto below = [&](int n) { return RandomBelow(random, n); };
  TaiwanPermit permit;
  permit.seed = seed;

  TravelDocument d = RandomDocument(DocKind::kTd3Page, seed);
  const int s = below(static_cast<int>(kSurnames.size())), g = below(static_cast<int>(kGiven.size()));
  d.doc_type = "C";
  d.issuer = d.nationality = "CHN";
  d.surname = kSurnamePinyin[s];
  d.given_names = kGivenPinyin[g];
  d.number.clear();
  for (int k = 0; k < 8; ++k) d.number += static_cast<char>('0' + below(10));
  d.personal_number.clear();
  // Has to follow the replacements above, or the code lines would still carry the random
  // document's name and number.
  BuildCodeLines(d);
  permit.doc = d;

  Canvas canvas(kWidth, kHeight, kPaper);
  TextStyle value;
  value.pixel_size = 30 + size_shift;
  value.embolden_64 = embolden_64;
  TextStyle label = value;
  // Labels take the weight of the values but a fixed size, so a size shift moves only the recorded
  // fields.
  label.pixel_size = 22;
  TextStyle digits = value;
  digits.pixel_size = 28 + size_shift;
  // Draws a text and records it with what the slot should hold, which can differ from the print.
  auto put = [&](int slot, const std::string& text, const std::string& expected, int x, int baseline,
                 const TextStyle& style) {
    const auto drawn = drawer.Draw(canvas, text, x, baseline, style);
    permit.fields.push_back({slot, text, expected, drawn.box});
  };

  const std::string name = kSurnames[s] + kGiven[g];
  put(0, name, name, kFieldLeft, 75, value);
  drawer.Draw(canvas, d.surname + ", " + d.given_names, kFieldLeft, 160, label);
  drawer.Draw(canvas, "出生地点    出生日期", kFieldLeft, 250, label);
  const std::string place = kPlaces[below(static_cast<int>(kPlaces.size()))];
  put(1, place, place, kFieldLeft, 340, value);
  const std::string birth =
      std::to_string(d.birth.year) + "." + TwoDigits(d.birth.month) + "." + TwoDigits(d.birth.day);
  // Printed with dots but expected as bare digits: 1985.03.07 is held as 19850307. The issue date
  // below is expected with dashes.
  put(2, birth, std::to_string(d.birth.year) + TwoDigits(d.birth.month) + TwoDigits(d.birth.day), kFieldLeft + 280, 340,
      digits);
  const std::string office = kOffices[below(static_cast<int>(kOffices.size()))];
  put(3, office, office, kFieldLeft, 430, value);
  drawer.Draw(canvas, "签发日期", kFieldLeft, 520, label);
  // Issue is taken as five years before expiry on the same day: an expiry of 2030-03-07 prints
  // 2025.03.07.
  const int iy = d.expiry.year - 5, im = d.expiry.month, id = d.expiry.day;
  put(4, std::to_string(iy) + "." + TwoDigits(im) + "." + TwoDigits(id),
      std::to_string(iy) + "-" + TwoDigits(im) + "-" + TwoDigits(id), kFieldLeft, 610, digits);

  // The photo where the finder places it above the code lines.
  permit.photo = {.left = 110, .right = 420, .top = 250, .bottom = 640};
  // A flat grey photo with a darker block standing on its lower edge for the figure.
  canvas.FillBox(permit.photo, 150.0f);
  canvas.FillBox({.left = 180, .right = 350, .top = 330, .bottom = 640}, 60.0f);

  const TextStyle code{.pixel_size = kCodeSize,
                       .ascii_size = kCodeSize,
                       .ink = 45.0f,
                       .ascii_pitch = kCodePitch,
                       .embolden_64 = embolden_64};
  for (std::size_t i = 0; i < d.lines.size(); ++i)
    drawer.Draw(canvas, d.lines[i], kCodeLeft, kFirstCodeBaseline + static_cast<int>(i) * kCodeLineSpacing, code);

  // Upside down, as the permit lies on the scanner's glass.
  permit.image = cardrender::ToEngineImage(cardrender::HalfTurned(canvas));
  return permit;
}

// A failed picture returns its code before the truth file is opened. The truth lists the code
// lines, numbered from 1, and then each slot's expected value, not the printed text.
int SaveTaiwanPermit(const TaiwanPermit& permit, const std::string& path) {
  const cardrender::EngineImage& image = permit.image;
  const int rc = SaveImageFile(path.c_str(), image.pixels.data(), image.width, image.height, image.depth);
  if (rc != 0) return rc;
  std::ofstream out(path + ".truth", std::ios::trunc);
  out << "kind=taiwan_permit\nseed=" << permit.seed << "\n";
  for (std::size_t i = 0; i < permit.doc.lines.size(); ++i)
    out << "line" << i + 1 << "=" << permit.doc.lines[i] << "\n";
  for (const PermitFrontField& f : permit.fields) out << "slot" << f.slot << "=" << f.expected << "\n";
  return out.good() ? 0 : -1;
}

}  // namespace mirrit::travelrender
