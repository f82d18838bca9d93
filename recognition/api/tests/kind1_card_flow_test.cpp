// Rendered kind-1 card fronts read end to end through the exports with the
// built-in ID-card engine and the generated model: straight and upside-down
// cards field by field, the scanned-card export with the simulated scanner,
// and the field exactness over a seed range of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/testing/accuracy_floor.h"
#include "common/testing/fingerprint.h"
#include "common/testing/scoped_env.h"
#include "common/testing/temp_dir.h"
#include "common/text/gbk.h"
#include "recognition/api/document_api.h"
#include "recognition/api/result_text_file.h"
#include "recognition/idcard/document/idcard_engine.h"
#include "recognition/idcard/document/idcard_engine_state.h"
#include "tools/model_generator/testing/generated_model.h"
#include "recognition/image/image_buffer.h"
#include "recognition/image/image_file_io.h"
#include "recognition/scanner/fake_driver/fake_scanner_harness.h"
#include "recognition/scanner/page_transfer.h"
#include "tools/card_renderer/card_content.h"
#include "tools/card_renderer/card_renderer.h"
#include "tools/card_renderer/text_drawing.h"

namespace mirrit::testing {
using shared::kFieldAddress;
using shared::kFieldBirthDate;
using shared::kFieldExpiryDate;
using shared::kFieldExtra1;
using shared::kFieldIssueDate;
using shared::kFieldName;
using shared::kFieldNation;
using shared::kFieldNumber;
using shared::kFieldSex;
using shared::kResultRecordSize;
using shared::ResultField;

namespace {

// Renders cards whose text is known, saves them as image files, reads them back through
// DocumentApi and compares the record with that text. The fixture loads the generated model before
// each test, so a typical body is Render, Save, one recognition call and Misses. Two tests leave
// that path: one serves the page through the simulated scanner, the other hands images without a
// card straight to the engine. The travel engine is a stub whose init answers 0, so whether
// loading succeeds depends on the ID-card engine alone.
const RecognitionEngines kIdCardEngineOnly = {
    .init_idcard = BuiltInEngines().init_idcard,
    .recog_idcard = BuiltInEngines().recog_idcard,
    .init_travel = [](const char*) { return 0; },
    .recog_travel = [](const char*, int, uint8_t*, const char*, const char*) { return 1; },
};

// Opened on the first call and kept to the end of the process, so the 200-card run does not open a
// drawer for each card.
cardrender::TextDrawer& Drawer() {
  static std::unique_ptr<cardrender::TextDrawer> drawer = cardrender::TextDrawer::Open();
  return *drawer;
}

// A record field and the truth slot it carries.
struct FieldSlot {
  // Doubles as the prefix of a miss message, before the colon, and as the key of the exact and
  // measured maps, so it must stay unique and match the keys of measured.
  const char* name;
  ResultField field;
  // Index into CardTruth::slots. The rows do not follow slot order: nation is slot 4 and birth
  // slot 3.
  int slot;
};
// Drives the comparison in Misses as well as the per-field counts and floors. A row added here
// needs an entry in measured too, because measured.at throws for an unknown name.
const FieldSlot kKind1Fields[] = {
    {"name", kFieldName, 1},
    {"sex", kFieldSex, 2},
    {"nation", kFieldNation, 4},
    {"birth", kFieldBirthDate, 3},
    {"address", kFieldAddress, 7},
    {"number", kFieldNumber, 8},
    {"valid_from", kFieldIssueDate, 5},
    {"span", kFieldExpiryDate, 6},
};

class Kind1CardFlowTest : public ::testing::Test {
 protected:
  // The engine state lives outside api_, so it is reset before loading, and the data folder
  // variable has to be set before LoadIdcardLibrary runs. A failed ASSERT here skips the test
  // body, while TearDown still runs and clears both.
  void SetUp() override {
    std::string error;
    const std::string model = GeneratedModelFolder(&error);
    ASSERT_FALSE(model.empty()) << error;
    idcard::ResetIdCardEngineState();
    harness_.AttachFs533();
    env_.Set("MIRRIT_DATA_DIR", model);
    ASSERT_EQ(api_.LoadIdcardLibrary(), 0);
  }
  void TearDown() override {
    env_.Unset("MIRRIT_DATA_DIR");
    idcard::ResetIdCardEngineState();
  }

  cardrender::RenderedCard Render(std::uint64_t seed, cardrender::Variant variant) {
    auto card = cardrender::RenderCard(Drawer(),
                                       cardrender::VariantRequest(cardrender::Face::kKind1Front, false, variant, seed));
    // EXPECT rather than ASSERT, since ASSERT needs a function returning void. After a failure the
    // caller goes on with an empty card, and the test is already marked as failed.
    EXPECT_TRUE(card.has_value());
    return card ? *card : cardrender::RenderedCard{};
  }

  // Saves the card as the variant's file; its path.
  std::string Save(const cardrender::RenderedCard& card, const std::string& stem, cardrender::Variant variant) {
    // The extension and the depth both come from the variant, so they agree. Saving again with the
    // same stem and extension reuses the path of the earlier card.
    const std::string path = folder_.path().string() + "/" + stem + cardrender::VariantExtension(variant);
    EXPECT_EQ(cardrender::SaveRenderedCard(card, path, cardrender::VariantDepth(variant)), 0);
    return path;
  }

  // The fields of the record that differ from the truth, as "field: got / want".
  static std::vector<std::string> Misses(const char* record, const cardrender::CardTruth& truth) {
    std::vector<std::string> misses;
    for (const FieldSlot& f : kKind1Fields) {
      const std::string got(ResultFieldText(record, f.field));
      // The truth is UTF-8 and the record GBK, so the bytes are compared in GBK. Truth that has no
      // GBK form counts as a miss, and the lossy way back to UTF-8 serves only the message.
      const auto want = korvan::text::Utf8ToGbk(truth.slots[static_cast<std::size_t>(f.slot)]);
      if (!want || got != *want)
        misses.push_back(std::string(f.name) + ": " + korvan::text::GbkToUtf8Lossy(got) + " / " +
                         truth.slots[static_cast<std::size_t>(f.slot)]);
    }
    return misses;
  }

  ::korvan::testing::ScopedEnv env_;
  FakeScannerHarness harness_{MIRRIT_FAKE_SCANNER_DRIVER};
  DocumentApi api_{kIdCardEngineOnly};
  ::korvan::testing::TempDir folder_{"mirrit-kind1"};
};

TEST_F(Kind1CardFlowTest, StraightAndUpsideDownCardsGiveEveryField) {
  for (const auto variant : {cardrender::Variant::kStraight, cardrender::Variant::kUpsideDown}) {
    for (std::uint64_t seed : {12u, 13u, 14u}) {
      const cardrender::RenderedCard card = Render(seed, variant);
      const std::string path = Save(card, "card", variant), box = folder_.path().string() + "/box.bmp";
      // The same box path is used for all six cards. Without the removal, a cut-out left by the
      // previous card could pass the checks below when this call writes none.
      std::filesystem::remove(box);
      char record[kResultRecordSize];
      ASSERT_EQ(api_.RecogIdcardOnlyAll(path.c_str(), record, 0, 0x3F, box.c_str()), 0);
      const auto misses = Misses(record, card.truth);
      // The streamed part is evaluated only when the check fails, so front() is not called on an
      // empty vector. The other checks on misses rely on this as well.
      EXPECT_TRUE(misses.empty()) << cardrender::VariantName(variant) << " seed " << seed << ": " << misses.front();
      const auto& p = card.truth.portrait;
      std::printf("%s seed %llu: rendered portrait %d-%d x %d-%d\n", cardrender::VariantName(variant),
                  static_cast<unsigned long long>(seed), p.left, p.right, p.top, p.bottom);
      EXPECT_STREQ(ResultFieldText(record, kFieldExtra1).data(), "P");
      // The cut-out: 251 columns, 301 or 351 rows unless held within the
      // page.
      uint8_t* pixels = nullptr;
      int32_t w = 0, h = 0, depth = 0;
      ASSERT_EQ(LoadImageFile(box.c_str(), &pixels, &w, &h, &depth), 0);
      FreeBuffer(pixels);
      EXPECT_EQ(w, 251);
      EXPECT_EQ(depth, 8);
      EXPECT_GE(h, 200);
      EXPECT_LE(h, 351);
    }
  }
}

// Paints paper over a box of the truth (upright card coordinates).
void Whiten(cardrender::RenderedCard& card, const cardrender::EngineBox& b) {
  double x0, y0, x1, y1;
  // Two opposite corners are enough for the box, but on an upside-down card they can come back in
  // swapped order. The loops therefore take min and max: x values of 300 and 100 give columns 95
  // to 305, margin included.
  cardrender::MapTruthPoint(card.truth, b.left, b.top, &x0, &y0);
  cardrender::MapTruthPoint(card.truth, b.right, b.bottom, &x1, &y1);
  const int32_t w = card.image.width, stride = ImageStride(w, 8);
  // The paper shade is sampled from the card itself, in buffer row 5 at mid-width, so the patch
  // blends into the background. That spot has to be free of print.
  const uint8_t paper = card.image.pixels[static_cast<std::size_t>(5) * stride + static_cast<std::size_t>(w / 2)];
  for (int32_t y = static_cast<int32_t>(std::min(y0, y1)) - 5; y <= static_cast<int32_t>(std::max(y0, y1)) + 5; ++y)
    for (int32_t x = static_cast<int32_t>(std::min(x0, x1)) - 5; x <= static_cast<int32_t>(std::max(x0, x1)) + 5; ++x)
      if (x >= 0 && x < w && y >= 0 && y < card.image.height)
        card.image.pixels[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)] = paper;
}

TEST_F(Kind1CardFlowTest, ImplausibleReadingIsKeptOnlyWithAPortrait) {
  // Only the address is left on the card: too little to look like a card.
  for (const bool portrait : {true, false}) {
    cardrender::RenderedCard card = Render(16, cardrender::Variant::kStraight);
    for (const auto& line : card.truth.lines)
      if (line.field != "address") Whiten(card, line.box);
    if (!portrait) Whiten(card, card.truth.portrait);
    const std::string path = Save(card, "address_only", cardrender::Variant::kStraight);
    char record[kResultRecordSize];
    ASSERT_EQ(api_.RecogIdcardOnlyAll(path.c_str(), record, 0, 0x3F, nullptr), 0) << portrait;
    // The call answers 0 in both rounds, so a zero answer does not mean that fields were read.
    // With the portrait the address is kept; without it the same address comes back empty, while
    // the extra field still holds "P".
    EXPECT_EQ(ResultFieldText(record, kFieldAddress).empty(), !portrait);
    EXPECT_TRUE(ResultFieldText(record, kFieldName).empty());
    EXPECT_TRUE(ResultFieldText(record, kFieldNumber).empty());
    EXPECT_EQ(ResultFieldText(record, kFieldExtra1), "P");
  }
}

TEST_F(Kind1CardFlowTest, UpsideDownCardWithoutPortraitIsReadOnTheSecondTry) {
  // Without its portrait the straightening cannot tell the card's way up:
  // the first reading scores too low and the page is turned and read again.
  cardrender::RenderedCard card = Render(15, cardrender::Variant::kUpsideDown);
  Whiten(card, card.truth.portrait);
  const std::string path = Save(card, "no_portrait", cardrender::Variant::kUpsideDown);
  char record[kResultRecordSize];
  ASSERT_EQ(api_.RecogIdcardOnlyAll(path.c_str(), record, 0, 0x3F, nullptr), 0);
  // Both the turned page and the missing portrait must leave no trace in the result: the fields
  // are held to the same exact match as on an upright card.
  const auto misses = Misses(record, card.truth);
  EXPECT_TRUE(misses.empty()) << misses.front();
}

TEST_F(Kind1CardFlowTest, ScannedCardIsReplacedByTheGreyImageAndWrittenAsText) {
  // The simulated scanner serves the rendered page (top row first).
  const cardrender::RenderedCard card = Render(21, cardrender::Variant::kSkew);
  const int32_t w = card.image.width, h = card.image.height, stride = ImageStride(w, 8);
  // The page entries below keep a pointer into this vector, so it has to outlive the scan made by
  // RecogIdcardExAll.
  std::vector<uint8_t> rows(static_cast<std::size_t>(stride) * h);
  // The image buffer holds the bottom row first, so the rows are copied in reverse: with h = 700,
  // output row 0 comes from buffer row 699 and row 699 from buffer row 0. Whole strides are
  // copied, which keeps the stride passed to the scanner valid.
  for (int32_t y = 0; y < h; ++y)
    std::copy_n(card.image.pixels.data() + static_cast<std::size_t>(h - 1 - y) * stride, stride,
                rows.data() + static_cast<std::size_t>(y) * stride);
  harness_.control().pages[0] = {rows.data(), w, h, stride, kFs533LeadIn};
  // Both page entries show the same card, so either one holds a readable front.
  harness_.control().pages[1] = harness_.control().pages[0];
  const std::string image = harness_.File("scan.bmp");
  char record[kResultRecordSize];
  ASSERT_EQ(api_.RecogIdcardExAll(image.c_str(), record, 1, 0x3F, nullptr, 1), 0);
  EXPECT_TRUE(Misses(record, card.truth).empty()) << Misses(record, card.truth).front();
  // The scanned file now holds the grey page as the straightening left it.
  uint8_t* pixels = nullptr;
  int32_t fw = 0, fh = 0, depth = 0;
  ASSERT_EQ(LoadImageFile(image.c_str(), &pixels, &fw, &fh, &depth), 0);
  FreeBuffer(pixels);
  EXPECT_EQ(depth, 8);
  EXPECT_EQ(fw, w);
  EXPECT_EQ(fh, h);
  EXPECT_TRUE(std::filesystem::exists(ResultTextPath(image.c_str())));
}

TEST_F(Kind1CardFlowTest, HostileImagesAnswerACode) {
  struct Case {
    const char* name;
    int32_t width, height;
    int fill;  // -1: noise
  } cases[] = {{"noise", 1000, 700, -1}, {"black", 1000, 700, 0}, {"white", 1000, 700, 255},
               {"dot", 1, 1, 128},       {"strip", 4000, 40, -1}, {"odd", 1001, 703, -1}};
  for (const Case& c : cases) {
    // Sized by ImageBytes rather than width times height, so any row padding is covered and filled
    // too.
    std::vector<uint8_t> pixels(ImageBytes(c.width, c.height, 8));
    // Seeded anew for each case, so a noise image stays the same when cases are added, removed or
    // reordered.
    cardrender::SeededRandom rng(7);
    for (uint8_t& p : pixels) p = static_cast<uint8_t>(c.fill >= 0 ? c.fill : rng.Below(256));
    const std::string path = folder_.path().string() + "/" + c.name + ".bmp";
    ASSERT_EQ(SaveImageFile(path.c_str(), pixels.data(), c.width, c.height, 8), 0);
    idcard::IdCardSlots slots;
    const int answer = idcard::RecogIdCardFile(path.c_str(), idcard::kCardKind1, nullptr, nullptr, &slots);
    // Either code passes, because noise may or may not resemble a card. What matters is that the
    // engine returns and gives no other code, even for a single pixel or a strip 40 rows high.
    EXPECT_TRUE(answer == 0 || answer == idcard::kCardNotRead) << c.name << " " << answer;
  }
}

TEST_F(Kind1CardFlowTest, FieldExactnessOverReservedSeeds) {
  // Seeds never looked at while the rules were written.
  constexpr std::uint64_t kFirstSeed = 900000;
  // The measured counts below belong to this seed range, this number of cards and this order of
  // variants. Changing one of them means measuring again.
  constexpr int kCards = 200;
  const auto& variants = cardrender::AllVariants();
  std::map<std::string, int> exact;
  int cards = 0, whole = 0;
  std::vector<std::string> first_misses;
  korvan::testing::Fingerprint rendered, results;
  for (int i = 0; i < kCards; ++i) {
    // Cycles through the variants, so their shares of the 200 cards differ by one card at most.
    const auto variant = variants[static_cast<std::size_t>(i) % variants.size()];
    const cardrender::RenderedCard card = Render(kFirstSeed + static_cast<std::uint64_t>(i), variant);
    const std::string path = Save(card, "accuracy", variant);
    // Fingerprinted right after saving, since a later card of a variant with the same extension
    // overwrites the file and its truth.
    rendered.AddFile(path);
    rendered.AddFile(path + ".truth");
    char record[kResultRecordSize];
    const int answer = api_.RecogIdcardOnlyAll(path.c_str(), record, 0, 0x3F, nullptr);
    // A failed call may leave the record partly filled or untouched. Zeroing it makes each field
    // read as empty and keeps the results fingerprint repeatable, and the card still counts in the
    // totals.
    if (answer != 0) std::memset(record, 0, sizeof record);
    results.Add(std::to_string(answer)).Add(record, sizeof record);
    ++cards;
    const auto misses = Misses(record, card.truth);
    whole += misses.empty();
    for (const FieldSlot& f : kKind1Fields) {
      // Misses returns only text, so a field is found again by its prefix. rfind with position 0
      // matches at the start alone: "sex: " at the head of a message counts for sex, the same
      // letters further on do not.
      const bool missed = std::any_of(misses.begin(), misses.end(), [&f](const std::string& m) {
        return m.rfind(std::string(f.name) + ":", 0) == 0;
      });
      exact[f.name] += !missed;
    }
    for (const std::string& m : misses)
      if (first_misses.size() < 200)
        first_misses.push_back("seed " + std::to_string(kFirstSeed + static_cast<std::uint64_t>(i)) + " " +
                               cardrender::VariantName(variant) + " (" + std::to_string(answer) + ") " + m);
  }
  std::printf("kind-1 fronts: %d cards, every field exact on %d (%.1f%%)\n", cards, whole, 100.0 * whole / cards);
  for (const FieldSlot& f : kKind1Fields) std::printf("  %-10s %5.1f%%\n", f.name, 100.0 * exact[f.name] / cards);
  for (const std::string& m : first_misses) std::printf("  miss: %s\n", m.c_str());
  std::string error;
  korvan::testing::PrintFolderFingerprints("model", GeneratedModelFolder(&error));
  rendered.Print("kind-1 fronts rendered");
  results.Print("kind-1 fronts results");
  // Exact cards of the 200 measured on these seeds, per field: the name and the address 197,
  // the number 199, every other field 200.
  const std::map<std::string, long> measured = {{"name", 197}, {"sex", 200},     {"nation", 200},     {"birth", 200},
                                                {"address", 197}, {"number", 199}, {"valid_from", 200}, {"span", 200}};
  // The floor is passed as a ratio, for example 197 of 200 for the name, next to the exact count
  // and the number of cards of this run.
  for (const FieldSlot& f : kKind1Fields)
    EXPECT_TRUE(::korvan::testing::MeetsAccuracyFloor(std::string("kind-1 ") + f.name, exact[f.name], cards,
                                                      {measured.at(f.name), kCards}));
}

}  // namespace
}  // namespace mirrit::testing
