// Chinese passport data pages drawn by the renderer at print sizes, weights
// and skews the model never trained on, read as a host reads them: through
// RecogPassPortOnlyALL from their files and RecogPassPortALL from the fake
// FS533, with the full generated model (made once per test run by the
// fixture that sets MIRRIT_GENERATED_MODEL_DIR). Every slot of the page is
// also read in this process through kind 2 and compared with the truth.
// Foreign, unreadable and hostile pages answer the code-line result or a
// defined code.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/testing/accuracy_floor.h"
#include "common/testing/fingerprint.h"
#include "common/testing/scoped_env.h"
#include "common/testing/temp_dir.h"
#include "common/text/gbk.h"
#include "recognition/shared/result_record_layout.h"
#include "recognition/image/image_buffer.h"
#include "recognition/scanner/fake_driver/fake_scanner_harness.h"
#include "recognition/scanner/page_transfer.h"
#include "recognition/travel/decision/production_classifier_ops.h"
#include "recognition/travel/document/deskew/page_deskew.h"
#include "recognition/travel/document/image_prep.h"
#include "recognition/travel/document/passport/page_fields.h"
#include "recognition/travel/document/tests/travel_host_fixture.h"
#include "recognition/travel/document/travel_doc_engine.h"
#include "recognition/travel/model/travel_engine_state.h"
#include "tools/travel_renderer/chinese_passport_page.h"
#include "tools/travel_renderer/travel_renderer.h"

namespace mirrit::travel {
using shared::kFieldBirthDate;
using shared::kFieldDocument;
using shared::kFieldExpiryDate;
using shared::kFieldExtra1;
using shared::kFieldExtra2;
using shared::kFieldName;
using shared::kFieldNumber;
using shared::kFieldSex;
using shared::kResultRecordSize;
using shared::ResultField;

namespace {

using korvan::testing::Fingerprint;
using korvan::testing::MeetsAccuracyFloor;

using Plain = int32_t (*)();
using RecogFile = int32_t (*)(const char*, char*, int32_t, uint32_t, const char*);

constexpr uint32_t kAllFields = 0x3F;
constexpr int kPages = 52;
// Through the exports: enough pages that the code lines' share is measured
// to a page in a hundred.
constexpr int kExportPages = 100;
constexpr std::uint64_t kFirstSeed = 7000;  // apart from the seeds the layout was drawn with

std::string Field(const char* record, ResultField field) {
  return std::string(record + field.offset, strnlen(record + field.offset, field.width));
}

std::string Utf8(const std::string& gbk) { return korvan::text::GbkToUtf8(gbk).value_or("<not GBK>"); }

// Print sizes, weights and skews none of which the generator drew with;
// every eighth page lies upside down.
travelrender::PassportPageOptions OptionsOf(int k) {
  travelrender::PassportPageOptions o;
  o.size_shift = k % 3 - 1;
  o.embolden_64 = k % 2 == 0 ? 10 : -6;
  if (k % 4 == 1) o.skew_degrees = (k % 8 == 1 ? 1 : -1) * (0.6 + 0.3 * (k % 7));
  o.upside_down = k % 8 == 3;
  return o;
}

class RenderedPassportPagesTest : public mirrit::testing::TravelHostTest {
 protected:
  void SetUp() override {
    folder_ = std::getenv("MIRRIT_GENERATED_MODEL_DIR");
    ASSERT_NE(folder_, nullptr) << "run through ctest: the fixture generates the model";
    LoadHost(folder_);
  }

  // Reads the image file through one of the two page exports.
  int ReadThroughExport(const cardrender::EngineImage& image, const std::string& path, bool scanned,
                        const std::string& box, char* record) {
    std::memset(record, 'x', kResultRecordSize);
    if (scanned) {
      ServePage(image);
      return Get<RecogFile>("RecogPassPortALL")(path.c_str(), record, 0, kAllFields, box.c_str());
    }
    return Get<RecogFile>("RecogPassPortOnlyALL")(path.c_str(), record, 0, kAllFields, box.c_str());
  }

  const char* folder_ = nullptr;
  korvan::testing::TempDir files_{"passport-pages"};
};

// A page date as the slot holds it: YYYY-MM-DD once code line 2 is read
// with the page, DD/MM/YY before.
bool SameDate(const std::string& got, const std::string& iso) {
  if (got == iso) return true;
  return iso.size() == 10 && got == iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(2, 2);
}

// The printed fields as the page pass assembles them, straight from the
// located regions (deskewed, turned once when the layout lies upside down).
TEST_F(RenderedPassportPagesTest, PageAssemblyReadsThePrintedFields) {
  constexpr int kPrinted[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  std::map<int, std::pair<int, int>> per_slot;
  int exact = 0, fields = 0, turned = 0, upside_down = 0;
  Fingerprint rendered, results;
  for (int k = 0; k < kPages; ++k) {
    const auto page = travelrender::RenderChinesePassportPage(*drawer_, kFirstSeed + k, OptionsOf(k));
    rendered.Add(page.image.pixels.data(), page.image.pixels.size());
    for (const auto& f : page.fields) rendered.Add(f.expected);
    std::vector<uint8_t> input = page.image.pixels;
    uint8_t* straight = nullptr;
    int width = 0, height = 0;
    ASSERT_EQ(DeskewImage(input.data(), page.image.width, page.image.height, &straight, &width, &height, 0), 0);
    std::unique_ptr<uint8_t, void (*)(uint8_t*)> owned(straight, [](uint8_t* p) { FreeBuffer(p); });
    TravelDocSlots slots{};
    int rc = AssemblePassportPage(straight, width, height, &slots, nullptr, 0);
    EXPECT_EQ(EngineFlags().DigitFieldFlag, 0);
    upside_down += page.options.upside_down;
    if (rc == kPageUpsideDown) {
      turned += page.options.upside_down;
      HalfTurnImage(straight, width, height);
      slots = TravelDocSlots{};
      rc = AssemblePassportPage(straight, width, height, &slots, nullptr, 0);
    }
    results.Add(std::to_string(rc)).Add(&slots, sizeof slots);
    for (const auto& f : page.fields) {
      if (std::find(std::begin(kPrinted), std::end(kPrinted), f.slot) == std::end(kPrinted)) continue;
      const std::string got = Utf8(slots.slot[f.slot].text);
      const bool date = f.slot == 5 || f.slot == 6 || f.slot == 12;
      const bool right = rc == 0 && (date ? SameDate(got, f.expected) : got == f.expected);
      ++fields;
      exact += right;
      per_slot[f.slot].first += right;
      ++per_slot[f.slot].second;
      if (!right) std::printf("page %d slot %d: want [%s] got [%s] (answer %d)\n", k, f.slot, f.expected.c_str(), got.c_str(), rc);
    }
  }
  std::printf("Chinese data pages, page assembly: %d of %d printed fields exact (%.1f%%); %d of %d upside-down pages turned\n",
              exact, fields, 100.0 * exact / fields, turned, upside_down);
  for (const auto& [slot, n] : per_slot) std::printf("  slot %d: %d of %d\n", slot, n.first, n.second);
  korvan::testing::PrintFolderFingerprints("model", folder_);
  rendered.Print("passport pages rendered");
  results.Print("passport pages results");
  EXPECT_EQ(turned, upside_down);
  // Measured on these seeds: 676 of 676 printed fields exact.
  EXPECT_TRUE(MeetsAccuracyFloor("passport page fields", exact, fields, {676, 676}));
}

// The digit-field flag is set while the personal number (region 7) is
// read and at no other time: the classifier calls that see it set form one
// run, and it is clear once the page is assembled.
std::vector<int> g_flag_trace;
TEST_F(RenderedPassportPagesTest, DigitFieldFlagCoversThePersonalNumberOnly) {
  static const ClassifierOps kTracing = {
      .classify_latin_glyph =
          [](const LatinGlyphRequest& request, int16_t* classes, int16_t* distances) {
            g_flag_trace.push_back(EngineFlags().DigitFieldFlag);
            return kProductionClassifierOps.classify_latin_glyph(request, classes, distances);
          },
      .recog_latin_cell = kProductionClassifierOps.recog_latin_cell,
      .recog_mixed_cell =
          [](const int16_t* pixels, int stride, int height, int first, int last, int left, int top, int right,
             int bottom, const FieldState* state, SpanResult* out, int option) {
            g_flag_trace.push_back(EngineFlags().DigitFieldFlag);
            kProductionClassifierOps.recog_mixed_cell(pixels, stride, height, first, last, left, top, right, bottom,
                                                      state, out, option);
          },
      .find_stacked_split = kProductionClassifierOps.find_stacked_split,
      .count_glyph_holes = kProductionClassifierOps.count_glyph_holes,
  };
  const auto page = travelrender::RenderChinesePassportPage(*drawer_, 99);
  TravelEngine().classifier_ops = &kTracing;
  g_flag_trace.clear();
  TravelDocSlots slots{};
  const int rc = AssemblePassportPage(page.image.pixels.data(), page.image.width, page.image.height, &slots, nullptr, 0);
  TravelEngine().classifier_ops = nullptr;
  ASSERT_EQ(rc, 0);
  int runs = 0, set = 0;
  for (std::size_t i = 0; i < g_flag_trace.size(); ++i) {
    set += g_flag_trace[i];
    runs += g_flag_trace[i] == 1 && (i == 0 || g_flag_trace[i - 1] == 0);
  }
  EXPECT_GT(set, 0);
  EXPECT_LT(set, static_cast<int>(g_flag_trace.size()));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(EngineFlags().DigitFieldFlag, 0);
}

// Through the exports, alternating the file and the scanner: the record
// holds the page's fields when the page pass reads it, else the code-line
// result of the fallback; either way every record field, the code lines and
// the photo crop must be right.
TEST_F(RenderedPassportPagesTest, RecordsThroughTheExports) {
  std::map<std::string, std::pair<int, int>> per_field;
  int lines_exact = 0, photos = 0, answered = 0, page_results = 0;
  Fingerprint rendered, results;
  for (int k = 0; k < kExportPages; ++k) {
    const auto page = travelrender::RenderChinesePassportPage(*drawer_, kFirstSeed + k, OptionsOf(k));
    const std::string path = files_.File("page" + std::to_string(k) + ".bmp");
    const std::string box = files_.File("photo" + std::to_string(k) + ".bmp");
    ASSERT_EQ(travelrender::SaveChinesePassportPage(page, path), 0);
    rendered.AddFile(path);
    rendered.AddFile(path + ".truth");
    std::map<int, std::string> truth;
    for (const auto& f : page.fields) truth[f.slot] = f.expected;
    char record[kResultRecordSize];
    const int result = ReadThroughExport(page.image, path, k % 2 == 1, box, record);
    results.Add(std::to_string(result)).Add(record, kResultRecordSize);
    answered += result == 0;
    photos += result == 0 && std::filesystem::exists(box) && std::filesystem::file_size(box) > 1000;
    const bool page_result = Field(record, kFieldDocument) == korvan::text::Gbk("中国护照");
    page_results += page_result;
    const std::pair<const char*, std::pair<ResultField, std::string>> checks[] = {
        {"name", {kFieldName, page_result ? truth[0] + truth[2] : truth[1] + truth[3]}},
        {"sex", {kFieldSex, truth[4] == "M" ? "男" : "女"}},
        {"birth", {kFieldBirthDate, truth[5]}},
        {"expiry", {kFieldExpiryDate, truth[12]}},
        {"number", {kFieldNumber, truth[13]}},
    };
    for (const auto& [name, check] : checks) {
      const std::string got = Utf8(Field(record, check.first));
      const bool right = result == 0 && got == check.second;
      per_field[name].first += right;
      ++per_field[name].second;
      if (!right) std::printf("page %d record %s: want [%s] got [%s]\n", k, name, check.second.c_str(), got.c_str());
    }
    lines_exact += result == 0 && Field(record, kFieldExtra1) == page.code_lines[0] &&
                   Field(record, kFieldExtra2) == page.code_lines[1];
  }
  std::printf("Chinese data pages through the exports: %d of %d answered (%d as page results), %d photos, code lines exact on %d\n",
              answered, kExportPages, page_results, photos, lines_exact);
  for (const auto& [name, n] : per_field) std::printf("  record %s: %d of %d\n", name.c_str(), n.first, n.second);
  korvan::testing::PrintFolderFingerprints("model", folder_);
  rendered.Print("passport pages rendered");
  results.Print("passport pages results");
  // Measured on these seeds: all 100 pages answered with their
  // photos, the code lines and every record field exact on all 100.
  EXPECT_TRUE(MeetsAccuracyFloor("passport pages answered", answered, kExportPages, {100, kExportPages}));
  EXPECT_EQ(photos, answered);
  EXPECT_TRUE(MeetsAccuracyFloor("passport code lines exact", lines_exact, kExportPages, {100, kExportPages}));
  const std::map<std::string, long> measured = {
      {"birth", 100}, {"expiry", 100}, {"name", 100}, {"number", 100}, {"sex", 100}};
  for (const auto& [name, n] : per_field)
    EXPECT_TRUE(MeetsAccuracyFloor("passport record " + name, n.first, n.second, {measured.at(name), kExportPages}));
}

// Foreign pages (the ICAO specimen, GBR, JPN) and a Chinese page whose
// printed fields are smeared answer the code-line result: slot 12 "A" or "S".
TEST_F(RenderedPassportPagesTest, ForeignAndUnreadablePagesAnswerTheCodeLines) {
  std::vector<travelrender::TravelDocument> docs;
  for (const auto& d : travelrender::IcaoSpecimens())
    if (d.kind == travelrender::DocKind::kTd3Page) docs.push_back(d);
  // A page of China printed without the data page's layout and labels
  // answers its code lines too.
  for (const char* state : {"GBR", "JPN", "CHN"}) {
    auto d = travelrender::RandomDocument(travelrender::DocKind::kTd3Page, 91);
    d.issuer = d.nationality = state;
    travelrender::BuildCodeLines(d);
    docs.push_back(d);
  }
  for (std::size_t i = 0; i < docs.size(); ++i) {
    const auto scan = travelrender::RenderDocument(*drawer_, docs[i], travelrender::Variant::kStraight, 300 + i);
    TravelDocSlots slots{};
    std::vector<uint8_t> pixels = scan.image.pixels;
    ASSERT_EQ(RecogTravelDocImage(pixels.data(), scan.image.width, scan.image.height, kImageTypeGrey, kKindPassport, &slots,
                                  nullptr, nullptr),
              0);
    const std::string mark = slots.slot[12].text;
    EXPECT_TRUE(mark == "A" || mark == "S") << docs[i].issuer << " [" << mark << "]";
    EXPECT_EQ(std::string(slots.slot[14].text), docs[i].lines[0]);
  }
  // Smeared print: dark bars over the printed lines.
  auto page = travelrender::RenderChinesePassportPage(*drawer_, 4242);
  const int stride = (page.image.width + 3) / 4 * 4;
  for (int y = 120; y < 640; y += 9)
    for (int r = y; r < y + 4; ++r) {
      uint8_t* row = page.image.pixels.data() + static_cast<std::size_t>(page.image.height - 1 - r) * stride;
      std::fill(row + 540, row + 1300, 40);
    }
  TravelDocSlots slots{};
  ASSERT_EQ(RecogTravelDocImage(page.image.pixels.data(), page.image.width, page.image.height, kImageTypeGrey, kKindPassport,
                                &slots, nullptr, nullptr),
            0);
  const std::string mark = slots.slot[12].text;
  EXPECT_TRUE(mark == "A" || mark == "S") << mark;
  EXPECT_EQ(std::string(slots.slot[15].text), page.code_lines[1]);
}

// The values the fields' area gives by labels or content, which tell a
// page of China printed in another layout (none) from a data page.
TEST_F(RenderedPassportPagesTest, LabelledValuesTellADataPage) {
  const auto chinese = travelrender::RenderChinesePassportPage(*drawer_, 4343).image;
  auto td3 = travelrender::RandomDocument(travelrender::DocKind::kTd3Page, 92);
  td3.issuer = td3.nationality = "CHN";
  travelrender::BuildCodeLines(td3);
  const auto other_layout = travelrender::RenderDocument(*drawer_, td3, travelrender::Variant::kStraight, 310).image;
  struct Case {
    const char* what;
    const cardrender::EngineImage& image;
    int least, most;
  };
  const Case cases[] = {{"Chinese data page", chinese, 8, 16}, {"page of China in another layout", other_layout, 0, 0}};
  for (const Case& c : cases) {
    ASSERT_EQ(c.image.depth, 8) << c.what;
    TravelDocSlots slots{};
    int labelled = -2;
    EXPECT_EQ(AssemblePassportPage(c.image.pixels.data(), c.image.width, c.image.height, &slots, nullptr, 0, nullptr,
                                   false, &labelled),
              kPageRead)
        << c.what;
    EXPECT_GE(labelled, c.least) << c.what;
    EXPECT_LE(labelled, c.most) << c.what;
  }
}

// Hostile images through kind 2: every answer is a defined code and
// nothing is read past an image (the sanitizer build runs this too).
TEST_F(RenderedPassportPagesTest, HostileImagesAnswerDefinedCodes) {
  struct Case {
    const char* what;
    int width, height;
    int pattern;  // 0 flat black, 1 noise, 2 stripes, 3 flat white
  };
  const Case cases[] = {{"one pixel", 1, 1, 0}, {"thin row", 1500, 3, 2}, {"thin column", 3, 900, 2},
                        {"black page", 1500, 900, 0}, {"white page", 1500, 900, 3}, {"noise", 700, 500, 1},
                        {"stripes", 1500, 900, 2}, {"tall noise", 300, 1400, 1}};
  std::mt19937 random(7);
  for (const Case& c : cases) {
    const int stride = (c.width + 3) / 4 * 4;
    std::vector<uint8_t> pixels(static_cast<std::size_t>(stride) * c.height);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        uint8_t v = 0;
        switch (c.pattern) {
          case 0: v = 0; break;
          case 1: v = static_cast<uint8_t>(random() & 0xFF); break;
          case 2: v = (y / 7 + x / 50) % 2 ? 20 : 230; break;
          default: v = 255; break;
        }
        pixels[static_cast<std::size_t>(y) * stride + x] = v;
      }
    TravelDocSlots slots{};
    const int rc =
        RecogTravelDocImage(pixels.data(), c.width, c.height, kImageTypeGrey, kKindPassport, &slots, nullptr, nullptr);
    EXPECT_TRUE(rc == 0 || rc == -12 || rc == -80 || rc == -10 || rc == -15) << c.what << ": " << rc;
    EXPECT_EQ(EngineFlags().DigitFieldFlag, 0) << c.what;
  }
}

}  // namespace
}  // namespace mirrit::travel
