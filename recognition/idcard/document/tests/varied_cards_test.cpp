// Cards the engine was never tuned on: the renderer's held-out styles (a
// CJK face neither the model nor the tuning saw, a band of value weights and
// a band of paper tones, with every other variation of a real scan drawn per
// card), also printed touching and in a Ming face, read through
// RecogIdCardFile with the generated model. The share of
// cards with every field exact, per face, must not fall significantly below
// what was measured on these reserved seeds (the benchmark's --style
// tuning reports the tuning set beside it).
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/testing/accuracy_floor.h"
#include "common/testing/fingerprint.h"
#include "common/testing/temp_dir.h"
#include "common/text/gbk.h"
#include "recognition/idcard/document/idcard_engine.h"
#include "recognition/idcard/document/tests/engine_on_generated_model.h"
#include "tools/card_renderer/card_style.h"

namespace mirrit::idcard {
namespace {

namespace cr = cardrender;
using korvan::testing::MeasuredFigure;

// Held-out seeds reserved for this test (never read while tuning).
constexpr std::uint64_t kFirstSeed = 910001;
constexpr int kCardsPerFace = 100;

struct FaceCase {
  const char* name;
  cr::Face face;
  // Cards with every field exact among the kCardsPerFace reserved cards,
  // as measured when the floor was set.
  MeasuredFigure measured;
};

const FaceCase kFaces[] = {
    {"kind-1 front", cr::Face::kKind1Front, {99, kCardsPerFace}},
    {"newer front", cr::Face::kKind2Front, {98, kCardsPerFace}},
    {"newer back", cr::Face::kKind2Back, {100, kCardsPerFace}},
};

class VariedCardsTest : public testing::EngineOnGeneratedModelTest {
 protected:
  // Reads one card; whether every field the face fills is exact. Adds the
  // card and the answer to the fingerprints.
  bool ReadExact(cr::TextDrawer& drawer, const cr::RenderRequest& request, korvan::testing::Fingerprint& input,
                 korvan::testing::Fingerprint& output, std::vector<std::string>& misses) {
    const auto card = cr::RenderCard(drawer, request);
    if (!card) {
      ADD_FAILURE() << "a CJK face of the card is not installed (scripts/install-deps.sh)";
      return false;
    }
    const std::string path = dir_.File(std::string("card") + cr::RequestExtension(request));
    EXPECT_EQ(cr::SaveRenderedCard(*card, path, cr::RequestDepth(request)), 0);
    input.AddFile(path);
    IdCardSlots slots{};
    RecogIdCardFile(path.c_str(), card->truth.kind, nullptr, nullptr, &slots);
    bool exact = true;
    for (int s = 1; s <= 9; ++s) {
      const std::string& want = card->truth.slots[static_cast<std::size_t>(s)];
      if (want.empty() || (s == 9 && want == " ")) continue;
      const std::string got(slots.Slot(s), strnlen(slots.Slot(s), IdCardSlots::SlotSize(s)));
      output.Add(got);
      if (got != korvan::text::Utf8ToGbkLossy(want)) {
        exact = false;
        if (misses.size() < 12)
          misses.push_back("seed " + std::to_string(request.seed) + " slot " + std::to_string(s) + ": " + want + " > " +
                           korvan::text::GbkToUtf8Lossy(got));
      }
    }
    return exact;
  }

  // Cards of `set` with every field exact, of kCardsPerFace from kFirstSeed.
  long ExactCards(cr::StyleSet set, const FaceCase& f) {
    auto drawer = cr::TextDrawer::Open();
    EXPECT_NE(drawer, nullptr);
    if (!drawer) return 0;
    korvan::testing::Fingerprint input, output;
    std::vector<std::string> misses;
    long exact = 0;
    for (int k = 0; k < kCardsPerFace; ++k) {
      const std::uint64_t seed = kFirstSeed + static_cast<std::uint64_t>(k);
      exact += ReadExact(*drawer, cr::StyledRequest(f.face, k % 2 == 1, set, seed), input, output, misses);
    }
    const std::string what = std::string(f.name) + " " + cr::StyleSetName(set);
    std::printf("%s\n%s\n", input.Line(what + " cards").c_str(), output.Line(what + " answers").c_str());
    for (const std::string& m : misses) std::printf("  miss: %s\n", m.c_str());
    return exact;
  }

  korvan::testing::TempDir dir_{"mirrit-varied"};
};

TEST_F(VariedCardsTest, HeldOutStylesEveryFieldExact) {
  for (const FaceCase& f : kFaces) {
    const long exact = ExactCards(cr::StyleSet::kHeldOut, f);
    EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor(std::string(f.name) + " held-out cards all exact", exact,
                                                    kCardsPerFace, f.measured));
  }
}

// The same reserved cards printed touching (held-out ink spread: neighbours
// joined, a 1 into the hanzi after it) and in the Ming face neither the
// model nor the tuning saw (half of them with spread ink).
struct SetCase {
  cr::StyleSet set;
  const char* face_name;
  cr::Face face;
  MeasuredFigure measured;
};

const SetCase kTouchingAndMing[] = {
    {cr::StyleSet::kHeldOutTouching, "kind-1 front", cr::Face::kKind1Front, {98, kCardsPerFace}},
    {cr::StyleSet::kHeldOutTouching, "newer front", cr::Face::kKind2Front, {98, kCardsPerFace}},
    {cr::StyleSet::kHeldOutTouching, "newer back", cr::Face::kKind2Back, {98, kCardsPerFace}},
    {cr::StyleSet::kMing, "kind-1 front", cr::Face::kKind1Front, {96, kCardsPerFace}},
    {cr::StyleSet::kMing, "newer front", cr::Face::kKind2Front, {93, kCardsPerFace}},
    {cr::StyleSet::kMing, "newer back", cr::Face::kKind2Back, {98, kCardsPerFace}},
};

TEST_F(VariedCardsTest, TouchingPrintAndMingFaceEveryFieldExact) {
  for (const SetCase& c : kTouchingAndMing) {
    const FaceCase f{c.face_name, c.face, c.measured};
    const long exact = ExactCards(c.set, f);
    EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor(
        std::string(c.face_name) + " " + cr::StyleSetName(c.set) + " cards all exact", exact, kCardsPerFace,
        c.measured));
  }
}

// A card's answer depends on the card alone: read again, and read after
// other cards, it gives the same slots. (Tuning kind-1 seed 11 once kept a
// digit template or line statistic of the card before it.)
TEST_F(VariedCardsTest, ACardReadsTheSameWhateverWasReadBefore) {
  auto drawer = cr::TextDrawer::Open();
  ASSERT_NE(drawer, nullptr);
  const auto answer = [&](const std::string& path, int kind) {
    IdCardSlots slots{};
    const int code = RecogIdCardFile(path.c_str(), kind, nullptr, nullptr, &slots);
    std::string text = std::to_string(code);
    for (int s = 0; s <= 9; ++s)
      text += "|" + std::string(slots.Slot(s), strnlen(slots.Slot(s), IdCardSlots::SlotSize(s)));
    return text;
  };
  for (const cr::Face face : {cr::Face::kKind1Front, cr::Face::kKind2Front, cr::Face::kKind2Back}) {
    std::vector<std::pair<std::string, int>> cards;
    for (std::uint64_t seed = 9; seed <= 12; ++seed) {
      const cr::RenderRequest request = cr::StyledRequest(face, false, cr::StyleSet::kTuning, seed);
      const auto card = cr::RenderCard(*drawer, request);
      ASSERT_TRUE(card);
      const std::string path = dir_.File("alone" + std::to_string(static_cast<int>(face)) + "_" + std::to_string(seed) +
                                         cr::RequestExtension(request));
      ASSERT_EQ(cr::SaveRenderedCard(*card, path, cr::RequestDepth(request)), 0);
      cards.emplace_back(path, card->truth.kind);
    }
    std::vector<std::string> first;
    for (const auto& [path, kind] : cards) first.push_back(answer(path, kind));
    // Backwards, each card read twice in a row.
    for (std::size_t i = cards.size(); i-- > 0;) {
      EXPECT_EQ(answer(cards[i].first, cards[i].second), first[i]) << cards[i].first;
      EXPECT_EQ(answer(cards[i].first, cards[i].second), first[i]) << cards[i].first << " read twice";
    }
  }
}

}  // namespace
}  // namespace mirrit::idcard
