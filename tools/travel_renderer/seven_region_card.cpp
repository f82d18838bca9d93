/*
 * Draws a synthetic residence certificate from a seed and returns the scan together with the truth
 * for its seven slots. One random generator feeds the printed values, and one running baseline
 * moves down the card row by row, so statement order decides both content and layout. Titles,
 * labels and the issuing office are drawn but not recorded as fields. The card is composed upright
 * and turned only at the end.
 */
#include "tools/travel_renderer/seven_region_card.h"

#include <random>

#include "tools/travel_renderer/chinese_names.h"
#include "tools/travel_renderer/render_random.h"

namespace mirrit::travelrender {
namespace {

using cardrender::Canvas;
using cardrender::PixelBox;
using cardrender::TextStyle;

// The upright card (picture rows); the scan lies a quarter turn right.
constexpr int kWidth = 1040, kHeight = 900;
constexpr float kPaper = 235.0f;
// The frame: upright sides seven columns wide, within the finder's anchor
// window (950 columns from the first blank column).
constexpr PixelBox kFrame = {.left = 40, .right = 960, .top = 40, .bottom = 860};
// Box edges are inclusive, so the left side covers columns 40 to 46 and the right side 954 to 960.
constexpr int kFrameLine = 7;
constexpr int kLabelLeft = 130;
// The column ends at 130 + 160 = 290, clear of the values at 345.
constexpr int kLabelWidth = 160;
// Values start past the label column the assembly skips (180 + 5 columns).
constexpr int kValueLeft = 345;
constexpr int kFirstBaseline = 150;
// Eleven rows put the last baseline at 150 + 10 * 62 = 770. One more row would land at 832, still
// above the bottom frame line at 854; a second would not.
constexpr int kPitch = 62;

const std::vector<std::string> kOffices = {"公安局", "公安局出入境管理处", "人民政府", "公安局户政科"};
const std::vector<std::string> kClasses = {"A1", "A2", "A3", "B1",   "B2",   "C1", "C2",
                                           "C3", "C4", "C5", "A1A2", "B1B2", "C1E"};

}  // namespace

// `size_shift` and `embolden_64` alter the values only; frame, titles and labels look the same on
// every card.
ScannedCard RenderSevenRegionCard(cardrender::TextDrawer& drawer, std::uint64_t seed, int size_shift, int embolden_64) {
  // The unsigned product wraps, and the odd multiplier keeps different seeds different. Inserting
  // or removing a draw below changes what later draws give for the same seed.
  std::mt19937_64 random(seed * 0x94D049BB133111EBull + 9);
  auto below = [&](int n) { return RandomBelow(random, n); };
  auto digits = [&](int n) { return RandomDigits(random, n); };
  ScannedCard card;
  card.seed = seed;
  Canvas canvas(kWidth, kHeight, kPaper);
  constexpr float kFrameInk = 70.0f;
  canvas.FillBox({.left = kFrame.left, .right = kFrame.right, .top = kFrame.top, .bottom = kFrame.top + kFrameLine - 1},
                 kFrameInk);
  canvas.FillBox(
      {.left = kFrame.left, .right = kFrame.right, .top = kFrame.bottom - kFrameLine + 1, .bottom = kFrame.bottom},
      kFrameInk);
  canvas.FillBox(
      {.left = kFrame.left, .right = kFrame.left + kFrameLine - 1, .top = kFrame.top, .bottom = kFrame.bottom},
      kFrameInk);
  canvas.FillBox(
      {.left = kFrame.right - kFrameLine + 1, .right = kFrame.right, .top = kFrame.top, .bottom = kFrame.bottom},
      kFrameInk);

  TextStyle value;
  value.pixel_size = 32 + size_shift;
  value.ascii_size = 36 + size_shift;
  value.embolden_64 = embolden_64;
  // Copied from the value style, so size and weight must be reset here or the caller's variation
  // would leak into the labels.
  TextStyle label = value;
  label.pixel_size = 28;
  label.ascii_size = 0;
  label.embolden_64 = 0;
  TextStyle title = label;
  title.pixel_size = 40;
  title.spacing = 12;
  TextStyle subtitle = label;
  subtitle.pixel_size = 36;

  int baseline = kFirstBaseline;
  drawer.Draw(canvas, "临时居住证明", 340, baseline, title);
  baseline += kPitch;
  drawer.Draw(canvas, "RESIDENCE CERTIFICATE", 290, baseline, subtitle);
  baseline += kPitch;

  // Draws at the current baseline, which the caller advances. The box covers the whole printed
  // text, even where the expected text is shorter.
  auto put = [&](int slot, const std::string& text, const std::string& expected, int x) {
    const auto drawn = drawer.Draw(canvas, text, x, baseline, value);
    card.fields.push_back({slot, text, expected, drawn.box});
    return drawn;
  };
  // Labels set justified across the label column, as such cards print them.
  auto labelled = [&](const std::string& text) {
    const std::vector<char32_t> chars = cardrender::DecodeUtf8(text);
    const int n = static_cast<int>(chars.size());
    // `k` counts characters while `start` counts bytes: continuation bytes (10xxxxxx) are gathered
    // so that substr never splits a character.
    for (int k = 0, start = 0; k < n; ++k) {
      std::size_t length = 1;
      while (start + length < text.size() && (static_cast<unsigned char>(text[start + length]) & 0xC0) == 0x80)
        ++length;
      // The last character ends at the column's right edge: four characters start at 130, 174, 218
      // and 262, two at 130 and 262. A single one would divide by zero, hence the separate case.
      const int x = n == 1 ? kLabelLeft : kLabelLeft + k * (kLabelWidth - label.pixel_size) / (n - 1);
      drawer.Draw(canvas, text.substr(start, length), x, baseline, label);
      start += static_cast<int>(length);
    }
  };

  const std::string number = digits(12);
  labelled("证号");
  put(0, number, number, kValueLeft);
  baseline += kPitch;
  labelled("签发机关");
  // Drawn independently of the address below, so the two cities may differ.
  const std::string& office_city = ProvinceCities()[below(static_cast<int>(ProvinceCities().size()))].city;
  drawer.Draw(canvas, office_city + kOffices[below(static_cast<int>(kOffices.size()))], kValueLeft, baseline, value);
  baseline += kPitch;

  const auto& surnames = Surnames();
  const auto& given = GivenNameCharacters();
  std::string name = surnames[below(static_cast<int>(surnames.size()))].hanzi;
  // One or two given characters follow the surname.
  for (int k = 1 + below(2); k > 0; --k) name += given[below(static_cast<int>(given.size()))].hanzi;
  labelled("姓名");
  put(1, name, name, kValueLeft);
  baseline += kPitch;
  const std::string& code = kClasses[below(static_cast<int>(kClasses.size()))];
  labelled("类别");
  put(2, code, code, kValueLeft);
  baseline += kPitch;

  // The address's second line stands under the values, without a label.
  const ProvinceCity& place = ProvinceCities()[below(static_cast<int>(ProvinceCities().size()))];
  const std::string line1 = place.province + place.city;
  const std::string line2 = Streets()[below(static_cast<int>(Streets().size()))] + std::to_string(1 + below(199)) +
                            "号" + std::to_string(1 + below(20)) + "栋";
  labelled("住址");
  const auto first = drawer.Draw(canvas, line1, kValueLeft, baseline, value);
  baseline += kPitch;
  const auto second = drawer.Draw(canvas, line2, kValueLeft, baseline, value);
  // Both lines form one field in slot 3: the texts are joined without a separator and the box
  // spans both rows.
  PixelBox address = first.box;
  address.Unite(second.box);
  card.fields.push_back({3, line1 + line2, line1 + line2, address});
  baseline += kPitch;

  // The period of validity: "from" after the label, "to" under it.
  const int year = 2005 + below(20), month = 1 + below(12), day = 1 + below(28);
  const std::string from = std::to_string(year) + "年" + TwoDigits(month) + "月" + TwoDigits(day) + "日";
  const std::string to = std::to_string(year + 10) + "年" + TwoDigits(month) + "月" + TwoDigits(day) + "日";
  labelled("有效期限");
  // The prefix is printed and lies inside the box, but the slot is expected to hold the date
  // alone.
  put(4, "自" + from, from, kValueLeft);
  baseline += kPitch;
  put(5, "至" + to, to, kValueLeft);
  baseline += kPitch;

  const std::string file = digits(12);
  labelled("档案编号");
  put(6, file, file, kValueLeft);

  // Only the picture turns, becoming 900 wide and 1040 high; the field boxes stay in upright card
  // coordinates.
  card.image = TurnedRight(cardrender::ToEngineImage(canvas));
  return card;
}

}  // namespace mirrit::travelrender
