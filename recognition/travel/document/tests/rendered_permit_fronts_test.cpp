// Permits and cards drawn by the renderer at print sizes and weights the
// model never trained on. The permits are read as a host reads them:
// libmirrit loaded by path with the full generated model (made once per
// test run by the fixture that sets MIRRIT_GENERATED_MODEL_DIR), each permit
// through the file exports and through the scanning exports, which scan it
// with the fake FS533; result records compared with the truth. The kinds no
// export reaches are read from their files through the engine entry.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "common/testing/accuracy_floor.h"
#include "common/testing/fingerprint.h"
#include "common/testing/scoped_env.h"
#include "common/testing/temp_dir.h"
#include "common/text/gbk.h"
#include "recognition/shared/result_record_layout.h"
#include "recognition/scanner/fake_driver/fake_scanner_harness.h"
#include "recognition/scanner/page_transfer.h"
#include "recognition/travel/document/assembly/permit_assembly.h"
#include "tools/travel_renderer/eight_region_card.h"
#include "tools/travel_renderer/permit_front.h"
#include "tools/travel_renderer/seven_region_card.h"
#include "tools/travel_renderer/six_region_card.h"
#include "tools/travel_renderer/taiwan_permit.h"
#include "tools/travel_renderer/ten_region_card.h"
#include "tools/travel_renderer/travel_renderer.h"
#include "recognition/travel/document/travel_doc_engine.h"
#include "recognition/travel/model/ocr_tables.h"
#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel {
using shared::kFieldAddress;
using shared::kFieldBirthDate;
using shared::kFieldDocument;
using shared::kFieldExpiryDate;
using shared::kFieldExtra1;
using shared::kFieldIssueDate;
using shared::kFieldName;
using shared::kFieldNumber;
using shared::kFieldSex;
using shared::kResultRecordSize;
using shared::ResultField;

namespace {

using korvan::testing::Fingerprint;
using korvan::testing::MeasuredFigure;
using korvan::testing::MeetsAccuracyFloor;

using Plain = int32_t (*)();
using RecogFile = int32_t (*)(const char*, char*, int32_t, uint32_t, const char*);

constexpr int kPermits = 50;
constexpr std::uint64_t kFirstSeed = 1000;  // apart from the seeds the layout was tuned on
// The file exports of the permit front and their scanning twins.
constexpr const char* kFileExports[] = {"RecogMacaoHKFaceOnlyALL", "RecogFXZOnlyALL", "RecogHXZOnlyALL"};
constexpr const char* kScanExports[] = {"RecogMacaoHKFaceALL", "RecogFXZALL", "RecogHXZALL"};

// The record field each slot of the permit lands in.
ResultField FieldOfSlot(int slot) {
  switch (slot) {
    case 0: return kFieldDocument;
    case 1: return kFieldName;
    case 3: return kFieldSex;
    case 4: return kFieldBirthDate;
    case 5: return kFieldNumber;
    case 6: return kFieldIssueDate;
    default: return kFieldExpiryDate;
  }
}

std::string Utf8Field(const char* record, ResultField field) {
  const auto utf8 =
      korvan::text::GbkToUtf8(std::string(record + field.offset, strnlen(record + field.offset, field.width)));
  return utf8 ? *utf8 : "?";
}

std::string Utf8(const char* gbk) {
  const auto utf8 = korvan::text::GbkToUtf8(gbk);
  return utf8 ? *utf8 : "?";
}

constexpr int kNotScanned = -2000;

// libmirrit as a host loads it, with the full generated model and the fake
// FS533 on the bus; a permit reaches it as a file or through a scan.
class PermitHost {
 public:
  PermitHost() {
    harness_.AttachFs533();
    folder_ = std::getenv("MIRRIT_GENERATED_MODEL_DIR");
    if (folder_ == nullptr) return;
    env_.Set("MIRRIT_DATA_DIR", folder_);
    library_ = dlopen(MIRRIT_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (library_ != nullptr) loaded_ = reinterpret_cast<Plain>(dlsym(library_, "LoadIdcardLibrary"))() == 0;
  }
  ~PermitHost() {
    if (library_ == nullptr) return;
    reinterpret_cast<Plain>(dlsym(library_, "FreeIdcardLibrary"))();
    dlclose(library_);
  }
  PermitHost(const PermitHost&) = delete;
  PermitHost& operator=(const PermitHost&) = delete;

  bool ready() const { return folder_ != nullptr && loaded_; }

  // The export's answer; `record` gets the fields and `box` the photo crop.
  int ReadFile(const char* name, const std::string& path, char* record, const std::string& box) {
    std::memset(record, 'x', kResultRecordSize);
    const auto recog = reinterpret_cast<RecogFile>(dlsym(library_, name));
    return recog == nullptr ? -1000 : recog(path.c_str(), record, 0, 0x3F, box.c_str());
  }

  // The scanner is given the rendered page (grey, top row first, after the
  // lead-in lines it sends before every page); the export scans it into
  // `path` and reads it from there.
  int ReadScan(const char* name, const cardrender::EngineImage& image, const std::string& path, char* record,
               const std::string& box) {
    const int stride = (image.width + 3) / 4 * 4;
    rows_.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    for (int y = 0; y < image.height; ++y)
      std::memcpy(&rows_[static_cast<std::size_t>(y) * image.width],
                  &image.pixels[static_cast<std::size_t>(image.height - 1 - y) * stride], image.width);
    harness_.Reset();
    harness_.control().pages[0] = {rows_.data(), image.width, image.height, image.width, kFs533LeadIn};
    harness_.control().pages[1] = harness_.control().pages[0];
    const int rc = ReadFile(name, path, record, box);
    // An answer without a scan behind it is not a reading of the page.
    return harness_.Log().find("IO_StartScanPage") == std::string::npos ? kNotScanned : rc;
  }

 private:
  testing::FakeScannerHarness harness_{MIRRIT_FAKE_SCANNER_DRIVER};
  korvan::testing::ScopedEnv env_;
  const char* folder_ = nullptr;
  void* library_ = nullptr;
  bool loaded_ = false;
  std::vector<uint8_t> rows_;
};

// Exact fields per field name and route.
class FieldTally {
 public:
  void Add(const std::string& route, const std::string& field, bool right) {
    auto& n = counts_[route][field];
    n.first += right;
    ++n.second;
  }
  void Print(const std::string& route) const {
    int exact = 0, all = 0;
    for (const auto& [field, n] : counts_.at(route)) exact += n.first, all += n.second;
    std::printf("%s: %d of %d fields exact (%.1f%%)\n", route.c_str(), exact, all, 100.0 * exact / all);
    for (const auto& [field, n] : counts_.at(route)) std::printf("  %s: %d of %d\n", field.c_str(), n.first, n.second);
  }
  // Exact fields and all fields of the route.
  std::pair<int, int> Total(const std::string& route) const {
    int exact = 0, all = 0;
    for (const auto& [field, n] : counts_.at(route)) exact += n.first, all += n.second;
    return {exact, all};
  }
  const std::map<std::string, std::pair<int, int>>& Of(const std::string& route) const { return counts_.at(route); }

 private:
  std::map<std::string, std::map<std::string, std::pair<int, int>>> counts_;
};

struct RouteCounts {
  int read = 0, photos = 0;
};

void CountAnswer(int rc, const std::string& box, RouteCounts* counts) {
  counts->read += rc == 0;
  counts->photos += rc == 0 && std::filesystem::exists(box) && std::filesystem::file_size(box) > 1000;
}

// What a test read: the rendered documents (image file and truth file),
// the model folder, and the answers per document.
struct ReadFingerprints {
  Fingerprint documents, results;
  void AddDocument(const std::string& path) {
    documents.AddFile(path);
    documents.AddFile(path + ".truth");
  }
  void AddRecord(const std::string& route, int rc, const char* record) {
    results.Add(route).Add(std::to_string(rc)).Add(record, kResultRecordSize);
  }
  void Print(const std::string& what, const char* model) const {
    korvan::testing::PrintFolderFingerprints("model", model);
    documents.Print(what + " rendered");
    results.Print(what + " results");
  }
};

// The exact reads per field of 50 measured on the reserved seeds, for the
// fields below 50.
long MeasuredExact(const std::map<std::string, long>& below_all, const std::string& field) {
  const auto it = below_all.find(field);
  return it == below_all.end() ? kPermits : it->second;
}

TEST(RenderedPermitFronts, FieldsReadAsPrintedThroughFileAndScanExports) {
  PermitHost host;
  ASSERT_TRUE(host.ready()) << "run through ctest: the fixture generates the model";
  auto drawer = cardrender::TextDrawer::Open();
  ASSERT_TRUE(drawer);
  korvan::testing::TempDir out("permit-front");
  FieldTally tally;
  ReadFingerprints prints;
  std::map<std::string, RouteCounts> counts;
  for (int k = 0; k < kPermits; ++k) {
    const std::uint64_t seed = kFirstSeed + k;
    // Sizes and weights around the usual print, none of them trained on.
    const travelrender::PermitFront front =
        travelrender::RenderPermitFront(*drawer, seed, static_cast<int>(seed % 3) - 1, seed % 2 == 0 ? 12 : -8);
    const std::string path = (out.path() / ("permit" + std::to_string(k) + ".bmp")).string();
    ASSERT_EQ(travelrender::SavePermitFront(front, path), 0);
    prints.AddDocument(path);
    for (const std::string route : {"file", "scan"}) {
      const std::string box = (out.path() / (route + "photo" + std::to_string(k) + ".bmp")).string();
      char record[kResultRecordSize];
      const int rc = route == "file"
                         ? host.ReadFile(kFileExports[k % 3], path, record, box)
                         : host.ReadScan(kScanExports[k % 3], front.image,
                                         (out.path() / ("scan" + std::to_string(k) + ".bmp")).string(), record, box);
      CountAnswer(rc, box, &counts[route]);
      prints.AddRecord(route, rc, record);
      for (const auto& f : front.fields) {
        if (f.slot == 2) continue;  // the Latin name is not in the record
        const std::string got = Utf8Field(record, FieldOfSlot(f.slot));
        tally.Add(route, "slot " + std::to_string(f.slot), got == f.expected);
        if (got != f.expected)
          std::printf("%s seed %llu slot %d: want [%s] got [%s]\n", route.c_str(),
                      static_cast<unsigned long long>(seed), f.slot, f.expected.c_str(), got.c_str());
      }
    }
  }
  prints.Print("permit fronts", std::getenv("MIRRIT_GENERATED_MODEL_DIR"));
  // Measured on these seeds, the same on both routes: every permit read,
  // 347 of 350 fields exact; the birth date 48 and the identity number 49 of
  // 50, every other field 50.
  const std::map<std::string, long> kFieldsMeasured = {{"slot 4", 48}, {"slot 5", 49}};
  for (const auto& [route, n] : counts) {
    std::printf("permit fronts, %s exports: %d of %d read, %d photos saved\n", route.c_str(), n.read, kPermits,
                n.photos);
    tally.Print(route);
    EXPECT_TRUE(MeetsAccuracyFloor("permit fronts read, " + route, n.read, kPermits, {50, kPermits}));
    EXPECT_EQ(n.photos, n.read) << route;
    const auto [exact, all] = tally.Total(route);
    EXPECT_TRUE(MeetsAccuracyFloor("permit front fields, " + route, exact, all, {347, 7 * kPermits}));
    // The identity number, its bracketed check character included, with
    // the number, name, sex and dates.
    for (const auto& [field, f] : tally.Of(route))
      EXPECT_TRUE(MeetsAccuracyFloor("permit front " + field + ", " + route, f.first, f.second,
                                     {MeasuredExact(kFieldsMeasured, field), kPermits}));
  }
}

TEST(RenderedTaiwanPermits, FieldsAndCodeLinesReadThroughFileAndScanExports) {
  PermitHost host;
  ASSERT_TRUE(host.ready()) << "run through ctest: the fixture generates the model";
  auto drawer = cardrender::TextDrawer::Open();
  ASSERT_TRUE(drawer);
  korvan::testing::TempDir out("taiwan-permit");
  FieldTally tally;
  ReadFingerprints prints;
  std::map<std::string, RouteCounts> counts;
  for (int k = 0; k < kPermits; ++k) {
    const std::uint64_t seed = kFirstSeed + k;
    const travelrender::TaiwanPermit permit =
        travelrender::RenderTaiwanPermit(*drawer, seed, static_cast<int>(seed % 3) - 1, seed % 2 == 0 ? 12 : -8);
    const std::string path = (out.path() / ("taiwan" + std::to_string(k) + ".bmp")).string();
    ASSERT_EQ(travelrender::SaveTaiwanPermit(permit, path), 0);
    prints.AddDocument(path);
    // What the code lines give, decoded by the engine's own steps.
    TravelDocSlots truth{};
    std::strcpy(truth.slot[14].text, permit.doc.lines[0].c_str());
    std::strcpy(truth.slot[15].text, permit.doc.lines[1].c_str());
    DeriveTaiwanCodeFields(&truth);
    const std::pair<const char*, std::pair<ResultField, std::string>> checks[] = {
        {"name", {kFieldName, permit.fields[0].expected}},
        {"place", {kFieldAddress, "中国台湾省" + permit.fields[1].expected}},
        {"issue", {kFieldIssueDate, permit.fields[4].expected}},
        {"code line", {kFieldExtra1, permit.doc.lines[0]}},
        {"sex", {kFieldSex, Utf8(truth.slot[7].text)}},
        {"birth", {kFieldBirthDate, Utf8(truth.slot[9].text)}},
        {"expiry", {kFieldExpiryDate, Utf8(truth.slot[10].text)}},
        {"number", {kFieldNumber, Utf8(truth.slot[11].text)}},
    };
    for (const std::string route : {"file", "scan"}) {
      const std::string box = (out.path() / (route + "photo" + std::to_string(k) + ".bmp")).string();
      char record[kResultRecordSize];
      const int rc = route == "file"
                         ? host.ReadFile("RecogTBZOnlyALL", path, record, box)
                         : host.ReadScan("RecogTBZALL", permit.image,
                                         (out.path() / ("scan" + std::to_string(k) + ".bmp")).string(), record, box);
      CountAnswer(rc, box, &counts[route]);
      prints.AddRecord(route, rc, record);
      for (const auto& [what, check] : checks) {
        const std::string got = Utf8Field(record, check.first);
        tally.Add(route, what, got == check.second);
        if (got != check.second)
          std::printf("%s seed %llu %s: want [%s] got [%s]\n", route.c_str(), static_cast<unsigned long long>(seed),
                      what, check.second.c_str(), got.c_str());
      }
    }
  }
  prints.Print("Taiwan permits", std::getenv("MIRRIT_GENERATED_MODEL_DIR"));
  // Measured on these seeds, the same on both routes: every permit read,
  // 394 of 400 fields exact; the number 44 of 50, every other field 50.
  // The number comes from the second code line, whose zeros the line core
  // may keep as O (see the README).
  const std::map<std::string, long> kFieldsMeasured = {{"number", 44}};
  for (const auto& [route, n] : counts) {
    std::printf("Taiwan permits, %s export: %d of %d read, %d photos saved\n", route.c_str(), n.read, kPermits,
                n.photos);
    tally.Print(route);
    EXPECT_TRUE(MeetsAccuracyFloor("Taiwan permits read, " + route, n.read, kPermits, {50, kPermits}));
    EXPECT_EQ(n.photos, n.read) << route;
    const auto [exact, all] = tally.Total(route);
    EXPECT_TRUE(MeetsAccuracyFloor("Taiwan permit fields, " + route, exact, all, {394, 8 * kPermits}));
    for (const auto& [what, f] : tally.Of(route))
      EXPECT_TRUE(MeetsAccuracyFloor("Taiwan permit " + what + ", " + route, f.first, f.second,
                                     {MeasuredExact(kFieldsMeasured, what), kPermits}));
  }
}

// Kind 4, which no export reaches: TD1 cards and permit code sides (three
// code lines of 30) read from their files through the engine entry.
TEST(RenderedThreeLineCodes, LinesReadThroughTheFileEntry) {
  const char* folder = std::getenv("MIRRIT_GENERATED_MODEL_DIR");
  ASSERT_NE(folder, nullptr) << "run through ctest: the fixture generates the model";
  ResetTravelEngineState();
  ASSERT_EQ(InitTravelDocEngine(folder), 0);
  auto drawer = cardrender::TextDrawer::Open();
  ASSERT_TRUE(drawer);
  korvan::testing::TempDir out("three-line");
  int read = 0, lines = 0, exact = 0;
  ReadFingerprints prints;
  for (int k = 0; k < kPermits; ++k) {
    const auto kind = k % 2 == 0 ? travelrender::DocKind::kTd1Card : travelrender::DocKind::kPermitCode;
    const travelrender::TravelDocument doc = travelrender::RandomDocument(kind, kFirstSeed + k);
    const auto scan = travelrender::RenderDocument(*drawer, doc, travelrender::Variant::kStraight, kFirstSeed + k);
    const std::string path = (out.path() / ("code" + std::to_string(k) + ".bmp")).string();
    ASSERT_EQ(travelrender::SaveRenderedDocument(scan, path), 0);
    prints.AddDocument(path);
    TravelDocSlots slots{};
    const int rc = RecogTravelDocFile(path.c_str(), kKindThreeLineCode, &slots, nullptr, nullptr);
    prints.results.Add(std::to_string(rc)).Add(&slots, sizeof slots);
    read += rc == 0;
    for (int l = 0; l < 3; ++l) {
      ++lines;
      const bool right = doc.lines[l] == slots.slot[13 + l].text;
      exact += right;
      if (!right) std::printf("seed %d line %d: want [%s] got [%s]\n", k, l + 1, doc.lines[l].c_str(), slots.slot[13 + l].text);
    }
  }
  std::printf("three-line codes through kind 4: %d of %d read, %d of %d lines exact\n", read, kPermits, exact, lines);
  prints.Print("three-line codes", folder);
  // Measured on these seeds: every code side read, 150 of 150 lines exact.
  EXPECT_TRUE(MeetsAccuracyFloor("three-line codes read", read, kPermits, {50, kPermits}));
  EXPECT_TRUE(MeetsAccuracyFloor("three-line code lines", exact, lines, {150, 3 * kPermits}));
  std::memset(&MutableOcrTables(), 0, sizeof(OcrTables));
  ResetTravelEngineState();
}

// A card kind no export reaches, read from its files through the engine
// entry: each card's slots compared with what the card prints, under the
// kind's character rules.
struct CardCase {
  const char* name;
  int kind;
  // Renders the card of the seed at the size shift and weight, saves it at
  // the path and answers its fields.
  std::vector<travelrender::PermitFrontField> (*render)(cardrender::TextDrawer&, std::uint64_t, int, int,
                                                       const std::string&);
  // Measured on the reserved seeds: cards read of 50, slots exact of all.
  long read_measured;
  MeasuredFigure slots_measured;
};

std::vector<travelrender::PermitFrontField> SixRegion(cardrender::TextDrawer& drawer, std::uint64_t seed, int shift,
                                                      int, const std::string& path) {
  const auto card = travelrender::RenderSixRegionCard(drawer, seed, shift);
  return travelrender::SaveSixRegionCard(card, path) == 0 ? card.fields : std::vector<travelrender::PermitFrontField>{};
}

std::vector<travelrender::PermitFrontField> TenRegion(cardrender::TextDrawer& drawer, std::uint64_t seed, int shift,
                                                      int, const std::string& path) {
  const auto card = travelrender::RenderTenRegionCard(drawer, seed, shift);
  return travelrender::SaveTenRegionCard(card, path) == 0 ? card.fields : std::vector<travelrender::PermitFrontField>{};
}

std::vector<travelrender::PermitFrontField> EightRegion(cardrender::TextDrawer& drawer, std::uint64_t seed, int shift,
                                                        int weight, const std::string& path) {
  const auto card = travelrender::RenderEightRegionCard(drawer, seed, shift, weight);
  return travelrender::SaveScannedCard(card, "eight_region_card", path) == 0 ? card.fields
                                                                             : std::vector<travelrender::PermitFrontField>{};
}

std::vector<travelrender::PermitFrontField> SevenRegion(cardrender::TextDrawer& drawer, std::uint64_t seed, int shift,
                                                        int weight, const std::string& path) {
  const auto card = travelrender::RenderSevenRegionCard(drawer, seed, shift, weight);
  return travelrender::SaveScannedCard(card, "seven_region_card", path) == 0 ? card.fields
                                                                             : std::vector<travelrender::PermitFrontField>{};
}

// Named in test output by its name, not by its bytes (padding included).
void PrintTo(const CardCase& c, std::ostream* os) { *os << c.name; }

class RenderedCards : public ::testing::TestWithParam<CardCase> {};

TEST_P(RenderedCards, SlotsReadAsPrinted) {
  const CardCase& c = GetParam();
  const char* folder = std::getenv("MIRRIT_GENERATED_MODEL_DIR");
  ASSERT_NE(folder, nullptr) << "run through ctest: the fixture generates the model";
  ResetTravelEngineState();
  ASSERT_EQ(InitTravelDocEngine(folder), 0);
  auto drawer = cardrender::TextDrawer::Open();
  ASSERT_TRUE(drawer);
  korvan::testing::TempDir out(c.name);
  int read = 0;
  FieldTally tally;
  ReadFingerprints prints;
  for (int k = 0; k < kPermits; ++k) {
    const std::uint64_t seed = kFirstSeed + k;
    const std::string path = (out.path() / ("card" + std::to_string(k) + ".bmp")).string();
    // Sizes and weights around the usual print, none of them trained on.
    const auto fields = c.render(*drawer, seed, static_cast<int>(k % 3) - 1, k % 2 == 0 ? 12 : -8, path);
    ASSERT_FALSE(fields.empty());
    prints.AddDocument(path);
    TravelDocSlots slots{};
    const int rc = RecogTravelDocFile(path.c_str(), c.kind, &slots, nullptr, nullptr);
    prints.results.Add(std::to_string(rc)).Add(&slots, sizeof slots);
    read += rc == 0;
    for (const auto& f : fields) {
      const std::string got = Utf8(slots.slot[f.slot].text);
      tally.Add(c.name, "slot " + std::to_string(f.slot), got == f.expected);
      if (got != f.expected)
        std::printf("%s seed %llu slot %d: want [%s] got [%s]\n", c.name, static_cast<unsigned long long>(seed),
                    f.slot, f.expected.c_str(), got.c_str());
    }
  }
  std::printf("%s through kind %d: %d of %d read\n", c.name, c.kind, read, kPermits);
  tally.Print(c.name);
  prints.Print(c.name, folder);
  const auto [exact, all] = tally.Total(c.name);
  EXPECT_TRUE(MeetsAccuracyFloor(std::string(c.name) + " read", read, kPermits, {c.read_measured, kPermits}));
  EXPECT_TRUE(MeetsAccuracyFloor(std::string(c.name) + " slots", exact, all, c.slots_measured));
  std::memset(&MutableOcrTables(), 0, sizeof(OcrTables));
  ResetTravelEngineState();
}

INSTANTIATE_TEST_SUITE_P(
    KindsWithoutExport, RenderedCards,
    ::testing::Values(CardCase{"ten-region cards", kKindTenRegion, TenRegion, 50, {446, 450}},
                      CardCase{"eight-region cards", kKindEightRegion, EightRegion, 50, {345, 350}},
                      CardCase{"six-region cards", kKindSixRegion, SixRegion, 50, {298, 300}},
                      CardCase{"seven-region cards", kKindSevenRegion, SevenRegion, 50, {349, 350}}),
    [](const ::testing::TestParamInfo<CardCase>& info) { return std::to_string(info.param.kind); });

// Damaged scans of the kinds 7 and 9 with the model loaded: the card lying
// the other way, only half of it, noise, an all-black and a blank page.
// Each answers a defined code with every slot terminated and the flags
// clear.
TEST(RenderedCards, DamagedScansOfKindsSevenAndNineAnswerDefinedCodes) {
  const char* folder = std::getenv("MIRRIT_GENERATED_MODEL_DIR");
  ASSERT_NE(folder, nullptr) << "run through ctest: the fixture generates the model";
  ResetTravelEngineState();
  ASSERT_EQ(InitTravelDocEngine(folder), 0);
  auto drawer = cardrender::TextDrawer::Open();
  ASSERT_TRUE(drawer);
  for (const int kind : {kKindEightRegion, kKindSevenRegion}) {
    const travelrender::ScannedCard card = kind == kKindEightRegion
                                               ? travelrender::RenderEightRegionCard(*drawer, 3000)
                                               : travelrender::RenderSevenRegionCard(*drawer, 3000);
    std::vector<cardrender::EngineImage> pages(6, card.image);
    pages[1] = travelrender::TurnedLeft(travelrender::TurnedLeft(card.image));  // the other way round
    pages[2].height /= 2;                                                         // half the card
    pages[2].pixels.resize(pages[2].pixels.size() / 2);
    uint32_t seed = 5;
    for (auto& px : pages[3].pixels) px = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
    std::fill(pages[4].pixels.begin(), pages[4].pixels.end(), 0);
    std::fill(pages[5].pixels.begin(), pages[5].pixels.end(), 255);
    for (std::size_t k = 0; k < pages.size(); ++k) {
      TravelDocSlots slots{};
      const int rc = RecogTravelDocImage(pages[k].pixels.data(), pages[k].width, pages[k].height, kImageTypeGrey,
                                         kind, &slots, nullptr, nullptr);
      if (k == 0) {
        EXPECT_EQ(rc, 0) << kind;
      }
      EXPECT_TRUE(rc == 0 || rc == -12) << kind << " page " << k << " answered " << rc;
      for (const TravelDocSlot& slot : slots.slot) EXPECT_NE(std::memchr(slot.text, 0, sizeof slot.text), nullptr);
      EXPECT_EQ(EngineFlags().WideGapFlag, 0);
      EXPECT_EQ(EngineFlags().CommaFlag, 0);
      EXPECT_EQ(EngineFlags().MixedCaseFlag, 0);
    }
  }
  std::memset(&MutableOcrTables(), 0, sizeof(OcrTables));
  ResetTravelEngineState();
}

}  // namespace
}  // namespace mirrit::travel
