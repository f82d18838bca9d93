/*
 * Renders an upright card from a seed and saves it with its truth. Positions are given as stored
 * rows, counted from the bottom, and set relative to the title, so moving the title's row carries
 * the fields along. One helper draws each field and records its box and expected value; the title
 * is drawn without an entry. The canvas is converted as it stands, without a turn.
 */
#include "tools/travel_renderer/ten_region_card.h"

#include <fstream>
#include <random>

#include "recognition/image/image_file_io.h"
#include "tools/travel_renderer/render_random.h"

namespace mirrit::travelrender {
namespace {

using cardrender::Canvas;
using cardrender::TextStyle;

constexpr int kWidth = 1400, kHeight = 700;
constexpr float kPaper = 235.0f;
// The title's first stored row and left column; the fields hang below it.
constexpr int kTitleFirst = 600;
constexpr int kTitleLeft = 200;

const std::vector<std::string> kNames = {"张伟", "王芳", "李娜", "刘洋", "陈静", "杨磊", "黄勇", "赵敏"};
// Parallel to the names above: one index picks both, so the lists must keep the same length and
// order.
const std::vector<std::string> kPinyin = {"ZHANG WEI", "WANG FANG", "LI NA",      "LIU YANG",
                                          "CHEN JING", "YANG LEI",  "HUANG YONG", "ZHAO MIN"};
const std::vector<std::string> kWords = {"北京", "上海", "广州", "深圳"};

// Turns a stored row, counted from the bottom, into a picture row: 600 becomes 700 - 1 - 600 = 99.
int Row(int stored) { return kHeight - 1 - stored; }

}  // namespace

// The order of the draws fixes what a seed prints, so a new one belongs after the others if
// existing cards are to stay the same.
TenRegionCard RenderTenRegionCard(cardrender::TextDrawer& drawer, std::uint64_t seed, int size_shift) {
  std::mt19937_64 random(seed * 0x9E3779B97F4A7C15ull + 6);
  TenRegionCard card;
  card.seed = seed;
  Canvas canvas(kWidth, kHeight, kPaper);
  TextStyle value;
  value.pixel_size = 30 + size_shift;
  TextStyle title = value;
  // Fixed, so that a size shift does not change the title's width: 12 characters of 36 with 20
  // between them come to about 650 columns.
  title.pixel_size = 36;
  title.spacing = 20;
  // The title, 12 characters across more than 600 columns.
  drawer.Draw(canvas, "中华人民共和国居民身份证", kTitleLeft, Row(kTitleFirst + 2), title);

  auto put = [&](int slot, const std::string& text, const std::string& expected, int x, int stored_bottom) {
    const auto drawn = drawer.Draw(canvas, text, x, Row(stored_bottom), value);
    card.fields.push_back({slot, text, expected, drawn.box});
  };
  const int left0 = kTitleLeft - 60;  // fields start 80 columns left of the title's ink, at the least
  // The second column, at 380. The sex and the country code stand further right on the rows of
  // slots 3 and 7.
  const int left2 = left0 + 240;
  const int F = kTitleFirst;
  const int n = static_cast<int>(random() % kNames.size());
  put(0, kNames[n], kNames[n], left0, F - 55);
  std::string pinyin = kPinyin[n];
  put(1, pinyin, pinyin, left0, F - 105);
  const int year = 1950 + static_cast<int>(random() % 50), month = 1 + static_cast<int>(random() % 12),
            day = 1 + static_cast<int>(random() % 28);
  // Printed with dots, expected as bare digits: 1975.04.09 is held as 19750409.
  put(2, std::to_string(year) + "." + TwoDigits(month) + "." + TwoDigits(day),
      std::to_string(year) + TwoDigits(month) + TwoDigits(day), left2, F - 170);
  const std::string number = RandomDigits(random, 8);
  put(3, number, number, left2, F - 285);
  const std::string sex = random() % 2 ? "M" : "F";
  put(4, sex, sex, left2 + 330, F - 285);
  const std::string word = kWords[random() % kWords.size()];
  // The slot is expected to hold two asterisks whichever word is printed.
  put(5, word, "**", left2, F - 330);
  const std::string code = RandomDigits(random, 10);
  put(6, code, code, left2, F - 425);
  // The end date takes the month and day of birth; only its year, 2025 to 2034, is drawn.
  const int until = 2025 + static_cast<int>(random() % 10);
  put(7, std::to_string(until) + "." + TwoDigits(month) + "." + TwoDigits(day),
      std::to_string(until) + TwoDigits(month) + TwoDigits(day), left2, F - 490);
  put(8, "CHN", "CHN", left2 + 340, F - 490);

  card.image = cardrender::ToEngineImage(canvas);
  return card;
}

// Returns the picture's error code without writing a truth file, or -1 when the truth file fails.
int SaveTenRegionCard(const TenRegionCard& card, const std::string& path) {
  const int rc =
      SaveImageFile(path.c_str(), card.image.pixels.data(), card.image.width, card.image.height, card.image.depth);
  if (rc != 0) return rc;
  std::ofstream out(path + ".truth", std::ios::trunc);
  out << "kind=ten_region_card\nseed=" << card.seed << "\n";
  for (const PermitFrontField& f : card.fields) out << "slot" << f.slot << "=" << f.expected << "\n";
  return out.good() ? 0 : -1;
}

}  // namespace mirrit::travelrender
