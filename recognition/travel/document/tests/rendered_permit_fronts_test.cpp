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
#include "tools/travel_renderer/permit_front.h"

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

}  // namespace
}  // namespace mirrit::travel
