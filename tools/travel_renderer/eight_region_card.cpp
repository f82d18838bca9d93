/*
 * Draws one upright card on a light canvas and records, for each engine slot, the text printed,
 * the text expected and the box its ink filled. The layout runs from top to bottom: the rows under
 * the address hang from the baseline of its second line, which is known only once the first line
 * is drawn. Every value comes from one random stream, so a seed gives the same card again only
 * while the draws keep their order and number. The finished picture is turned left as the last
 * step.
 */
#include "tools/travel_renderer/eight_region_card.h"

#include <random>

#include "tools/travel_renderer/chinese_names.h"
#include "tools/travel_renderer/render_random.h"

namespace mirrit::travelrender {
namespace {

using cardrender::Canvas;
using cardrender::TextStyle;

// The upright card (picture rows); the scan lies a quarter turn left.
constexpr int kWidth = 1100, kHeight = 1250;
constexpr float kPaper = 235.0f;
constexpr int kLabelLeft = 60;
// The number's label: the finder's column window starts 100 columns left
// of it, right of the field labels.
constexpr int kNumberLabelLeft = 380;
constexpr int kNumberGap = 100;
constexpr int kValueLeft = 300;

const std::vector<std::string> kEstates = {"幸福小区", "阳光花园", "金色家园", "和平新村",
                                           "锦绣华庭", "绿洲花苑", "东方名城", "翠湖山庄"};

}  // namespace

ScannedCard RenderEightRegionCard(cardrender::TextDrawer& drawer, std::uint64_t seed, int size_shift, int embolden_64) {
  std::mt19937_64 random(seed * 0xD1B54A32D192ED03ull + 7);
  auto below = [&](int n) { return RandomBelow(random, n); };
  auto digits = [&](int n) { return RandomDigits(random, n); };
  ScannedCard card;
  card.seed = seed;
  Canvas canvas(kWidth, kHeight, kPaper);
  TextStyle value;
  // The label and foot styles start as copies of this one, so the label has to set its weight back
  // to 0. Its size is fixed too: size_shift moves the values and the foot but not the labels.
  value.pixel_size = 40 + size_shift;
  value.ascii_size = 50 + size_shift;
  value.embolden_64 = embolden_64;
  TextStyle label = value;
  label.pixel_size = 24;
  label.ascii_size = 0;
  label.embolden_64 = 0;
  TextStyle foot = value;
  foot.pixel_size = 27 + size_shift;
  foot.ascii_size = 0;

  // Draws a value and records the box of its actual ink, so the truth follows any change of size
  // or weight without further work.
  auto put = [&](int slot, const std::string& text, const std::string& expected, int x, int baseline,
                 const TextStyle& style) {
    const auto drawn = drawer.Draw(canvas, text, x, baseline, style);
    card.fields.push_back({slot, text, expected, drawn.box});
    return drawn;
  };
  auto labelled = [&](const char* text, int baseline) { drawer.Draw(canvas, text, kLabelLeft, baseline, label); };

  const auto number_label = drawer.Draw(canvas, "卡号", kNumberLabelLeft, 110, value);
  const std::string number = digits(10);
  // The number starts from the right edge of the label's ink, not from a fixed column, so the gap
  // stays 100 columns when the label grows with size_shift.
  put(0, number, number, number_label.box.right + kNumberGap, 110, value);

  const auto& surnames = Surnames();
  const auto& given = GivenNameCharacters();
  std::string name = surnames[below(static_cast<int>(surnames.size()))].hanzi;
  for (int k = 1 + below(2); k > 0; --k) name += given[below(static_cast<int>(given.size()))].hanzi;
  labelled("姓名", 250);
  put(1, name, name, kValueLeft, 250, value);

  // The address over two lines set so close that their ink meets (the
  // second line's highest ink a row above the first line's lowest): the
  // province and city, then the street and the estate.
  const ProvinceCity& place = ProvinceCities()[below(static_cast<int>(ProvinceCities().size()))];
  const std::string line1 = place.province + place.city;
  const std::string line2 =
      Streets()[below(static_cast<int>(Streets().size()))] + kEstates[below(static_cast<int>(kEstates.size()))];
  labelled("住址", 360);
  const auto first = drawer.Draw(canvas, line1, kValueLeft, 360, value);
  // The dry run at baseline 0 only measures how far the second line's ink rises above its
  // baseline, a negative top. With a top of -35 and the first line's ink ending at row 365, the
  // baseline becomes 365 - 1 + 35 = 399 and the highest ink lands on row 364.
  const auto probe = drawer.Draw(canvas, line2, kValueLeft, 0, value, /*dry_run=*/true);
  const int second_baseline = first.box.bottom - 1 - probe.box.top;
  const auto second = drawer.Draw(canvas, line2, kValueLeft, second_baseline, value);
  cardrender::PixelBox address = first.box;
  address.Unite(second.box);
  // The address goes past put because its one slot needs the box around both lines and their
  // joined text.
  card.fields.push_back({2, line1 + line2, line1 + line2, address});

  // Days stop at 28 so that every month has them.
  const int year = 1950 + below(55), month = 1 + below(12), day = 1 + below(28);
  const std::string birth = std::to_string(year) + TwoDigits(month) + TwoDigits(day);
  const int check = below(11);
  // Eighteen characters: 6 digits, the 8 of the birth date, 3 digits and the last one, where a
  // draw of 10 is printed as X.
  const std::string identity = digits(6) + birth + digits(3) + (check == 10 ? "X" : std::to_string(check));
  labelled("身份证号", second_baseline + 110);
  put(3, identity, identity, kValueLeft, second_baseline + 110, value);
  labelled("出生日期", second_baseline + 210);
  put(4, birth, birth, kValueLeft, second_baseline + 210, value);
  const std::string phone = "1" + std::string(1, "3578"[below(4)]) + digits(9);
  labelled("电话", second_baseline + 310);
  put(5, phone, phone, kValueLeft, second_baseline + 310, value);

  // The years 2005 to 2024 all lie after the latest birth year, 2004.
  const int issued = 2005 + below(20);
  const std::string issue =
      std::to_string(issued) + "年" + TwoDigits(1 + below(12)) + "月" + TwoDigits(1 + below(28)) + "日";
  labelled("签发日期", second_baseline + 420);
  put(6, issue, issue, kValueLeft, second_baseline + 420, foot);

  // Only the image is turned here; the field boxes keep the rows and columns of the upright
  // canvas.
  card.image = TurnedLeft(cardrender::ToEngineImage(canvas));
  return card;
}

}  // namespace mirrit::travelrender
