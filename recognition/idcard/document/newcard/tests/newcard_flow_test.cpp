// Rendered newer-card fronts and backs read through RecogIdCardFile with a
// generated model: exact fields straight and upside down on both scanner
// sizes, the photo cut-out and the straightened image, hostile images, a
// number printed in a smaller type or failing its check, and the field
// accuracy over a seed range kept for this test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/testing/accuracy_floor.h"
#include "common/testing/fingerprint.h"
#include "common/testing/temp_dir.h"
#include "common/text/gbk.h"
#include "recognition/idcard/document/idcard_engine.h"
#include "recognition/idcard/document/idcard_engine_state.h"
#include "recognition/idcard/document/newcard/new_back_page.h"
#include "recognition/idcard/document/tests/engine_on_generated_model.h"
#include "recognition/image/image_buffer.h"
#include "recognition/image/image_file_io.h"
#include "tools/card_renderer/card_renderer.h"
#include "tools/card_renderer/card_style.h"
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
const std::map<int, long> kFrontMeasured = {{1, 199}, {2, 200}, {3, 200}, {4, 200}, {7, 196}, {8, 200}, {9, 200}};
const std::map<int, long> kBackMeasured = {{5, 200}, {6, 200}, {9, 199}};

cr::TextDrawer& Drawer() {
  static std::unique_ptr<cr::TextDrawer> drawer = cr::TextDrawer::Open();
  return *drawer;
}

class NewCardFlowTest : public testing::EngineOnGeneratedModelTest {
 protected:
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

// Joins the dots of the card's dotted dates to a neighbouring digit, as
// heavy or blurred print does: each small square blob that stands on the
// baseline of a digit-high blob beside it is moved against that digit (the
// digit before it, every other dot the digit after it). The number of dots
// moved.
int JoinDotsToDigits(cr::EngineImage& image) {
  const int w = image.width, h = image.height;
  const std::size_t stride = ImageStride(w, 8);
  // Picture row y (0 at the top) of the bottom-up engine image.
  const auto at = [&](int x, int y) -> std::uint8_t& {
    return image.pixels[static_cast<std::size_t>(h - 1 - y) * stride + static_cast<std::size_t>(x)];
  };
  struct Blob {
    int left, right, top, bottom;
  };
  std::vector<int> label(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), -1);
  std::vector<Blob> blobs;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (at(x, y) >= 110 || label[static_cast<std::size_t>(y) * w + x] >= 0) continue;
      Blob b{x, x, y, y};
      std::vector<std::pair<int, int>> stack{{x, y}};
      label[static_cast<std::size_t>(y) * w + x] = static_cast<int>(blobs.size());
      while (!stack.empty()) {
        const auto [px, py] = stack.back();
        stack.pop_back();
        b = {std::min(b.left, px), std::max(b.right, px), std::min(b.top, py), std::max(b.bottom, py)};
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int nx = px + dx, ny = py + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h || at(nx, ny) >= 110) continue;
          int& l = label[static_cast<std::size_t>(ny) * w + nx];
          if (l >= 0) continue;
          l = static_cast<int>(blobs.size());
          stack.emplace_back(nx, ny);
        }
      }
      blobs.push_back(b);
    }
  int joined = 0;
  for (const Blob& dot : blobs) {
    const int dw = dot.right - dot.left + 1, dh = dot.bottom - dot.top + 1;
    if (dw < 3 || dw > 12 || dh < 3 || dh > 12 || std::abs(dw - dh) > 4) continue;
    const bool after = joined % 2 == 1;
    for (const Blob& digit : blobs) {
      const int gh = digit.bottom - digit.top + 1;
      const int gap = after ? digit.left - dot.right - 1 : dot.left - digit.right - 1;
      if (gh < 20 || gh > 45 || gap < 1 || gap > 12 || std::abs(digit.bottom - dot.bottom) > 3) continue;
      // Moved one column into the digit's columns, the dot's pixels drawn
      // over with the paper just above it.
      const int shift = after ? gap + 1 : -(gap + 1);
      const std::uint8_t paper = at(dot.left, std::max(0, dot.top - 3));
      std::vector<std::uint8_t> grey;
      for (int y = dot.top; y <= dot.bottom; ++y)
        for (int x = dot.left; x <= dot.right; ++x) {
          grey.push_back(at(x, y));
          at(x, y) = paper;
        }
      std::size_t k = 0;
      for (int y = dot.top; y <= dot.bottom; ++y)
        for (int x = dot.left; x <= dot.right; ++x, ++k) at(x + shift, y) = std::min(at(x + shift, y), grey[k]);
      ++joined;
      break;
    }
  }
  return joined;
}

// Long-term backs (one date only, nothing to pair it with) whose dots
// were moved against their digits: 14 of the 16 measured read their start
// whole; the two missed read a 0 with a dot joined to its left as a 9.
TEST_F(NewCardFlowTest, BackDatesWithDotsJoinedToDigits) {
  constexpr long kCards = 16;
  long cards = 0, exact = 0;
  std::vector<std::string> misses;
  for (std::uint64_t seed = 830001; seed < 830200 && cards < kCards; ++seed) {
    auto card = cr::RenderCard(Drawer(), cr::VariantRequest(cr::Face::kKind2Back, false, cr::Variant::kStraight, seed));
    ASSERT_TRUE(card);
    if (card->truth.slots[6] != "长期") continue;
    ++cards;
    ASSERT_GE(JoinDotsToDigits(card->image), 2) << seed;
    const std::string image = Save(*card, "joined_dots");
    IdCardSlots slots{};
    ASSERT_EQ(RecogIdCardFile(image.c_str(), kCardKind2, nullptr, nullptr, &slots), 0) << seed;
    bool whole = true;
    for (const std::string& m : Misses(card->truth, slots)) {
      if (m[0] != '5' && m[0] != '6') continue;
      whole = false;
      misses.push_back(std::to_string(seed) + " " + m);
    }
    exact += whole;
  }
  ASSERT_EQ(cards, kCards);
  for (const std::string& m : misses) std::printf("  miss %s\n", m.c_str());
  EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor("backs with joined dots", exact, kCards, {14, kCards}));
}

// The authority line of an independently drawn back of heavy WQY Zen Hei
// print (renderer seed 10378), cut from the engine's smoothed image: 都's
// 阝 joined to 市 by a bar, the hub reads 成都市 as 成者随. The line's pair
// of hanzi is regrouped at a hanzi's width.
TEST_F(NewCardFlowTest, AuthorityHanziJoinedToTheNextRegrouped) {
  const std::string path = std::string(MIRRIT_NEWCARD_TEST_DATA) + "/authority_joined_hanzi.bmp";
  uint8_t* raw = nullptr;
  int32_t width = 0, height = 0, depth = 0;
  ASSERT_EQ(LoadImageFile(path.c_str(), &raw, &width, &height, &depth), 0);
  const std::unique_ptr<uint8_t, void (*)(void*)> pixels(raw, FreeBuffer);
  ASSERT_EQ(depth, 8);
  const PixelWindow boxes[2] = {{20, 243, 10, 46}, {}};
  NewLineRecords records{};
  ASSERT_EQ(ReadBackLines(IdCardEngine().context.segmentation, pixels.get(), width, height, boxes, records), 2);
  EXPECT_EQ(korvan::text::GbkToUtf8Lossy(AuthorityText(records[0])), "成都市公安局");
}

// Authority lines cut from the engine's smoothed image of a back. Tuning
// backs of serif print: the plain binarisation drops the left halves of
// 丰's thin bars (新丰县公安局 read 新声县, renderer seed 28262) and 三's
// blurred bars whole (三河市公安局 read 封可市, seed 30016), no listed
// office; read again keeping pale and faint hairlines, each names the
// listed one. A line whose office is listed as first read keeps that
// reading (成都市, regrouped as above).
TEST_F(NewCardFlowTest, AuthorityNamingNoListedOfficeReadAgainKeepingPaleHairlines) {
  struct Case {
    std::string file;
    PixelWindow box;
    std::string first, office;
  } const cases[] = {
      {"authority_pale_hairlines.bmp", {20, 239, 10, 45}, "新声县公安局", "新丰县公安局"},
      {"authority_faint_bars.bmp", {20, 269, 10, 44}, "封可市公安局", "三河市公安局"},
      {"authority_joined_hanzi.bmp", {20, 243, 10, 46}, "成都市公安局", "成都市公安局"},
  };
  for (const Case& c : cases) {
    const std::string path = std::string(MIRRIT_NEWCARD_TEST_DATA) + "/" + c.file;
    uint8_t* raw = nullptr;
    int32_t width = 0, height = 0, depth = 0;
    ASSERT_EQ(LoadImageFile(path.c_str(), &raw, &width, &height, &depth), 0) << c.file;
    const std::unique_ptr<uint8_t, void (*)(void*)> pixels(raw, FreeBuffer);
    ASSERT_EQ(depth, 8);
    const PixelWindow boxes[2] = {c.box, {}};
    NewLineRecords records{};
    ASSERT_EQ(ReadBackLines(IdCardEngine().context.segmentation, pixels.get(), width, height, boxes, records), 2);
    NewLineRecord as_read = records[0];
    EXPECT_EQ(korvan::text::GbkToUtf8Lossy(AuthorityText(as_read)), c.first) << c.file;
    EXPECT_EQ(korvan::text::GbkToUtf8Lossy(BackAuthority(pixels.get(), width, height, c.box, records[0], false)),
              c.office)
        << c.file;
  }
}

// A development zone's bureau prints further right than other bureaus
// (15 hanzi): its line is found whole, on both scanner sizes.
TEST_F(NewCardFlowTest, LongBureauReadToItsEnd) {
  for (const bool ida3 : {false, true}) {
    cr::RenderRequest request = cr::VariantRequest(cr::Face::kKind2Back, ida3, cr::Variant::kStraight, 840001);
    cr::CardContent content = cr::MakeCardContent(2, 840001);
    content.authority = "湘潭市公安局湘潭九华示范分局";
    request.content = content;
    const auto card = cr::RenderCard(Drawer(), request);
    ASSERT_TRUE(card);
    const std::string image = Save(*card, ida3 ? "long_bureau_ida3" : "long_bureau");
    IdCardSlots slots{};
    ASSERT_EQ(RecogIdCardFile(image.c_str(), kCardKind2, nullptr, nullptr, &slots), 0) << ida3;
    EXPECT_EQ(Misses(card->truth, slots), std::vector<std::string>{}) << ida3;
  }
}

// Fronts lying tilted and small in a light frame, the photo's dark and
// light areas in the image's middle: the threshold taken there turned the
// card's grey texture into ink joining the characters, no component was
// of text height, the tilt was taken as none and the number line, skewed
// over 60 rows, was not found; every field came back empty.
TEST_F(NewCardFlowTest, TiltedFrontsSmallInALightFrame) {
  struct Case {
    cr::StyleSet style;
    std::uint64_t seed;
  } const cases[] = {
      {cr::StyleSet::kTuning, 94},
      {cr::StyleSet::kTuning, 189},
      {cr::StyleSet::kTuningTouching, 94},
      {cr::StyleSet::kTuningSerif, 189},
  };
  for (const Case& c : cases) {
    const cr::RenderRequest request = cr::StyledRequest(cr::Face::kKind2Front, c.seed % 2 == 1, c.style, c.seed);
    const auto card = cr::RenderCard(Drawer(), request);
    ASSERT_TRUE(card);
    const std::string image = dir_.File("tilted" + std::to_string(c.seed) + cr::RequestExtension(request));
    ASSERT_EQ(cr::SaveRenderedCard(*card, image, cr::RequestDepth(request)), 0);
    IdCardSlots slots{};
    ASSERT_EQ(RecogIdCardFile(image.c_str(), kCardKind2, nullptr, nullptr, &slots), 0) << c.seed;
    EXPECT_EQ(Misses(card->truth, slots), std::vector<std::string>{}) << cr::StyleSetName(c.style) << " " << c.seed;
  }
}

// A front printing its number in a smaller type (18 digits apart at a
// pitch of 22-24, 26-30 rows high: narrower, and lower, than the
// number-line test allows) was laid out from the central window and read
// nothing at all. A number failing its check, the date inside it no birth
// date or no date at all, gave its date as the birth beside a clearly
// printed one. Each field is read as printed; the number as it stands.
TEST_F(NewCardFlowTest, NumberInASmallerTypeOrFailingItsCheck) {
  struct Case {
    const char* what;
    int pitch, digit_size;  // 0: the design's
    const char* number;     // nullptr: the content's own
  } const cases[] = {
      {"a smaller type, 26 rows at pitch 24", 24, 31, nullptr},
      {"a smaller type, a number of no date failing its check", 24, 31, "123456789012345678"},
      {"a smaller type, 30 rows at pitch 22", 22, 36, nullptr},
      {"the design's type, a number of another date failing its check", 0, 0, "110101199909091234"},
  };
  for (const Case& c : cases) {
    cr::RenderRequest request = cr::VariantRequest(cr::Face::kKind2Front, false, cr::Variant::kStraight, 800101);
    request.content = cr::MakeCardContent(2, 800101);
    if (c.number != nullptr) request.content->id_number = c.number;
    request.print.number_pitch = c.pitch;
    request.print.number_digit_size = c.digit_size;
    const auto card = cr::RenderCard(Drawer(), request);
    ASSERT_TRUE(card);
    if (c.number != nullptr) {
      ASSERT_NE(card->truth.slots[3].substr(0, 4), std::string(c.number).substr(6, 4)) << c.what;
    }
    const std::string image = dir_.File("small_type.bmp");
    ASSERT_EQ(cr::SaveRenderedCard(*card, image, 8), 0);
    IdCardSlots slots{};
    EXPECT_EQ(RecogIdCardFile(image.c_str(), kCardKind2, nullptr, nullptr, &slots), 0) << c.what;
    EXPECT_EQ(Misses(card->truth, slots), std::vector<std::string>{}) << c.what;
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
    korvan::testing::PrintFolderFingerprints("model", mirrit::testing::GeneratedModelFolder(&error));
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
