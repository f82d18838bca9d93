// The newer card through libmirrit.so as a host uses it: loaded by path,
// called by export name, with a generated data folder and the simulated
// scanner (fake driver module, prepared USB tree). Record fields are
// compared as GBK bytes with iconv's conversion of the rendered truth.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/testing/scoped_env.h"
#include "common/text/gbk.h"
#include "tools/model_generator/testing/generated_model.h"
#include "recognition/scanner/fake_driver/fake_scanner_harness.h"
#include "recognition/scanner/page_transfer.h"
#include "tools/card_renderer/card_renderer.h"

namespace mirrit {
namespace {

namespace cr = cardrender;

using Plain = int32_t (*)();
using Recog5 = int32_t (*)(const char*, char*, int32_t, int32_t, const char*);

// The fields read below end at byte 816 (560 + 256), well inside the record.
constexpr std::size_t kRecordSize = 1072;
// A text's place in the record, in bytes: where it starts and the most it can take up.
struct Field {
  std::size_t offset, width;
};
// The first eight fields lie back to back, each offset being the one before plus its width
// (kAddress: 70 + 50 = 120), up to byte 460; kExtra1 stands apart at 560.
constexpr Field kName{0, 40}, kSex{40, 10}, kNation{50, 20}, kBirth{70, 50}, kAddress{120, 200}, kIssue{320, 50},
    kExpiry{370, 50}, kNumber{420, 40}, kExtra1{560, 256};

// Reads up to the first zero byte but never past the field's width, so a text filling its field
// does not run on into the next one.
std::string Text(const char* record, Field f) {
  return std::string(record + f.offset, strnlen(record + f.offset, f.width));
}
std::string Gbk(const std::string& utf8) { return korvan::text::Utf8ToGbkLossy(utf8); }

// Holds what the exports need around them: the loaded library, the data folder's setting, the fake
// scanner and the page it serves.
class NewCardLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // RTLD_NODELETE keeps the library mapped after TearDown's dlclose, so its static state is not
    // set up afresh by a later dlopen in the same process.
    handle_ = dlopen(MIRRIT_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    ASSERT_NE(handle_, nullptr) << dlerror();
    drawer_ = cr::TextDrawer::Open();
    ASSERT_TRUE(drawer_);
    std::string error;
    const std::string folder = testing::GeneratedModelFolder(&error);
    ASSERT_FALSE(folder.empty()) << error;
    env_.Set("MIRRIT_DATA_DIR", folder);
  }
  void TearDown() override { dlclose(handle_); }
  // dlsym answers null for a name that is not exported, so the test checks the pointers before
  // calling them.
  template <typename F>
  F Get(const char* name) {
    return reinterpret_cast<F>(dlsym(handle_, name));
  }

  // Serves the rendered card as the scanner's page: the picture's rows from
  // its top, 8 bits a pixel.
  void Serve(const cr::RenderedCard& card, int32_t lead_in) {
    const cr::EngineImage& image = card.image;
    // Rows are padded to a multiple of 4 bytes: a width of 1050 gives a stride of 1052. The
    // padding stays zero, as only the width is copied.
    const int32_t stride = (image.width + 3) / 4 * 4;
    page_.assign(static_cast<std::size_t>(stride) * image.height, 0);
    for (int32_t r = 0; r < image.height; ++r)
      std::memcpy(&page_[static_cast<std::size_t>(r) * stride],
                  &image.pixels[static_cast<std::size_t>(image.height - 1 - r) * stride],
                  static_cast<std::size_t>(image.width));
    // The harness gets a pointer into page_, not a copy made here, so page_ must not change
    // between this call and the scan. Both entries serve the same picture.
    harness_.control().pages[0] = {page_.data(), image.width, image.height, stride, lead_in};
    harness_.control().pages[1] = harness_.control().pages[0];
  }

  // The truth's slots do not follow the record's order: birth is slot 3 and nation slot 4. The
  // last check on each side is that a field the side does not carry holds its blank value, one
  // space or nothing.
  void ExpectFields(const cr::CardTruth& truth, const char* record, const std::string& what) {
    const auto& s = truth.slots;
    if (truth.side == "front") {
      EXPECT_EQ(Text(record, kName), Gbk(s[1])) << what;
      EXPECT_EQ(Text(record, kSex), Gbk(s[2])) << what;
      EXPECT_EQ(Text(record, kBirth), Gbk(s[3])) << what;
      EXPECT_EQ(Text(record, kNation), Gbk(s[4])) << what;
      EXPECT_EQ(Text(record, kAddress), Gbk(s[7])) << what;
      EXPECT_EQ(Text(record, kNumber), Gbk(s[8])) << what;
      EXPECT_EQ(Text(record, kExtra1), " ") << what;
    } else {
      EXPECT_EQ(Text(record, kIssue), Gbk(s[5])) << what;
      EXPECT_EQ(Text(record, kExpiry), Gbk(s[6])) << what;
      EXPECT_EQ(Text(record, kExtra1), Gbk(s[9])) << what;
      EXPECT_EQ(Text(record, kName), "") << what;
    }
  }

  // A card of the face whose number holds no run of "1" (see the flow test).
  cr::RenderedCard Render(cr::Face face, bool ida3, std::uint64_t seed) {
    std::optional<cr::RenderedCard> card;
    // Steps of 100 keep the cases' seeds apart: 810001 goes on to 810101, never to the next case's
    // 810002. The test for an empty card comes first, so the number is read only from a drawn one.
    for (; !card || card->truth.slots[8].find("11") != std::string::npos; seed += 100)
      card = cr::RenderCard(*drawer_, cr::VariantRequest(face, ida3, cr::Variant::kStraight, seed));
    return *card;
  }

  void* handle_ = nullptr;
  korvan::testing::ScopedEnv env_;
  testing::FakeScannerHarness harness_{MIRRIT_FAKE_SCANNER_DRIVER};
  std::unique_ptr<cr::TextDrawer> drawer_;
  std::vector<uint8_t> page_;
};

TEST_F(NewCardLibraryTest, ScannedAndFiledCardsOnBothScanners) {
  const auto load = Get<Plain>("LoadIdcardLibrary");
  const auto release = Get<Plain>("FreeIdcardLibrary");
  const auto scanned = Get<Recog5>("RecogNewIdMirrit");
  const auto filed = Get<Recog5>("RecogNewIdcardOnlyALL");
  ASSERT_TRUE(load && release && scanned && filed);

  struct Case {
    bool ida3;
    cr::Face face;
    std::uint64_t seed;
  } cases[] = {
      {false, cr::Face::kKind2Front, 810001},
      {false, cr::Face::kKind2Back, 810002},
      {true, cr::Face::kKind2Front, 810003},
      {true, cr::Face::kKind2Back, 810004},
  };
  for (const Case& c : cases) {
    // Leaves just this case's scanner attached when the library loads.
    harness_.DetachAll();
    if (c.ida3)
      harness_.AttachIda3();
    else
      harness_.AttachFs533();
    // Engines and the data folder load once; the scanner is found anew.
    ASSERT_EQ(load(), 0) << "the generated folder holds every data file";
    const cr::RenderedCard card = Render(c.face, c.ida3, c.seed);
    const std::string what = (c.ida3 ? "IDA3 " : "FS533 ") + card.truth.side;
    Serve(card, c.ida3 ? kIda3FrontLeadIn : kFs533LeadIn);

    // The scan is saved under this path and the second call reads it from there, so the order of
    // the two calls matters.
    const std::string image = harness_.File("scan.bmp");
    char record[kRecordSize];
    // With no zero byte in the fill, a field left unwritten reads as a full width of x's and
    // cannot pass for an empty one.
    std::memset(record, 'x', sizeof record);
    ASSERT_EQ(scanned(image.c_str(), record, 1, 0x3F, nullptr), 0) << what;
    ExpectFields(card.truth, record, what);
    // The text file beside the scan holds the same texts.
    EXPECT_TRUE(std::filesystem::exists(harness_.File("scan_result.txt"))) << what;

    // Filled again so that the scan's texts cannot stand in for the second call's.
    std::memset(record, 'x', sizeof record);
    const std::string box = harness_.File("box.bmp");
    // An earlier case may have left its box picture under the same name, which would fail the
    // check that a back writes none. Removing a file that is not there is no error.
    std::filesystem::remove(box);
    ASSERT_EQ(filed(image.c_str(), record, 0, 0x3F, box.c_str()), 0) << what;
    ExpectFields(card.truth, record, what);
    EXPECT_EQ(std::filesystem::exists(box), card.truth.side == "front") << what;
    // Success is 1 here but 0 for the load. Releasing in each pass lets the next load look for the
    // other scanner.
    EXPECT_EQ(release(), 1);
  }
}

}  // namespace
}  // namespace mirrit
