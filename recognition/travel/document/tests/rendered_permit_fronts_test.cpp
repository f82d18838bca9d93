// Hong Kong/Macao permit fronts drawn by the renderer at print sizes and
// weights the model never trained on, read as a host reads them: libmirrit
// loaded by path, the three export names of the permit front, the full
// generated model (made once per test run by the fixture that sets
// MIRRIT_TRAVEL_FULL_MODEL), result records compared with the truth.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "common/testing/scoped_env.h"
#include "common/testing/temp_dir.h"
#include "common/text/gbk.h"
#include "recognition/api/result_record.h"
#include "recognition/scanner/fake_driver/fake_scanner_harness.h"
#include "recognition/travel/document/assembly/permit_assembly.h"
#include "tools/travel_renderer/permit_front.h"
#include "tools/travel_renderer/six_region_card.h"
#include "tools/travel_renderer/taiwan_permit.h"
#include "tools/travel_renderer/ten_region_card.h"
#include "tools/travel_renderer/travel_renderer.h"
#include "recognition/travel/document/travel_doc_engine.h"
#include "recognition/travel/model/ocr_tables.h"
#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel {
namespace {

using Plain = int32_t (*)();
using RecogFile = int32_t (*)(const char*, char*, int32_t, uint32_t, const char*);

constexpr int kPermits = 50;
constexpr std::uint64_t kFirstSeed = 1000;  // apart from the seeds the layout was tuned on
constexpr const char* kExportNames[] = {"RecogMacaoHKFaceOnlyALL", "RecogFXZOnlyALL", "RecogHXZOnlyALL"};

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

TEST(RenderedPermitFronts, FieldsReadAsPrintedThroughTheExports) {
  const char* folder = std::getenv("MIRRIT_TRAVEL_FULL_MODEL");
  ASSERT_NE(folder, nullptr) << "run through ctest: the fixture generates the model";
  // The library looks for its scanner when it loads: the fake FS533.
  testing::FakeScannerHarness harness{MIRRIT_FAKE_SCANNER_DRIVER};
  harness.AttachFs533();
  korvan::testing::ScopedEnv env;
  env.Set("MIRRIT_DATA_DIR", folder);
  void* library = dlopen(MIRRIT_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  ASSERT_NE(library, nullptr) << dlerror();
  ASSERT_EQ(reinterpret_cast<Plain>(dlsym(library, "LoadIdcardLibrary"))(), 0);
  auto drawer = cardrender::TextDrawer::Open();
  ASSERT_TRUE(drawer);
  korvan::testing::TempDir out("permit-front");
  std::map<int, std::pair<int, int>> per_slot;  // exact, all
  int exact = 0, fields = 0, assembled = 0, photos = 0;
  for (int k = 0; k < kPermits; ++k) {
    const std::uint64_t seed = kFirstSeed + k;
    // Sizes and weights around the usual print, none of them trained on.
    const travelrender::PermitFront front =
        travelrender::RenderPermitFront(*drawer, seed, static_cast<int>(seed % 3) - 1, seed % 2 == 0 ? 12 : -8);
    const std::string path = (out.path() / ("permit" + std::to_string(k) + ".bmp")).string();
    const std::string box = (out.path() / ("photo" + std::to_string(k) + ".bmp")).string();
    ASSERT_EQ(travelrender::SavePermitFront(front, path), 0);
    char record[kResultRecordSize];
    std::memset(record, 'x', sizeof record);
    const auto recog = reinterpret_cast<RecogFile>(dlsym(library, kExportNames[k % 3]));
    ASSERT_NE(recog, nullptr);
    const int rc = recog(path.c_str(), record, 0, 0x3F, box.c_str());
    assembled += rc == 0;
    photos += rc == 0 && std::filesystem::exists(box) && std::filesystem::file_size(box) > 1000;
    for (const auto& f : front.fields) {
      if (f.slot == 2) continue;  // the Latin name is not in the record
      const ResultField field = FieldOfSlot(f.slot);
      const auto utf8 = korvan::text::GbkToUtf8(
          std::string(record + field.offset, strnlen(record + field.offset, field.width)));
      const bool right = utf8 && *utf8 == f.expected;
      ++fields;
      exact += right;
      per_slot[f.slot].first += right;
      ++per_slot[f.slot].second;
      if (!right)
        std::printf("seed %llu slot %d: want [%s] got [%s]\n", static_cast<unsigned long long>(seed), f.slot,
                    f.expected.c_str(), utf8 ? utf8->c_str() : "?");
    }
  }
  reinterpret_cast<Plain>(dlsym(library, "FreeIdcardLibrary"))();
  dlclose(library);
  std::printf("permit fronts through the exports: %d of %d read, %d photos saved, %d of %d fields exact (%.1f%%)\n",
              assembled, kPermits, photos, exact, fields, 100.0 * exact / fields);
  for (const auto& [slot, n] : per_slot) std::printf("  slot %d: %d of %d\n", slot, n.first, n.second);
  EXPECT_GE(assembled, kPermits - 2);
  EXPECT_EQ(photos, assembled);
  // Number, name, sex and dates; the identity number's closing bracket is
  // a known weakness (see the README).
  for (int slot : {0, 1, 3, 4, 6, 7})
    EXPECT_GE(per_slot[slot].first * 100, per_slot[slot].second * 95) << "slot " << slot;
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

TEST(RenderedTaiwanPermits, FieldsAndCodeLinesReadThroughTheExport) {
  const char* folder = std::getenv("MIRRIT_TRAVEL_FULL_MODEL");
  ASSERT_NE(folder, nullptr) << "run through ctest: the fixture generates the model";
  testing::FakeScannerHarness harness{MIRRIT_FAKE_SCANNER_DRIVER};
  harness.AttachFs533();
  korvan::testing::ScopedEnv env;
  env.Set("MIRRIT_DATA_DIR", folder);
  void* library = dlopen(MIRRIT_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  ASSERT_NE(library, nullptr) << dlerror();
  ASSERT_EQ(reinterpret_cast<Plain>(dlsym(library, "LoadIdcardLibrary"))(), 0);
  const auto recog = reinterpret_cast<RecogFile>(dlsym(library, "RecogTBZOnlyALL"));
  ASSERT_NE(recog, nullptr);
  auto drawer = cardrender::TextDrawer::Open();
  ASSERT_TRUE(drawer);
  korvan::testing::TempDir out("taiwan-permit");
  std::map<std::string, std::pair<int, int>> per_field;  // exact, all
  int read = 0, photos = 0;
  for (int k = 0; k < kPermits; ++k) {
    const std::uint64_t seed = kFirstSeed + k;
    const travelrender::TaiwanPermit permit =
        travelrender::RenderTaiwanPermit(*drawer, seed, static_cast<int>(seed % 3) - 1, seed % 2 == 0 ? 12 : -8);
    const std::string path = (out.path() / ("taiwan" + std::to_string(k) + ".bmp")).string();
    const std::string box = (out.path() / ("photo" + std::to_string(k) + ".bmp")).string();
    ASSERT_EQ(travelrender::SaveTaiwanPermit(permit, path), 0);
    char record[kResultRecordSize];
    std::memset(record, 'x', sizeof record);
    const int rc = recog(path.c_str(), record, 0, 0x3F, box.c_str());
    read += rc == 0;
    photos += rc == 0 && std::filesystem::exists(box) && std::filesystem::file_size(box) > 1000;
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
    for (const auto& [what, check] : checks) {
      const std::string got = Utf8Field(record, check.first);
      const bool right = got == check.second;
      per_field[what].first += right;
      ++per_field[what].second;
      if (!right)
        std::printf("seed %llu %s: want [%s] got [%s]\n", static_cast<unsigned long long>(seed), what,
                    check.second.c_str(), got.c_str());
    }
  }
  reinterpret_cast<Plain>(dlsym(library, "FreeIdcardLibrary"))();
  dlclose(library);
  int exact = 0, all = 0;
  for (const auto& [what, n] : per_field) exact += n.first, all += n.second;
  std::printf("Taiwan permits through the export: %d of %d read, %d photos saved, %d of %d fields exact (%.1f%%)\n",
              read, kPermits, photos, exact, all, 100.0 * exact / all);
  for (const auto& [what, n] : per_field) std::printf("  %s: %d of %d\n", what.c_str(), n.first, n.second);
  EXPECT_GE(read, kPermits - 2);
  EXPECT_EQ(photos, read);
  // The number comes from the second code line, whose zeros the line core
  // may keep as O (see the README).
  for (const auto& [what, n] : per_field)
    EXPECT_GE(n.first * 100, n.second * (what == "number" ? 60 : 90)) << what;
}

// Kind 4, which no export reaches: TD1 cards and permit code sides (three
// code lines of 30) read from their files through the engine entry.
TEST(RenderedThreeLineCodes, LinesReadThroughTheFileEntry) {
  const char* folder = std::getenv("MIRRIT_TRAVEL_FULL_MODEL");
  ASSERT_NE(folder, nullptr) << "run through ctest: the fixture generates the model";
  ResetTravelEngineState();
  ASSERT_EQ(InitTravelDocEngine(folder), 0);
  auto drawer = cardrender::TextDrawer::Open();
  ASSERT_TRUE(drawer);
  korvan::testing::TempDir out("three-line");
  int read = 0, lines = 0, exact = 0;
  for (int k = 0; k < kPermits; ++k) {
    const auto kind = k % 2 == 0 ? travelrender::DocKind::kTd1Card : travelrender::DocKind::kPermitCode;
    const travelrender::TravelDocument doc = travelrender::RandomDocument(kind, kFirstSeed + k);
    const auto scan = travelrender::RenderDocument(*drawer, doc, travelrender::Variant::kStraight, kFirstSeed + k);
    const std::string path = (out.path() / ("code" + std::to_string(k) + ".bmp")).string();
    ASSERT_EQ(travelrender::SaveRenderedDocument(scan, path), 0);
    TravelDocSlots slots{};
    const int rc = RecogTravelDocFile(path.c_str(), kKindThreeLineCode, &slots, nullptr, nullptr);
    read += rc == 0;
    for (int l = 0; l < 3; ++l) {
      ++lines;
      const bool right = doc.lines[l] == slots.slot[13 + l].text;
      exact += right;
      if (!right) std::printf("seed %d line %d: want [%s] got [%s]\n", k, l + 1, doc.lines[l].c_str(), slots.slot[13 + l].text);
    }
  }
  std::printf("three-line codes through kind 4: %d of %d read, %d of %d lines exact\n", read, kPermits, exact, lines);
  EXPECT_GE(read, kPermits - 2);
  EXPECT_GE(exact * 100, lines * 90);
  std::memset(&MutableOcrTables(), 0, sizeof(OcrTables));
  ResetTravelEngineState();
}

// Kind 8, which no export reaches: six-region cards read from their files.
TEST(RenderedSixRegionCards, SlotsReadAsPrinted) {
  const char* folder = std::getenv("MIRRIT_TRAVEL_FULL_MODEL");
  ASSERT_NE(folder, nullptr) << "run through ctest: the fixture generates the model";
  ResetTravelEngineState();
  ASSERT_EQ(InitTravelDocEngine(folder), 0);
  auto drawer = cardrender::TextDrawer::Open();
  ASSERT_TRUE(drawer);
  korvan::testing::TempDir out("six-region");
  int read = 0, fields = 0, exact = 0;
  for (int k = 0; k < kPermits; ++k) {
    const travelrender::SixRegionCard card =
        travelrender::RenderSixRegionCard(*drawer, kFirstSeed + k, static_cast<int>(k % 3) - 1);
    const std::string path = (out.path() / ("card" + std::to_string(k) + ".bmp")).string();
    ASSERT_EQ(travelrender::SaveSixRegionCard(card, path), 0);
    TravelDocSlots slots{};
    const int rc = RecogTravelDocFile(path.c_str(), kKindSixRegion, &slots, nullptr, nullptr);
    read += rc == 0;
    for (const auto& f : card.fields) {
      ++fields;
      const std::string got = Utf8(slots.slot[f.slot].text);
      exact += got == f.expected;
      if (got != f.expected) std::printf("card %d slot %d: want [%s] got [%s]\n", k, f.slot, f.expected.c_str(), got.c_str());
    }
  }
  std::printf("six-region cards through kind 8: %d of %d read, %d of %d fields exact\n", read, kPermits, exact, fields);
  EXPECT_GE(read, kPermits - 2);
  EXPECT_GE(exact * 100, fields * 90);
  std::memset(&MutableOcrTables(), 0, sizeof(OcrTables));
  ResetTravelEngineState();
}

// Kind 6, which no export reaches: ten-region cards read from their files.
TEST(RenderedTenRegionCards, SlotsReadAsPrinted) {
  const char* folder = std::getenv("MIRRIT_TRAVEL_FULL_MODEL");
  ASSERT_NE(folder, nullptr) << "run through ctest: the fixture generates the model";
  ResetTravelEngineState();
  ASSERT_EQ(InitTravelDocEngine(folder), 0);
  auto drawer = cardrender::TextDrawer::Open();
  ASSERT_TRUE(drawer);
  korvan::testing::TempDir out("ten-region");
  int read = 0, fields = 0, exact = 0;
  for (int k = 0; k < kPermits; ++k) {
    const travelrender::TenRegionCard card =
        travelrender::RenderTenRegionCard(*drawer, kFirstSeed + k, static_cast<int>(k % 3) - 1);
    const std::string path = (out.path() / ("card" + std::to_string(k) + ".bmp")).string();
    ASSERT_EQ(travelrender::SaveTenRegionCard(card, path), 0);
    TravelDocSlots slots{};
    const int rc = RecogTravelDocFile(path.c_str(), kKindTenRegion, &slots, nullptr, nullptr);
    read += rc == 0;
    for (const auto& f : card.fields) {
      ++fields;
      const std::string got = Utf8(slots.slot[f.slot].text);
      exact += got == f.expected;
      if (got != f.expected) std::printf("card %d slot %d: want [%s] got [%s]\n", k, f.slot, f.expected.c_str(), got.c_str());
    }
  }
  std::printf("ten-region cards through kind 6: %d of %d read, %d of %d fields exact\n", read, kPermits, exact, fields);
  EXPECT_GE(read, kPermits - 2);
  EXPECT_GE(exact * 100, fields * 90);
  std::memset(&MutableOcrTables(), 0, sizeof(OcrTables));
  ResetTravelEngineState();
}

}  // namespace
}  // namespace mirrit::travel
