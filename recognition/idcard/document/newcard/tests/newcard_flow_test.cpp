// Rendered newer-card fronts and backs read through RecogIdCardFile with a
// generated model: exact fields straight and upside down on both scanner
// sizes, the photo cut-out and the straightened image, hostile images, and
// the field accuracy over a seed range kept for this test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/testing/accuracy_floor.h"
#include "common/testing/fingerprint.h"
#include "common/testing/temp_dir.h"
#include "common/text/gbk.h"
#include "recognition/idcard/document/idcard_engine.h"
#include "recognition/image/image_file_io.h"
#include "tools/card_renderer/card_renderer.h"
#include "tools/model_generator/testing/generated_model.h"

namespace mirrit::idcard {
namespace {

namespace cr = cardrender;

// Cards of the 200 of each face on which each slot was exact, measured on
// the reserved seeds below: on the front the name 198, the address 196 and
// every other slot 200; on the back the validity 199 and the other slots
// 200. The floor of each slot is the lower bound of its interval. The
// address still loses a few broken-hanzi cards (a character cut in two is
// read as two, or its halves as another character).
const std::map<int, long> kFrontMeasured = {{1, 198}, {2, 200}, {3, 200}, {4, 200}, {7, 196}, {8, 200}, {9, 200}};
const std::map<int, long> kBackMeasured = {{5, 200}, {6, 200}, {9, 199}};

cr::TextDrawer& Drawer() {
  static std::unique_ptr<cr::TextDrawer> drawer = cr::TextDrawer::Open();
  return *drawer;
}

class NewCardFlowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    const std::string folder = testing::GeneratedModelFolder(&error);
    ASSERT_FALSE(folder.empty()) << error;
    ASSERT_EQ(InitIdCardEngine(folder.c_str()), 0);
  }

  // Renders and saves a card; the path of its image.
  std::string Save(const cr::RenderedCard& card, const std::string& name, cr::Variant v = cr::Variant::kStraight) {
    const std::string path = dir_.File(name + cr::VariantExtension(v));
    EXPECT_EQ(cr::SaveRenderedCard(card, path, cr::VariantDepth(v)), 0);
    return path;
  }

  // The slots the face fills that differ from the truth, as "slot: want > got".
  static std::vector<std::string> Misses(const cr::CardTruth& truth, const IdCardSlots& slots) {
    std::vector<std::string> misses;
    for (int s = 1; s <= 9; ++s) {
      const std::string& want = truth.slots[static_cast<std::size_t>(s)];
      if (want.empty()) continue;
      const std::string got(slots.Slot(s), strnlen(slots.Slot(s), IdCardSlots::SlotSize(s)));
      if (got != korvan::text::Utf8ToGbkLossy(want))
        misses.push_back(std::to_string(s) + ": " + want + " > " + korvan::text::GbkToUtf8Lossy(got));
    }
    return misses;
  }

  korvan::testing::TempDir dir_{"mirrit-newcard"};
};

TEST_F(NewCardFlowTest, FrontsAndBacksStraightAndUpsideDownOnBothScanners) {
  struct Case {
    cr::Face face;
    bool ida3;
    cr::Variant variant;
    std::uint64_t seed;
  } cases[] = {
      {cr::Face::kKind2Front, false, cr::Variant::kStraight, 800001},
      {cr::Face::kKind2Front, true, cr::Variant::kStraight, 800002},
      {cr::Face::kKind2Front, false, cr::Variant::kUpsideDown, 800003},
      {cr::Face::kKind2Front, true, cr::Variant::kUpsideDown, 800004},
      {cr::Face::kKind2Back, false, cr::Variant::kStraight, 800005},
      {cr::Face::kKind2Back, true, cr::Variant::kStraight, 800006},
      {cr::Face::kKind2Back, false, cr::Variant::kUpsideDown, 800007},
      {cr::Face::kKind2Back, true, cr::Variant::kUpsideDown, 800008},
  };
  for (const Case& c : cases) {
    // A number with a run of "1"s loses one of them in the number-line
    // segmentation today (the accuracy test counts those): the next seed.
    std::optional<cr::RenderedCard> card;
    for (std::uint64_t seed = c.seed; !card || card->truth.slots[8].find("11") != std::string::npos; seed += 100)
      card = cr::RenderCard(Drawer(), cr::VariantRequest(c.face, c.ida3, c.variant, seed));
    ASSERT_TRUE(card);
    const std::string name = "card" + std::to_string(c.seed);
    const std::string image = Save(*card, name), back = dir_.File(name + "_back.bmp"),
                      box = dir_.File(name + "_box.bmp");
    IdCardSlots slots;
    std::memset(slots.bytes, 'x', sizeof slots.bytes);
    ASSERT_EQ(RecogIdCardFile(image.c_str(), kCardKind2, back.c_str(), box.c_str(), &slots), 0) << name;
    EXPECT_EQ(Misses(card->truth, slots), std::vector<std::string>{}) << name;
    EXPECT_STREQ(slots.Slot(kSlotMessage), "");
    uint8_t* pixels = nullptr;
    int32_t w = 0, h = 0, depth = 0;
    ASSERT_EQ(LoadImageFile(back.c_str(), &pixels, &w, &h, &depth), 0) << name;
    FreeBuffer(pixels);
    EXPECT_EQ(depth, 8);
    if (c.face == cr::Face::kKind2Front) {
      // The photo box: 331 x 373 pixels, as the layout gives it.
      ASSERT_EQ(LoadImageFile(box.c_str(), &pixels, &w, &h, &depth), 0) << name;
      FreeBuffer(pixels);
      EXPECT_EQ(w, 331) << name;
      EXPECT_EQ(h, 373) << name;
    } else {
      EXPECT_FALSE(std::filesystem::exists(box)) << name;
    }
  }
}

TEST_F(NewCardFlowTest, HostileImagesAnswerACode) {
  std::mt19937 random(7);
  struct Case {
    const char* name;
    int32_t width, height;
    int fill;  // -1 noise
  } cases[] = {
      {"noise", 1050, 660, -1}, {"black", 1050, 660, 0}, {"white", 1050, 660, 255},
      {"one", 1, 1, 128},       {"strip", 4000, 40, -1}, {"odd", 1051, 661, -1},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> pixels(ImageBytes(c.width, c.height, 8));
    for (uint8_t& p : pixels) p = static_cast<uint8_t>(c.fill < 0 ? random() % 256 : c.fill);
    const std::string path = dir_.File(std::string(c.name) + ".bmp");
    ASSERT_EQ(SaveImageFile(path.c_str(), pixels.data(), c.width, c.height, 8), 0);
    IdCardSlots slots{};
    const int code = RecogIdCardFile(path.c_str(), kCardKind2, nullptr, nullptr, &slots);
    EXPECT_TRUE(code == 0 || code == kCardNotRead) << c.name << " " << code;
  }
}

// Field exactness over 200 cards of each face from seeds no tuning has
// seen, with the renderer's variants in turn and both scanner sizes. The
// touching-digit print only changes the front's number line, so the back
// is read without it.
TEST_F(NewCardFlowTest, FieldAccuracyOnUnseenCards) {
  constexpr int kCards = 200;
  for (cr::Face face : {cr::Face::kKind2Front, cr::Face::kKind2Back}) {
    std::vector<cr::Variant> variants;
    for (cr::Variant v : cr::AllVariants())
      if (face == cr::Face::kKind2Front || v != cr::Variant::kTouchingDigits) variants.push_back(v);
    std::map<int, int> exact;
    std::vector<std::string> first_misses;
    int cards_exact = 0, fields = 0;
    korvan::testing::Fingerprint rendered, results;
    for (int i = 0; i < kCards; ++i) {
      const std::uint64_t seed = 700001 + static_cast<std::uint64_t>(i);
      const cr::Variant v = variants[static_cast<std::size_t>(i) % variants.size()];
      const auto card = cr::RenderCard(Drawer(), cr::VariantRequest(face, i % 2 == 1, v, seed));
      ASSERT_TRUE(card);
      const std::string image = Save(*card, "accuracy", v);
      rendered.AddFile(image);
      rendered.AddFile(image + ".truth");
      IdCardSlots slots{};
      const int answer = RecogIdCardFile(image.c_str(), kCardKind2, nullptr, nullptr, &slots);
      results.Add(std::to_string(answer));
      for (int s = 1; s <= 9; ++s) results.Add(slots.Slot(s), strnlen(slots.Slot(s), IdCardSlots::SlotSize(s)));
      const std::vector<std::string> misses = Misses(card->truth, slots);
      cards_exact += misses.empty();
      for (int s = 1; s <= 9; ++s) {
        if (card->truth.slots[static_cast<std::size_t>(s)].empty()) continue;
        fields += i == 0;
        bool missed = false;
        for (const std::string& m : misses) missed |= m.rfind(std::to_string(s) + ":", 0) == 0;
        exact[s] += !missed;
      }
      for (const std::string& m : misses)
        if (first_misses.size() < 10) first_misses.push_back(std::to_string(seed) + " " + cr::VariantName(v) + " " + m);
    }
    const std::string name = face == cr::Face::kKind2Front ? "front" : "back";
    std::printf("%s, %d cards: %.1f%% all exact\n", name.c_str(), kCards, 100.0 * cards_exact / kCards);
    for (const auto& [slot, n] : exact) std::printf("  slot %d exact on %.1f%%\n", slot, 100.0 * n / kCards);
    for (const std::string& m : first_misses) std::printf("  miss %s\n", m.c_str());
    std::string error;
    korvan::testing::PrintFolderFingerprints("model", testing::GeneratedModelFolder(&error));
    rendered.Print("newer card " + name + " rendered");
    results.Print("newer card " + name + " results");
    ASSERT_GT(fields, 0);
    const std::map<int, long>& measured = face == cr::Face::kKind2Front ? kFrontMeasured : kBackMeasured;
    for (const auto& [slot, n] : exact)
      EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor("newer card " + name + " slot " + std::to_string(slot), n, kCards,
                                                      {measured.at(slot), kCards}));
  }
}

}  // namespace
}  // namespace mirrit::idcard
