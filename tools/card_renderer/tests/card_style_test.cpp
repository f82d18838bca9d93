/*
 * Draws card requests, names and card contents over runs of fixed seeds and checks the promises
 * the style sets make to one another. Requests for the same face and seed are compared across
 * sets, which shows what a derived set keeps from its base and what it draws anew. Several loops
 * pair hard limits on a single card with totals taken after the loop, so that a generator stuck on
 * one value fails as well as one that leaves its range. The last test takes some of the requests
 * on through rendering, saving and loading. The tests that draw share one TextDrawer.
 */
#include "tools/card_renderer/card_style.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "common/testing/temp_dir.h"
#include "recognition/idcard/classifier/class_prior_table.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/image/image_buffer.h"
#include "recognition/image/image_file_io.h"
#include "tools/card_renderer/card_content.h"
#include "tools/card_renderer/card_truth.h"
#include "tools/card_renderer/text_lists.h"
#include "tools/fonts/font_face.h"

namespace mirrit::cardrender::testing {
namespace {

// Opened on the first call and kept for the rest of the run, so that faces it has already loaded
// are reused by the later tests.
TextDrawer& Drawer() {
  static std::unique_ptr<TextDrawer> drawer = TextDrawer::Open();
  return *drawer;
}

// The seed loops below run once for each of these, so a change here shifts the totals they check:
// 300 seeds make 900 cards.
constexpr Face kFaces[] = {Face::kKind1Front, Face::kKind2Front, Face::kKind2Back};


// The sets split the space: the held-out set always draws its face, weight
// band and paper band; the tuning set never draws any of them.
TEST(CardStyleTest, HeldOutPartIsNeverDrawnForTuning) {
  // A negative index means the face is not listed. The test stops there, because the inequality
  // checks on the tuning cards would then pass without proving anything.
  const int held_face = fonts::CjkFaceIndex(kHeldOutFace);
  ASSERT_GE(held_face, 0);
  std::set<int> tuning_faces;
  for (Face face : kFaces)
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
      // Odd and even seeds alternate the second argument, so both of its values are covered for
      // each face.
      const RenderRequest t = StyledRequest(face, seed % 2 == 1, StyleSet::kTuning, seed);
      tuning_faces.insert(t.print.hanzi_face);
      EXPECT_NE(t.print.hanzi_face, held_face);
      // The band depends on the card face and on the hanzi face drawn, so it is looked up for each
      // request. It is half open: a weight equal to low is held out, one equal to high belongs to
      // tuning again.
      const WeightBand band = HeldOutWeightBand(face, t.print.hanzi_face);
      EXPECT_TRUE(t.print.value_embolden_64 < band.low || t.print.value_embolden_64 >= band.high) << seed;
      EXPECT_GE(t.print.value_embolden_64, 0);
      // Unlike high, heaviest is inclusive: a tuning card may be printed at exactly this weight.
      EXPECT_LE(t.print.value_embolden_64, band.heaviest);
      EXPECT_TRUE(t.print.paper < kHeldOutPaperLow || t.print.paper >= kHeldOutPaperHigh) << seed;

      const RenderRequest h = StyledRequest(face, seed % 2 == 1, StyleSet::kHeldOut, seed);
      EXPECT_EQ(h.print.hanzi_face, held_face);
      const WeightBand held = HeldOutWeightBand(face, h.print.hanzi_face);
      EXPECT_GE(h.print.value_embolden_64, held.low);
      EXPECT_LT(h.print.value_embolden_64, held.high);
      EXPECT_GE(h.print.paper, kHeldOutPaperLow);
      EXPECT_LT(h.print.paper, kHeldOutPaperHigh);
    }
  // Taken over all 1200 tuning cards: exactly four hanzi faces must turn up, so both a face that
  // is never drawn and an additional one fail here.
  EXPECT_EQ(tuning_faces.size(), 4u);
}

// The touching sets are their base sets' cards printed with spread ink:
// the held-out one only inside the held-out band of radii, the tuning one
// only outside it. The Ming set prints the held-out cards in the Ming face,
// the tuning-serif set the tuning cards in the trained Ming faces, outside
// the held-out bands of weight and spread.
TEST(CardStyleTest, TouchingAndMingSetsKeepTheirBaseCards) {
  const int ming = fonts::CjkFaceIndex(kMingFace);
  ASSERT_GE(ming, 0);
  // The sets gather the distinct values seen, to show after the loop that the draws vary and do
  // not merely stay in range.
  std::set<int> tuning_radii, held_radii, serif_faces;
  int ming_spread = 0, serif_spread = 0;
  for (Face face : kFaces)
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
      const bool ida3 = seed % 2 == 1;
      const RenderRequest base = StyledRequest(face, ida3, StyleSet::kTuning, seed);
      const RenderRequest held_base = StyledRequest(face, ida3, StyleSet::kHeldOut, seed);
      // The base sets print without spread, so any spread found in the touching sets below was
      // added by those sets.
      EXPECT_EQ(base.print.ink_spread_64, 0);
      EXPECT_EQ(held_base.print.ink_spread_64, 0);
      const RenderRequest t = StyledRequest(face, ida3, StyleSet::kTuningTouching, seed);
      const RenderRequest h = StyledRequest(face, ida3, StyleSet::kHeldOutTouching, seed);
      const RenderRequest m = StyledRequest(face, ida3, StyleSet::kMing, seed);
      const RenderRequest s = StyledRequest(face, ida3, StyleSet::kTuningSerif, seed);
      EXPECT_TRUE(s.print.hanzi_face == fonts::CjkFaceIndex(kTuningSerifFaces[0]) ||
                  s.print.hanzi_face == fonts::CjkFaceIndex(kTuningSerifFaces[1]));
      serif_faces.insert(s.print.hanzi_face);
      // The serif set takes its paper from the tuning card of the same seed, while its weight is
      // checked against the band of its own face, since bands differ by face.
      EXPECT_EQ(s.print.paper, base.print.paper);
      const WeightBand serif_band = HeldOutWeightBand(face, s.print.hanzi_face);
      EXPECT_TRUE(s.print.value_embolden_64 < serif_band.low || s.print.value_embolden_64 >= serif_band.high);
      EXPECT_LE(s.print.value_embolden_64, serif_band.heaviest);
      // Spread is optional in this set: zero is allowed and only counted as absent, while a
      // positive radius must keep out of the held-out band.
      if (s.print.ink_spread_64 > 0) {
        ++serif_spread;
        EXPECT_TRUE(s.print.ink_spread_64 < kHeldOutSpreadLow || s.print.ink_spread_64 >= kHeldOutSpreadHigh);
      }
      // Same seed, same card: face, weight and skew must match the base exactly, which holds only
      // if drawing the spread does not disturb the values drawn for the base.
      EXPECT_EQ(t.print.hanzi_face, base.print.hanzi_face);
      EXPECT_EQ(t.print.value_embolden_64, base.print.value_embolden_64);
      EXPECT_EQ(t.skew_degrees, base.skew_degrees);
      EXPECT_EQ(h.print.hanzi_face, held_base.print.hanzi_face);
      EXPECT_EQ(h.print.paper, held_base.print.paper);
      // The tuning radii lie on both sides of a hole: from kSpreadLow up to the held-out band, and
      // from its upper end through kSpreadHigh, which is itself allowed.
      EXPECT_TRUE(t.print.ink_spread_64 < kHeldOutSpreadLow || t.print.ink_spread_64 >= kHeldOutSpreadHigh) << seed;
      EXPECT_GE(t.print.ink_spread_64, kSpreadLow);
      EXPECT_LE(t.print.ink_spread_64, kSpreadHigh);
      EXPECT_GE(h.print.ink_spread_64, kHeldOutSpreadLow);
      EXPECT_LT(h.print.ink_spread_64, kHeldOutSpreadHigh);
      EXPECT_LE(t.print.squeeze, kMaxSqueeze);
      // Radii are grouped into steps of 8/64, an eighth of a pixel, so 40 and 47 both fall in
      // group 5. The held-out radii use steps of a quarter pixel, as their band is only a part of
      // the range.
      tuning_radii.insert(t.print.ink_spread_64 / 8);
      held_radii.insert(h.print.ink_spread_64 / 16);
      EXPECT_EQ(m.print.hanzi_face, ming);
      EXPECT_NE(t.print.hanzi_face, ming);
      // The paper comes from the held-out card of the same seed; the weight is checked against the
      // band of the Ming face, not that of the held-out face.
      EXPECT_EQ(m.print.paper, held_base.print.paper);
      const WeightBand band = HeldOutWeightBand(face, ming);
      EXPECT_GE(m.print.value_embolden_64, band.low);
      EXPECT_LT(m.print.value_embolden_64, band.high);
      if (m.print.ink_spread_64 > 0) {
        ++ming_spread;
        EXPECT_GE(m.print.ink_spread_64, kHeldOutSpreadLow);
        EXPECT_LT(m.print.ink_spread_64, kHeldOutSpreadHigh);
      }
    }
  // At least five different groups must appear, so nearly equal radii cannot pass for variety.
  EXPECT_GT(tuning_radii.size(), 4u);
  EXPECT_GE(held_radii.size(), 2u);
  // Three faces with 300 seeds give 900 cards, so these limits ask that more than a third but
  // fewer than two thirds of them carry spread ink. The serif count below is held to the same
  // share.
  EXPECT_GT(ming_spread, 300);
  EXPECT_LT(ming_spread, 600);
  EXPECT_EQ(serif_faces.size(), 2u);
  EXPECT_GT(serif_spread, 300);
  EXPECT_LT(serif_spread, 600);
  // Each name must parse back to the set it came from, which also fails if two sets share a name.
  for (StyleSet set : {StyleSet::kTuning, StyleSet::kHeldOut, StyleSet::kTuningTouching, StyleSet::kHeldOutTouching,
                       StyleSet::kMing, StyleSet::kTuningSerif})
    EXPECT_EQ(StyleSetFromName(StyleSetName(set)), set);
}

// Spread ink closes the gaps of print that stood apart: a 1 and the hanzi
// after it, two hanzi.
TEST(CardStyleTest, SpreadInkMakesNeighboursTouch) {
  for (const char* text : {"1栋", "区玉"}) {
    // Indexed by the spread flag: entry 0 counts the pieces of the plain print, entry 1 those of
    // the spread print.
    int components[2] = {0, 0};
    for (int spread : {0, 1}) {
      Canvas canvas(200, 80, 230.0f);
      TextStyle style;
      style.pixel_size = 38;
      style.ascii_size = 38;
      // The spread print is also set closer, by the largest squeeze a style may use, and takes the
      // largest radius. This checks the strongest setting, not that every radius joins neighbours.
      style.spacing = spread ? 2 - kMaxSqueeze : 2;
      style.embolden_64 = 96;
      style.spread_64 = spread ? kSpreadHigh : 0;
      Drawer().Draw(canvas, text, 20, 55, style);
      // The region takes in the whole 200 by 80 canvas, its bounds being inclusive, so ink that
      // grows outwards is still counted.
      components[spread] = static_cast<int>(InkComponents(canvas, {0, 199, 0, 79}, 128.0f).size());
    }
    // The plain print must start with two or more pieces; otherwise there would be no gap to close
    // and the next check could not show anything.
    EXPECT_GE(components[0], 2) << text;
    EXPECT_LT(components[1], components[0]) << text;
  }
}

// Holds one face and one set fixed and varies only the seed, so every difference counted here
// comes from the seed.
TEST(CardStyleTest, EachCardDrawsItsOwnScan) {
  std::set<int> qualities, blurs;
  int colour = 0, turned = 0, jpeg = 0, large_skew = 0;
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    const RenderRequest r = StyledRequest(Face::kKind2Front, false, StyleSet::kTuning, seed);
    EXPECT_EQ(r.seed, seed);
    EXPECT_TRUE(r.print.number_label);
    EXPECT_LE(std::abs(r.skew_degrees), 3.0);
    EXPECT_LE(std::abs(r.print.placement.dx), 18);
    EXPECT_LE(std::abs(r.print.placement.dy), 18);
    // Adds one for each card skewed by more than 2.5 degrees, to show that the outer part of the
    // allowed 3 degrees is really used.
    large_skew += std::abs(r.skew_degrees) > 2.5;
    colour += r.colour;
    turned += r.upside_down;
    jpeg += r.jpeg_quality > 0;
    qualities.insert(r.jpeg_quality);
    blurs.insert(r.blur_passes);
    // The same seed gives the same card.
    const RenderRequest again = StyledRequest(Face::kKind2Front, false, StyleSet::kTuning, seed);
    EXPECT_EQ(again.print.value_embolden_64, r.print.value_embolden_64);
    EXPECT_EQ(again.skew_degrees, r.skew_degrees);
  }
  // These are loose lower limits on 300 cards, for example more than one in six in colour. They
  // catch an option that is hardly ever drawn without fixing its exact share.
  EXPECT_GT(colour, 50);
  EXPECT_GT(turned, 40);
  EXPECT_GT(jpeg, 80);
  EXPECT_GT(large_skew, 10);
  EXPECT_GT(qualities.size(), 20u);
  // An exact count: three different numbers of blur passes must occur, no more and no fewer.
  EXPECT_EQ(blurs.size(), 3u);
}

// Uses many seeds because the checks after the loop need even the rarest nation and the rarest
// lengths to turn up at least once.
TEST(VariedContentTest, NamesNationsAndAddressLinesSpanTheirRanges) {
  std::set<std::size_t> name_lengths, address_lines;
  std::set<std::string> nations;
  for (std::uint64_t seed = 1; seed <= 2000; ++seed) {
    const CardContent c = MakeVariedCardContent(2, seed);
    // A hanzi of these names takes three bytes in UTF-8, so a name of 9 bytes has 3 characters.
    name_lengths.insert(c.name.size() / 3);
    address_lines.insert(c.address_lines.size());
    nations.insert(c.nation);
    EXPECT_TRUE(IdNumberCheckValid(c.id_number)) << c.id_number;
    EXPECT_NE(c.authority.find("公安局"), std::string::npos);
  }
  // Equality of the sets works both ways: a length that never occurs fails, and so does one
  // outside the range.
  EXPECT_EQ(name_lengths, (std::set<std::size_t>{2, 3, 4}));
  EXPECT_EQ(address_lines, (std::set<std::size_t>{1, 2, 3}));
  // Varied cards draw from the full list, including the nation that DrawnNations leaves out.
  EXPECT_EQ(nations.size(), Nations().size());
}

// The name sets draw names of their own lengths and surnames, the rest of
// the card as its seed draws it.
TEST(NameSetTest, LongAndLookAlikeNames) {
  std::set<std::size_t> long_lengths, look_alike_lengths;
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    long_lengths.insert(NameOfSet(NameSet::kLong, seed).size() / 3);
    const std::string name = NameOfSet(NameSet::kLookAlikeSurnames, seed);
    look_alike_lengths.insert(name.size() / 3);
    // The first three bytes are the first hanzi, which must be a whole surname from the list.
    EXPECT_NE(std::find(LookAlikeSurnames().begin(), LookAlikeSurnames().end(), name.substr(0, 3)),
              LookAlikeSurnames().end())
        << name;
  }
  EXPECT_EQ(long_lengths, (std::set<std::size_t>{3, 4}));
  EXPECT_EQ(look_alike_lengths, (std::set<std::size_t>{2, 3}));
  EXPECT_EQ(NameOfSet(NameSet::kDrawn, 7), "");
  for (const NameSet set : {NameSet::kDrawn, NameSet::kLong, NameSet::kLookAlikeSurnames}) {
    NameSet parsed = NameSet::kDrawn;
    ASSERT_TRUE(NameSetFromName(NameSetName(set), &parsed));
    EXPECT_EQ(parsed, set);
  }
  // Starts from a value other than kDrawn, so that a failed parse which reset its output would be
  // noticed.
  NameSet unchanged = NameSet::kLong;
  EXPECT_FALSE(NameSetFromName("short", &unchanged));
  EXPECT_EQ(unchanged, NameSet::kLong);
}

// Every character of the varied content is one the classifier can propose.
TEST(VariedContentTest, EveryCharacterIsProposable) {
  // Copied into a set because membership is looked up for each character of each text below.
  const std::set<int> excluded(idcard::ExcludedClassList().begin(), idcard::ExcludedClassList().end());
  // The number label is not read: it may hold characters never proposed.
  std::vector<std::string> texts = {"单元室"};
  texts.insert(texts.end(), CompoundSurnames().begin(), CompoundSurnames().end());
  texts.insert(texts.end(), LongNameCompoundSurnames().begin(), LongNameCompoundSurnames().end());
  texts.insert(texts.end(), LookAlikeSurnames().begin(), LookAlikeSurnames().end());
  texts.insert(texts.end(), Nations().begin(), Nations().end());
  for (const Province& p : MoreProvinces()) {
    texts.push_back(p.name);
    texts.insert(texts.end(), p.places.begin(), p.places.end());
  }
  for (const std::string& t : texts) {
    // No value means that some character has no class at all. That must stop the test before the
    // result is dereferenced.
    const auto classes = shared::ClassesOfText(t);
    ASSERT_TRUE(classes.has_value()) << t;
    for (int c : *classes) EXPECT_EQ(excluded.count(c), 0u) << t;
  }
}

// A varied card of every face and set draws, keeps its layout's lines in
// the truth and saves in the format and depth it drew.
TEST(StyledCardTest, RendersAndSavesEveryFace) {
  korvan::testing::TempDir dir;
  for (StyleSet set :
       {StyleSet::kTuning, StyleSet::kHeldOut, StyleSet::kHeldOutTouching, StyleSet::kMing, StyleSet::kTuningSerif})
    for (Face face : kFaces)
      for (std::uint64_t seed : {3u, 8u}) {
        // Seeds 3 and 8 are odd and even, so each face and set is rendered with both values of the
        // flag.
        const RenderRequest r = StyledRequest(face, seed % 2 == 1, set, seed);
        const auto card = RenderCard(Drawer(), r);
        ASSERT_TRUE(card.has_value()) << "a CJK face is not installed";
        EXPECT_EQ(card->truth.variant, StyleSetName(set));
        EXPECT_EQ(card->truth.upside_down, r.upside_down);
        if (face == Face::kKind2Front) {
          bool labelled = false;
          // The label must stand in a line whose field is the number itself, so finding the text
          // elsewhere on the card does not count.
          for (const auto& line : card->truth.lines)
            labelled |= line.field == "number" && line.text.find("公民身份号码") != std::string::npos;
          EXPECT_TRUE(labelled);
        }
        // The name holds only seed and extension, so later faces and sets write over the same
        // file. Each one is therefore read back before the next is saved.
        const std::string path = dir.File(std::string("card") + std::to_string(seed) + RequestExtension(r));
        ASSERT_EQ(SaveRenderedCard(*card, path, RequestDepth(r)), 0);
        uint8_t* pixels = nullptr;
        int32_t w = 0, h = 0, depth = 0;
        ASSERT_EQ(LoadImageFile(path.c_str(), &pixels, &w, &h, &depth), 0) << path;
        // Only size and depth are compared, so the loaded pixels are released at once.
        FreeBuffer(pixels);
        EXPECT_EQ(w, card->image.width);
        EXPECT_EQ(h, card->image.height);
        EXPECT_EQ(depth, RequestDepth(r));
      }
}

}  // namespace
}  // namespace mirrit::cardrender::testing
