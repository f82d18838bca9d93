// Hong Kong/Macao permit fronts drawn by the renderer at print sizes and
// weights the model never trained on, read through the engine entry with
// the full generated model (made once per test run by the fixture that
// sets MIRRIT_TRAVEL_FULL_MODEL).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "common/testing/temp_dir.h"
#include "common/text/gbk.h"
#include "recognition/travel/document/travel_doc_engine.h"
#include "recognition/travel/document/travel_doc_slots.h"
#include "recognition/travel/model/ocr_tables.h"
#include "tools/travel_renderer/permit_front.h"

namespace mirrit::travel {
namespace {

constexpr int kPermits = 50;
constexpr std::uint64_t kFirstSeed = 1000;  // seeds apart from those the layout was tuned on

TEST(RenderedPermitFronts, FieldsReadAsPrinted) {
  const char* folder = std::getenv("MIRRIT_TRAVEL_FULL_MODEL");
  ASSERT_NE(folder, nullptr) << "run through ctest: the fixture generates the model";
  ASSERT_EQ(InitTravelDocEngine(folder), 0);
  auto drawer = cardrender::TextDrawer::Open();
  ASSERT_TRUE(drawer);
  korvan::testing::TempDir out("permit-front");
  std::map<int, std::pair<int, int>> per_slot;  // exact, all
  int exact = 0, fields = 0, assembled = 0, photos = 0;
  for (int k = 0; k < kPermits; ++k) {
    const std::uint64_t seed = kFirstSeed + k;
    // Sizes and weights around the usual print, none of them trained on.
    travelrender::PermitFront front =
        travelrender::RenderPermitFront(*drawer, seed, static_cast<int>(seed % 3) - 1, seed % 2 == 0 ? 12 : -8);
    TravelDocSlots slots{};
    const std::string box_path = (out.path() / ("photo" + std::to_string(k) + ".bmp")).string();
    const int rc = RecogTravelDocImage(front.image.pixels.data(), front.image.width, front.image.height,
                                       kImageTypeGrey, kKindHkMacaoPermit, &slots, nullptr, box_path.c_str());
    assembled += rc == 0;
    photos += rc == 0 && std::filesystem::file_size(box_path) > 1000;
    for (const auto& f : front.fields) {
      const auto utf8 = korvan::text::GbkToUtf8(slots.slot[f.slot].text);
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
  std::printf("permit fronts: %d of %d assembled, %d photos saved, %d of %d fields exact (%.1f%%)\n", assembled,
              kPermits, photos, exact, fields, 100.0 * exact / fields);
  for (const auto& [slot, n] : per_slot) std::printf("  slot %d: %d of %d\n", slot, n.first, n.second);
  EXPECT_GE(assembled, kPermits - 2);
  EXPECT_EQ(photos, assembled);
  // Names, sex and dates; the identity number's closing bracket is a
  // known weakness (see the README).
  for (int slot : {0, 1, 2, 3, 4, 6, 7})
    EXPECT_GE(per_slot[slot].first * 100, per_slot[slot].second * 95) << "slot " << slot;
  std::memset(&MutableOcrTables(), 0, sizeof(OcrTables));
}

}  // namespace
}  // namespace mirrit::travel
