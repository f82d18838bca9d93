// Faults seen on specimen card pictures, reproduced by the renderer and read
// through RecogIdCardFile with the generated model: a label's piece taken
// into the value beside it, a 号 after a house number lost, the number line
// of a card lying upside down read from too far left, a year's two
// serifed 1s merged into one hanzi, and a start naming no day.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/testing/temp_dir.h"
#include "common/text/gbk.h"
#include "recognition/idcard/document/idcard_engine.h"
#include "recognition/idcard/document/tests/engine_on_generated_model.h"
#include "tools/card_renderer/card_renderer.h"
#include "tools/card_renderer/card_style.h"
#include "tools/card_renderer/listed_addresses.h"

namespace mirrit::idcard {
namespace {

namespace cr = cardrender;

class SpecimenFaultsTest : public testing::EngineOnGeneratedModelTest {
 protected:
  // The slots read from the card of `request` (UTF-8), and its truth's;
  // empty when the card cannot be drawn.
  struct Reading {
    std::vector<std::string> read, truth;
  };
  Reading Read(const cr::RenderRequest& request) {
    auto drawer = cr::TextDrawer::Open();
    if (!drawer) return {};
    const auto card = cr::RenderCard(*drawer, request);
    if (!card) return {};
    const std::string path = dir_.File(std::string("card") + cr::RequestExtension(request));
    if (cr::SaveRenderedCard(*card, path, cr::RequestDepth(request)) != 0) return {};
    IdCardSlots slots{};
    RecogIdCardFile(path.c_str(), card->truth.kind, nullptr, nullptr, &slots);
    Reading r;
    for (int s = 0; s <= 9; ++s) {
      r.read.push_back(
          korvan::text::GbkToUtf8Lossy(std::string(slots.Slot(s), strnlen(slots.Slot(s), IdCardSlots::SlotSize(s)))));
      r.truth.push_back(card->truth.slots[static_cast<std::size_t>(s)]);
    }
    return r;
  }

  // The slots that differ from the truth, "" when every one is exact.
  std::string Misses(const cr::RenderRequest& request) {
    const Reading r = Read(request);
    if (r.read.empty()) return "the card cannot be drawn (fonts missing?)";
    std::string misses;
    for (int s = 1; s <= 9; ++s) {
      const std::string& want = r.truth[static_cast<std::size_t>(s)];
      if (want.empty() || (s == 9 && want == " ")) continue;
      if (r.read[static_cast<std::size_t>(s)] != want)
        misses += " slot " + std::to_string(s) + ": " + want + " > " + r.read[static_cast<std::size_t>(s)];
    }
    return misses;
  }

  korvan::testing::TempDir dir_{"mirrit-specimen"};
};

cr::CardContent Content(cr::Face face, std::uint64_t seed) {
  return cr::MakeCardContent(face == cr::Face::kKind1Front ? 1 : 2, seed);
}

// A name printed close to its label, the label nearly as large as the
// value: the label's 名 is no character of the name.
TEST_F(SpecimenFaultsTest, ALabelsPieceIsNoPartOfTheName) {
  for (const char* name : {"小帮", "王小帮", "李娜"}) {
    for (const auto& [label_size, shift] : {std::pair{4, 80}, std::pair{6, 70}, std::pair{8, 70}, std::pair{0, 60}}) {
      cr::RenderRequest r = cr::VariantRequest(cr::Face::kKind2Front, false, cr::Variant::kStraight, 41);
      r.content = Content(r.face, 41);
      r.content->name = name;
      r.print.label_size = label_size;
      r.print.name_label_shift = shift;
      EXPECT_EQ(Misses(r), "") << name << ", the label " << shift << " pixels nearer, " << label_size << " larger";
    }
  }
}

// A house number's 号 stays after it, followed by a place's name, where the
// line breaks before it, after it or further on. (The name's own hanzi may
// be misread: 紫 is read 繁 on some cards.)
TEST_F(SpecimenFaultsTest, TheSignAfterAHouseNumberIsKept) {
  const std::vector<std::vector<std::string>> breaks = {{"北京市东城区景山前街4", "号紫禁城"},
                                                        {"北京市东城区景山前街4号", "紫禁城"},
                                                        {"北京市东城区景山前街4号紫", "禁城"}};
  for (const cr::Face face : {cr::Face::kKind2Front, cr::Face::kKind1Front}) {
    for (const std::uint64_t seed : {51u, 52u, 53u}) {
      for (const std::vector<std::string>& lines : breaks) {
        cr::RenderRequest r = cr::VariantRequest(face, false, cr::Variant::kStraight, seed);
        r.content = Content(face, seed);
        r.content->address_lines = lines;
        const Reading read = Read(r);
        ASSERT_FALSE(read.read.empty());
        EXPECT_NE(read.read[7].find("景山前街4号"), std::string::npos)
            << "face " << static_cast<int>(face) << " seed " << seed << ": " << read.read[7];
      }
    }
  }
}

// A newer front lying upside down with the label 公民身份号码 before its
// number: the number is read from its own first digit.
TEST_F(SpecimenFaultsTest, TheNumberOfACardUpsideDownStartsAtItsFirstDigit) {
  for (const std::uint64_t seed : {61u, 62u, 63u, 64u}) {
    for (const bool ida3 : {false, true}) {
      cr::RenderRequest r = cr::VariantRequest(cr::Face::kKind2Front, ida3, cr::Variant::kUpsideDown, seed);
      r.print.number_label = true;
      EXPECT_EQ(Misses(r), "") << "seed " << seed << (ida3 ? " IDA3" : " FS533");
    }
  }
}

// A kind-1 start of 2011 in a serif face, whose narrow 1s stand each with
// room of its own: the line reader merged the two into one hanzi (竹), the
// year kept two digits and the start was left empty, and cut at their gap,
// already paper, the line read again merged them once more. Each half read
// alone is a 1 (tuning-serif cards 376 and 436 of the benchmark, their
// addresses drawn from the place list).
TEST_F(SpecimenFaultsTest, TwoSerifOnesOfAYearAreReadAsTwoDigits) {
  std::string error;
  const std::optional<idcard::PlaceList> places = cr::ReadPlaceList(mirrit::testing::GeneratedModelFolder(&error));
  ASSERT_TRUE(places.has_value()) << error;
  for (const std::uint64_t seed : {376u, 436u}) {
    cr::RenderRequest r = cr::StyledRequest(cr::Face::kKind1Front, false, cr::StyleSet::kTuningSerif, seed);
    r.places = &*places;
    const Reading read = Read(r);
    ASSERT_FALSE(read.read.empty()) << "the card cannot be drawn (fonts missing?)";
    ASSERT_EQ(read.truth[kSlotValidFrom].substr(0, 4), "2011") << "seed " << seed;
    EXPECT_EQ(read.read[kSlotValidFrom], read.truth[kSlotValidFrom]) << "seed " << seed;
  }
}

// A start read as no day of the calendar is not reported as a date: a card
// printed with the 31st of April gives no start, and every other field as
// printed.
TEST_F(SpecimenFaultsTest, AStartNamingNoDayIsNotReported) {
  for (const std::uint64_t seed : {71u, 72u}) {
    cr::RenderRequest r = cr::VariantRequest(cr::Face::kKind1Front, false, cr::Variant::kStraight, seed);
    r.content = Content(r.face, seed);
    r.content->valid_from = {2004, 4, 31};
    const Reading read = Read(r);
    ASSERT_FALSE(read.read.empty()) << "the card cannot be drawn (fonts missing?)";
    ASSERT_EQ(read.truth[kSlotValidFrom], "2004-04-31");
    EXPECT_EQ(read.read[kSlotValidFrom], "") << "seed " << seed;
    for (const int s : {kSlotName, kSlotBirthDate, kSlotValidTo, kSlotIdNumber})
      EXPECT_EQ(read.read[static_cast<std::size_t>(s)], read.truth[static_cast<std::size_t>(s)]) << "seed " << seed;
  }
}

}  // namespace
}  // namespace mirrit::idcard
