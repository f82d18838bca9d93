/*
 * Checks the synthetic cards from three sides: the drawn content, the rendered pixels and the
 * truth data that goes with them. Most rendering tests build a request with VariantRequest, pass
 * it to RenderCard with one shared TextDrawer, and read grey values back through Pixel. Content
 * tests need no drawer and work on MakeCardContent and the text lists alone. Seeds are fixed, so a
 * failure can be repeated from the seed or face in its message.
 */
#include "tools/card_renderer/card_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "common/testing/temp_dir.h"

#include "recognition/shared/class_code_table.h"
#include "recognition/idcard/classifier/class_prior_table.h"
#include "recognition/image/image_buffer.h"
#include "recognition/image/image_file_io.h"
#include "recognition/image/image_ops.h"
#include "tools/card_renderer/card_content.h"
#include "tools/card_renderer/text_lists.h"

namespace mirrit::cardrender::testing {
using shared::ClassesOfText;

namespace {

// The drawer is opened on first use and kept for the whole run, so the tests share one set of
// opened fonts. The pointer is dereferenced unchecked: the fonts must be installed.
TextDrawer& Drawer() {
  static std::unique_ptr<TextDrawer> drawer = TextDrawer::Open();
  return *drawer;
}

// The face and the scanner flag together select the scan geometry; the name only labels failure
// messages.
struct FaceCase {
  Face face;
  bool ida3;
  const char* name;
};

const FaceCase kFaces[] = {{Face::kKind1Front, false, "kind1"},
                           {Face::kKind2Front, false, "kind2 front FS533"},
                           {Face::kKind2Front, true, "kind2 front IDA3"},
                           {Face::kKind2Back, false, "kind2 back FS533"},
                           {Face::kKind2Back, true, "kind2 back IDA3"}};

int Pixel(const EngineImage& img, int x, int row) {
  // Rows are padded to a multiple of four bytes, so a width of 5 has a stride of 8. Indexing by
  // width alone would shear the image whenever the width is not such a multiple.
  const int stride = (img.width + 3) / 4 * 4;
  return img.pixels[static_cast<std::size_t>(row) * stride + x];
}

TEST(IdNumberTest, CheckCharacterFollowsMod11_2) {
  // The weighted digit sum here is 167, which leaves 2 modulo 11; the check value is then (1 - 2)
  // mod 11 = 10, written as X.
  EXPECT_EQ(IdNumberCheckChar("11010519491231002"), 'X');
  EXPECT_EQ(IdNumberCheckChar("44052418800101001"), '4');
  EXPECT_TRUE(IdNumberCheckValid("11010519491231002X"));
  EXPECT_FALSE(IdNumberCheckValid("110105194912310021"));
  // Only 17 characters: a number without its check character must be refused, not taken as valid.
  EXPECT_FALSE(IdNumberCheckValid("11010519491231002"));
}

TEST(CardContentTest, NumbersAgreeWithBirthDateAndSex) {
  int short_numbers = 0;
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    for (int kind : {1, 2}) {
      const CardContent c = MakeCardContent(kind, seed);
      const bool male = c.sex == "男";
      // The 15-digit form has a two-digit year and no check character, so it needs its own checks,
      // and only kind 1 may carry it. The continue below also means the address checks run for
      // 18-digit cards only.
      if (c.id_number.size() == 15) {
        ASSERT_EQ(kind, 1);
        ++short_numbers;
        EXPECT_EQ(c.id_number.substr(6, 6),
                  TwoDigits(c.birth.year % 100) + TwoDigits(c.birth.month) + TwoDigits(c.birth.day));
        // The last digit of the short form carries the sex, odd for male; in the 18-digit form it
        // is the 17th, as the 18th is the check character.
        EXPECT_EQ((c.id_number[14] - '0') % 2 == 1, male) << c.id_number;
        continue;
      }
      ASSERT_TRUE(IdNumberCheckValid(c.id_number)) << c.id_number;
      EXPECT_EQ(c.id_number.substr(6, 8),
                std::to_string(c.birth.year) + TwoDigits(c.birth.month) + TwoDigits(c.birth.day));
      EXPECT_EQ((c.id_number[16] - '0') % 2 == 1, male) << c.id_number;
      EXPECT_FALSE(c.address_lines.empty());
      EXPECT_LE(c.address_lines.size(), 3u);
    }
  }
  // Without this the 15-digit branch could go untested unnoticed if no seed produced such a
  // number.
  EXPECT_GT(short_numbers, 0);
  // Same seed, same card.
  EXPECT_EQ(MakeCardContent(1, 7).id_number, MakeCardContent(1, 7).id_number);
}

// Gathers the fixed labels and the word lists the content is drawn from, then maps each text to
// classifier classes. A word added to one of these lists with a character that has no class, or an
// excluded one, fails here rather than showing up later as a recognition error.
TEST(CardContentTest, EveryCharacterIsOneTheClassifierCanPropose) {
  const std::set<int> excluded(idcard::ExcludedClassList().begin(), idcard::ExcludedClassList().end());
  std::vector<std::string> texts = {
      "姓名性别民族出生住址有效期限编号签发机关居民身份证中华人民共和国年月日号幢"
      "公安局分局城东城西长期"};
  for (const auto* list : {&Surnames(), &GivenNameChars(), &DrawnNations(), &Towns(), &Streets(), &Villages()})
    texts.insert(texts.end(), list->begin(), list->end());
  for (const Province& p : Provinces()) {
    texts.push_back(p.name);
    texts.insert(texts.end(), p.places.begin(), p.places.end());
  }
  for (const std::string& t : texts) {
    const auto classes = mirrit::shared::ClassesOfText(t);
    // Has to be an ASSERT, since the loop below dereferences the optional.
    ASSERT_TRUE(classes.has_value()) << t;
    for (int c : *classes) EXPECT_EQ(excluded.count(c), 0u) << t;
  }
  EXPECT_EQ(Nations().size(), 56u);
  EXPECT_EQ(DrawnNations().size(), 55u);
}

TEST(CardRendererTest, EveryFaceMeetsTheEngineLayout) {
  // Ends the test when the fonts cannot be opened, before Drawer() dereferences its own pointer.
  ASSERT_NE(TextDrawer::Open(), nullptr);
  for (const FaceCase& f : kFaces) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
      for (Variant v : {Variant::kStraight, Variant::kBrokenHanzi}) {
        const auto card = RenderCard(Drawer(), VariantRequest(f.face, f.ida3, v, seed));
        ASSERT_TRUE(card.has_value());
        // ADD_FAILURE does not stop the test, so one run lists all broken constraints of all
        // cards.
        for (const std::string& why : card->violations) ADD_FAILURE() << f.name << " seed " << seed << ": " << why;
      }
    }
  }
}

TEST(CardRendererTest, PaperIsBelowWhiteAndTheScanAroundItIsWhite) {
  for (const FaceCase& f : kFaces) {
    const auto card = RenderCard(Drawer(), VariantRequest(f.face, f.ida3, Variant::kNoise, 3));
    ASSERT_TRUE(card.has_value());
    const ScanGeometry g = ScanGeometryFor(f.face, f.ida3);
    const EngineImage& img = card->image;
    ASSERT_EQ(img.width, g.width);
    ASSERT_EQ(img.height, g.height);
    int inside_white = 0, outside_other = 0, dark = 0;
    for (int row = 0; row < img.height; ++row) {
      // Buffer rows count from the opposite edge to the card's y position, so the row is flipped
      // before it is compared with card_y. In an image 100 rows high, buffer row 0 is y 99.
      const int y = img.height - 1 - row;
      for (int x = 0; x < img.width; ++x) {
        const bool inside = x >= g.card_x && x < g.card_x + kCardWidth && y >= g.card_y && y < g.card_y + kCardHeight;
        const int v = Pixel(img, x, row);
        if (inside && v == 255) ++inside_white;
        if (!inside && v != 255) ++outside_other;
        if (v < 100) ++dark;
      }
    }
    EXPECT_EQ(inside_white, 0) << f.name;
    EXPECT_EQ(outside_other, 0) << f.name;
    // A blank card would pass the two checks above; this one demands that something was really
    // printed.
    EXPECT_GT(dark, 2000) << f.name;
  }
}

TEST(CardRendererTest, TruthFollowsSkewAndHalfTurn) {
  // The portrait (kind 1) is a dark block: its truth centre, mapped through
  // the skew or the half turn, must land on it.
  RenderRequest r = VariantRequest(Face::kKind1Front, false, Variant::kSkew, 5);
  for (double skew : {-2.3, 1.5, 3.0}) {
    // Replaces the angle the seed drew, so that both directions of turn are covered.
    r.skew_degrees = skew;
    const auto card = RenderCard(Drawer(), r);
    ASSERT_TRUE(card.has_value());
    const CardTruth& t = card->truth;
    EXPECT_NEAR(t.skew_radians, skew * M_PI / 180.0, 1e-12);
    // Corners of the portrait, 15 pixels inside, are dark; 15 outside, light.
    for (int sign : {1, -1}) {
      // The sign moves the points across the edge: with a left edge at 100, +15 tests column 115
      // inside the portrait and -15 tests column 85 outside it. Checking both sides catches a
      // mapping that is off by more than the inset, which a single test at the centre would miss.
      const int inset = 15 * sign;
      const double corners[4][2] = {{double(t.portrait.left + inset), double(t.portrait.top + inset)},
                                    {double(t.portrait.right - inset), double(t.portrait.top + inset)},
                                    {double(t.portrait.left + inset), double(t.portrait.bottom - inset)},
                                    {double(t.portrait.right - inset), double(t.portrait.bottom - inset)}};
      for (const auto& p : corners) {
        double x, y;
        // Truth boxes are given before the turn; MapTruthPoint carries a point to its column and
        // buffer row in the finished image, which Pixel takes directly.
        MapTruthPoint(t, p[0], p[1], &x, &y);
        const int v = Pixel(card->image, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
        if (sign > 0)
          EXPECT_LT(v, 110) << "skew " << skew;
        else
          EXPECT_GT(v, 180) << "skew " << skew;
      }
    }
  }
  const auto turned = RenderCard(Drawer(), VariantRequest(Face::kKind1Front, false, Variant::kUpsideDown, 5));
  ASSERT_TRUE(turned.has_value());
  double x, y;
  const CardTruth& t = turned->truth;
  MapTruthPoint(t, (t.portrait.left + t.portrait.right) / 2.0, (t.portrait.top + t.portrait.bottom) / 2.0, &x, &y);
  EXPECT_GT(x, t.width / 2);  // the portrait now lies on the right
  EXPECT_LT(Pixel(turned->image, static_cast<int>(x), static_cast<int>(y)), 110);
}

// The fronts have a lower bound as well, so a skew variant is visibly turned; the back may turn by
// 0.3 degrees at most, with 1e-9 left for rounding.
TEST(CardRendererTest, SkewVariantsStayInsideTheTurningBand) {
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    const double k1 = VariantRequest(Face::kKind1Front, false, Variant::kSkew, seed).skew_degrees;
    const double k2 = VariantRequest(Face::kKind2Front, false, Variant::kSkew, seed).skew_degrees;
    const double back = VariantRequest(Face::kKind2Back, false, Variant::kSkew, seed).skew_degrees;
    EXPECT_TRUE(k1 >= -2.3 && k1 <= 3.0 && std::fabs(k1) >= 0.3) << k1;
    EXPECT_TRUE(k2 >= -2.8 && k2 <= 3.0 && std::fabs(k2) >= 0.3) << k2;
    EXPECT_LE(std::fabs(back), 0.3 + 1e-9);
  }
}

TEST(CardRendererTest, FileVariantsLoadBackToTheGreyImage) {
  // 24-bit and TIFF files give the grey scan back (the engine keeps the
  // first byte of a 24-bit pixel); the truth file lies beside the image.
  korvan::testing::TempDir dir("card-renderer");
  for (Variant v : {Variant::kColour24, Variant::kTiff8, Variant::kTiff24}) {
    const auto card = RenderCard(Drawer(), VariantRequest(Face::kKind2Front, false, v, 2));
    ASSERT_TRUE(card.has_value());
    const std::string path = dir.File(std::string(VariantName(v)) + VariantExtension(v));
    ASSERT_EQ(SaveRenderedCard(*card, path, VariantDepth(v)), 0) << VariantName(v);
    uint8_t* pixels = nullptr;
    int32_t w = 0, h = 0, depth = 0;
    ASSERT_EQ(LoadImageFile(path.c_str(), &pixels, &w, &h, &depth), 0) << VariantName(v);
    EXPECT_EQ(depth, VariantDepth(v));
    if (depth == 24) {
      // Ink stays dark and the outside white in every channel.
      const int32_t stride = (3 * w + 3) / 4 * 4;
      int dark_everywhere = 0;
      for (int32_t row = 0; row < h; ++row)
        for (int32_t x = 0; x < w; ++x) {
          const uint8_t* p = pixels + static_cast<std::size_t>(row) * stride + 3 * x;
          if (p[0] < 100 && p[1] < 100 && p[2] < 100) ++dark_everywhere;
        }
      EXPECT_GT(dark_everywhere, 0);
      EXPECT_EQ(pixels[0], 255);
      EXPECT_EQ(pixels[1], 255);
      EXPECT_EQ(pixels[2], 255);
      // Reduces the buffer in place to one byte a pixel. It must follow the colour checks, which
      // need all three channels, and precede the copy below, which assumes the 8-bit layout.
      KeepFirstChannel(pixels, w, h);
    }
    // Copied so that the loader's buffer can be released before the comparison, where a failing
    // ASSERT leaves the function at once.
    const std::vector<uint8_t> loaded(pixels, pixels + mirrit::ImageBytes(w, h, 8));
    FreeBuffer(pixels);
    for (int32_t row = 0; row < h; ++row)
      for (int32_t x = 0; x < w; ++x)
        ASSERT_EQ(loaded[row * ((w + 3) / 4 * 4) + x], Pixel(card->image, x, row)) << VariantName(v);
    const auto truth = ReadTruthFile(path + ".truth");
    ASSERT_TRUE(truth.has_value());
    // The truth names the image without its directory, so the pair can be moved together.
    EXPECT_EQ(truth->file, std::string(VariantName(v)) + VariantExtension(v));
  }
}

TEST(CardTruthTest, FormatsAndParsesBack) {
  const auto card = RenderCard(Drawer(), VariantRequest(Face::kKind2Back, true, Variant::kSkew, 9));
  ASSERT_TRUE(card.has_value());
  const auto parsed = ParseTruth(FormatTruth(card->truth));
  ASSERT_TRUE(parsed.has_value());
  // Compares the formatted texts, so a field lost or changed in parsing shows up if FormatTruth
  // writes it.
  EXPECT_EQ(FormatTruth(*parsed), FormatTruth(card->truth));
  EXPECT_EQ(parsed->scanner, "IDA3");
  EXPECT_EQ(parsed->side, "back");
  EXPECT_FALSE(parsed->slots[9].empty());
  EXPECT_FALSE(ParseTruth("portrait=1,2\n").has_value());
}

TEST(CardRendererTest, TextLinesHoldTheirLineWithAPaperMargin) {
  for (const char* field : {"name", "sex_nation", "birth", "address", "validity", "number"}) {
    for (Face face : {Face::kKind1Front, Face::kKind2Front}) {
      const auto line = RenderTextLine(Drawer(), face, field, 4);
      // The kind-2 front has no validity line, as it is printed on the back; the renderer must
      // answer nullopt, not an empty image.
      if (face == Face::kKind2Front && std::string(field) == "validity") {
        EXPECT_FALSE(line.has_value());
        continue;
      }
      ASSERT_TRUE(line.has_value()) << field;
      ASSERT_EQ(line->truth.lines.size(), 1u);
      const EngineBox b = line->truth.lines[0].box;
      EXPECT_EQ(b.left, 20) << field;
      // The right edge is inclusive, hence the extra 1: in an image 300 wide, a margin of 20 puts
      // the last ink column at 279.
      EXPECT_EQ(line->image.width - 1 - b.right, 20) << field;
      EXPECT_EQ(b.top, 20) << field;
      EXPECT_FALSE(line->truth.lines[0].text.empty());
    }
  }
}

}  // namespace
}  // namespace mirrit::cardrender::testing
