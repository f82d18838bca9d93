#include "tools/travel_renderer/six_region_card.h"

#include <fstream>
#include <random>

#include "recognition/image/image_file_io.h"
#include "tools/travel_renderer/render_random.h"

namespace mirrit::travelrender {
namespace {

using cardrender::Canvas;
using cardrender::TextStyle;

// The card as the engine reads it, after its quarter turn.
constexpr int kWidth = 1800, kHeight = 1400;
constexpr float kPaper = 235.0f;

const std::vector<std::string> kNames = {"张伟", "王芳", "李娜", "刘洋", "陈静", "杨磊", "黄勇", "赵敏"};
const std::vector<std::string> kCardKinds = {"储蓄卡", "借记卡", "信用卡"};

// Picture row of a stored row.
int Row(int stored) { return kHeight - 1 - stored; }

}  // namespace

SixRegionCard RenderSixRegionCard(cardrender::TextDrawer& drawer, std::uint64_t seed, int size_shift) {
  std::mt19937_64 random(seed * 0x9E3779B97F4A7C15ull + 8);
  SixRegionCard card;
  card.seed = seed;
  Canvas canvas(kWidth, kHeight, kPaper);
  TextStyle value;
  value.pixel_size = 34 + size_shift;
  // The name and the card's kind in large print: their boxes are fitted to
  // rows holding more than ten ink pixels.
  TextStyle large = value;
  large.pixel_size = 48 + size_shift;
  large.embolden_64 = 64;
  auto put = [&](int slot, const std::string& text, const std::string& expected, int x, int stored_bottom,
                 const TextStyle& style) {
    const auto drawn = drawer.Draw(canvas, text, x, Row(stored_bottom), style);
    card.fields.push_back({slot, text, expected, drawn.box});
  };
  // The emblem, stored rows 950-1350: upright bars eight pixels wide.
  for (int x = 300; x <= 1292; x += 12)
    canvas.FillBox({.left = x, .right = x + 7, .top = Row(1350), .bottom = Row(950)}, 45.0f);
  const std::string valid = "20" + RandomDigits(random, 2) + "12" + RandomDigits(random, 1) + "1";
  put(0, valid, valid, 220, 875, value);
  const std::string account = "A" + RandomDigits(random, 7);
  put(1, account, account, 1290, 875, value);
  const std::string name = kNames[random() % kNames.size()];
  put(2, name, name, 420, 700, large);
  const std::string kind = kCardKinds[random() % kCardKinds.size()];
  put(3, kind, kind, 560, 400, large);
  put(4, "中国工商银行", "中国工商银行", 1030, 405, value);
  const std::string number = "6222" + RandomDigits(random, 12);
  put(5, number.substr(0, 4) + " " + number.substr(4, 4) + " " + number.substr(8, 4) + " " + number.substr(12), number,
      200, 265, value);

  // The scan: the card turned a quarter to the right, which the engine's
  // quarter turn to the left undoes (scan row j, column i is the card's
  // stored row width - 1 - i, column j).
  const cardrender::EngineImage turned = cardrender::ToEngineImage(canvas);
  const int turned_stride = (turned.width + 3) / 4 * 4;
  cardrender::EngineImage scan;
  scan.width = kHeight;
  scan.height = kWidth;
  scan.depth = 8;
  const int stride = (scan.width + 3) / 4 * 4;
  scan.pixels.assign(static_cast<std::size_t>(stride) * scan.height, 255);
  for (int j = 0; j < scan.height; ++j)
    for (int i = 0; i < scan.width; ++i)
      scan.pixels[static_cast<std::size_t>(j) * stride + i] =
          turned.pixels[static_cast<std::size_t>(scan.width - 1 - i) * turned_stride + j];
  card.image = std::move(scan);
  return card;
}

int SaveSixRegionCard(const SixRegionCard& card, const std::string& path) {
  const int rc =
      SaveImageFile(path.c_str(), card.image.pixels.data(), card.image.width, card.image.height, card.image.depth);
  if (rc != 0) return rc;
  std::ofstream out(path + ".truth", std::ios::trunc);
  out << "kind=six_region_card\nseed=" << card.seed << "\n";
  for (const PermitFrontField& f : card.fields) out << "slot" << f.slot << "=" << f.expected << "\n";
  return out.good() ? 0 : -1;
}

}  // namespace mirrit::travelrender
