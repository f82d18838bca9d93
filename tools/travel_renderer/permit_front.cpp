/*
 * Draws a permit front from a seed, notes what each printed field should read and where it lies,
 * and saves picture and truth side by side. RenderPermitFront walks one running baseline down the
 * value column; its helper `put` draws a text and records slot, expected text and ink box
 * together, while captions go straight to the drawer and leave no record. A field printed in
 * several pieces is recorded with its first piece and its box is stretched afterwards.
 * FormatPermitTruth turns the record into text, which SavePermitFront writes next to the image.
 */
#include "tools/travel_renderer/permit_front.h"

#include "recognition/image/image_file_io.h"
#include "tools/travel_renderer/chinese_names.h"
#include "tools/travel_renderer/render_random.h"

#include <fstream>
#include <random>
#include <sstream>

namespace mirrit::travelrender {
namespace {

using cardrender::Canvas;
using cardrender::PixelBox;
using cardrender::TextStyle;

constexpr int kWidth = 1050, kHeight = 660;
constexpr float kPaper = 235.0f;
constexpr int kValueLeft = 500;
constexpr int kNumberLeft = 680;
// Ten baselines start here and go down by kLinePitch: 148, 194 and so on to 148 + 9 * 46 = 562,
// which leaves room below the last line in the 660 rows.
constexpr int kFirstBaseline = 148;
constexpr int kLinePitch = 46;
constexpr int kBracketDrop = 3;

}  // namespace

PermitFront RenderPermitFront(cardrender::TextDrawer& drawer, std::uint64_t seed, int size_shift, int embolden_64) {
  std::mt19937_64 random(seed);
  // The draws depend on the seed alone: print size and weight use none, so one seed gives the same
  // texts for any `size_shift` and `embolden_64`. A draw added or moved changes whatever is drawn
  // after it.
  auto below = [&](int n) { return RandomBelow(random, n); };
  Canvas canvas(kWidth, kHeight, kPaper);
  TextStyle style;
  style.pixel_size = 30 + size_shift;
  style.embolden_64 = embolden_64;
  TextStyle label = style;
  label.pixel_size = 22;
  TextStyle digits = style;
  digits.pixel_size = 26 + size_shift;
  TextStyle latin = style;
  latin.pixel_size = 28 + size_shift;
  TextStyle birth_style = style;
  birth_style.pixel_size = 24 + size_shift;
  TextStyle big = style;
  big.pixel_size = 48;

  PermitFront front;
  front.seed = seed;
  // The new entry stays reachable as front.fields.back(), which the pieces drawn after it use to
  // stretch its box; that has to happen before the next `put`.
  auto put = [&](int slot, const std::string& text, const std::string& expected, int x, int baseline,
                 const TextStyle& s) {
    const auto drawn = drawer.Draw(canvas, text, x, baseline, s);
    front.fields.push_back({slot, text, expected, drawn.box});
    return drawn;
  };
  std::string number = std::string(1, "CW"[below(2)]);
  for (int k = 0; k < 8; ++k) number += static_cast<char>('0' + below(10));
  put(0, number, number, kNumberLeft, 90, big);

  const auto& surnames = Surnames();
  const auto& given = GivenNameCharacters();
  const int s = below(static_cast<int>(surnames.size()));
  // Both given-name characters are drawn whether or not the second is used, so a short name takes
  // as many draws as a long one.
  const int g1 = below(static_cast<int>(given.size())), g2 = below(static_cast<int>(given.size()));
  // The second character is used in about half the draws, and only while the pinyin stays within
  // nine letters: 4 + 4 + 3 = 11 falls back to one character.
  const bool two_given =
      below(2) == 0 && surnames[s].pinyin.size() + given[g1].pinyin.size() + given[g2].pinyin.size() <= 9;
  const std::string hanzi = surnames[s].hanzi + given[g1].hanzi + (two_given ? given[g2].hanzi : "");
  const std::string latin_given = given[g1].pinyin + (two_given ? given[g2].pinyin : "");
  const bool female = below(2) == 0;
  // Days stop at 28, so that the date exists in any month; the expiry date, ten years after issue,
  // can then reuse month and day unchanged.
  const int by = 1950 + below(50), bm = 1 + below(12), bd = 1 + below(28);
  const int iy = 2010 + below(12), im = 1 + below(12), id = 1 + below(28);

  int baseline = kFirstBaseline;
  put(1, hanzi, hanzi, kValueLeft + 30, baseline, style);
  baseline += kLinePitch;
  // Surname and given names a wide gap apart.
  put(2, surnames[s].pinyin, surnames[s].pinyin + " " + latin_given, kValueLeft, baseline, latin);
  {
    // The given name starts 30 columns after the surname's ink, and the box is stretched to its
    // end, so slot 2 has one box over both words.
    const auto given = drawer.Draw(canvas, latin_given, front.fields.back().box.right + 30, baseline, latin);
    front.fields.back().box.right = given.box.right;
  }
  baseline += kLinePitch;
  drawer.Draw(canvas, "性别", kValueLeft, baseline, label);
  drawer.Draw(canvas, "出生日期", kValueLeft + 78, baseline, label);
  baseline += kLinePitch;
  put(3, female ? "女" : "男", female ? "女" : "男", kValueLeft + 30, baseline, style);
  const std::string birth = std::to_string(by) + "." + TwoDigits(bm) + "." + TwoDigits(bd);
  put(4, birth, std::to_string(by) + "-" + TwoDigits(bm) + "-" + TwoDigits(bd), kValueLeft + 78, baseline, birth_style);
  baseline += kLinePitch;
  drawer.Draw(canvas, "香港身份证号码", kValueLeft, baseline, label);
  baseline += kLinePitch;
  // A Hong Kong identity card number: a letter, six digits, the check in brackets.
  // Its letter is one the field's rules keep (D, I, O and Q are read as digits).
  constexpr char kLetters[] = "ABCEFGHJKLMNPRSTUVWXYZ";
  // The array's size counts its closing zero, hence the - 1: 22 letters, picked by an index of 0
  // to 21.
  std::string identity(1, kLetters[below(static_cast<int>(sizeof kLetters) - 1)]);
  for (int k = 0; k < 6; ++k) identity += static_cast<char>('0' + below(10));
  // A random digit, not computed from the letter and digits before it.
  const std::string check(1, static_cast<char>('0' + below(10)));
  // The brackets reach below the digits' baseline, as a proportional font's do.
  const auto number_part = put(5, identity, identity + "(" + check + ")", kValueLeft, baseline, digits);
  const auto open = drawer.Draw(canvas, "(", number_part.end_x, baseline + kBracketDrop, digits);
  const auto digit = drawer.Draw(canvas, check, open.end_x, baseline, digits);
  const auto close = drawer.Draw(canvas, ")", digit.end_x, baseline + kBracketDrop, digits);
  // Slot 5 was recorded with the box of the letter and six digits only. The closing bracket ends
  // furthest right and is set kBracketDrop rows lower, so it supplies the right and bottom edges.
  front.fields.back().box.right = close.box.right;
  front.fields.back().box.bottom = close.box.bottom;
  baseline += kLinePitch;
  drawer.Draw(canvas, "签发日期", kValueLeft, baseline, label);
  baseline += kLinePitch;
  const std::string issue = std::to_string(iy) + "." + TwoDigits(im) + "." + TwoDigits(id);
  put(6, issue, std::to_string(iy) + "-" + TwoDigits(im) + "-" + TwoDigits(id), kValueLeft, baseline, digits);
  baseline += kLinePitch;
  drawer.Draw(canvas, "有效期至", kValueLeft, baseline, label);
  baseline += kLinePitch;
  const std::string expiry = std::to_string(iy + 10) + "." + TwoDigits(im) + "." + TwoDigits(id);
  put(7, expiry, std::to_string(iy + 10) + "-" + TwoDigits(im) + "-" + TwoDigits(id), kValueLeft, baseline, digits);

  // The photo, left of the lines, in light tones: the finder looks for the
  // number block from a third of the width on, where a dark photo would
  // outweigh it.
  front.photo = {.left = 360, .right = 420, .top = kFirstBaseline - 30, .bottom = kFirstBaseline + 170};
  canvas.FillBox(front.photo, 215.0f);
  canvas.FillBox({.left = 370, .right = 410, .top = kFirstBaseline + 10, .bottom = kFirstBaseline + 170}, 200.0f);
  front.image = cardrender::ToEngineImage(canvas);
  return front;
}

std::string FormatPermitTruth(const PermitFront& front) {
  std::ostringstream s;
  s << "kind=permit_front\nseed=" << front.seed << "\nwidth=" << front.image.width << "\nheight=" << front.image.height
    << "\nphoto=" << front.photo.left << "," << front.photo.top << "," << front.photo.right << "," << front.photo.bottom
    << "\n";
  for (const PermitFrontField& f : front.fields)
    s << "slot" << f.slot << "=" << f.expected << "\nbox" << f.slot << "=" << f.box.left << "," << f.box.top << ","
      << f.box.right << "," << f.box.bottom << "\n";
  return s.str();
}

int SavePermitFront(const PermitFront& front, const std::string& path) {
  const cardrender::EngineImage& image = front.image;
  const int rc = SaveImageFile(path.c_str(), image.pixels.data(), image.width, image.height, image.depth);
  // The truth is written only once the image is saved; its name keeps the image's extension, as in
  // a.bmp.truth.
  if (rc != 0) return rc;
  std::ofstream out(path + ".truth", std::ios::trunc);
  out << FormatPermitTruth(front);
  return out.good() ? 0 : -1;
}

}  // namespace mirrit::travelrender
