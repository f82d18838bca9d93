// ID cards drawn by the independent renderer (its own layouts, the Debian
// CJK faces, its own scanner effects), read through RecogIdCardFile with the
// generated model and scored as `mirrit_idcard_bench --folder` scores them.
// Per face three sets: one whose values are printed in whatever face each
// seed picks, one forced into Noto Serif CJK Bold, a face the engine's own
// renderers never print values in, and one in the varied print (ink spread,
// weight, condensed or wide glyphs, spacing, dark scans). The share of
// cards with every field exact must not fall significantly below what was
// measured on these seeds (documents 10001-11000, the renderer's diagnosis
// range, and 22001-22030 of the varied print, whose misreads were not
// looked at).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/testing/accuracy_floor.h"
#include "common/testing/fingerprint.h"
#include "common/testing/temp_dir.h"
#include "common/text/gbk.h"
#include "recognition/idcard/document/idcard_engine.h"
#include "recognition/idcard/document/tests/engine_on_generated_model.h"
#include "tools/card_renderer/card_truth.h"
#include "tools/idcard_bench/card_scoring.h"
#include "tools/independent_renderer/listed_places.h"
#include "tools/independent_renderer/tests/drawn_sets.h"
#include "tools/model_generator/testing/generated_model.h"

namespace mirrit::indep::testing {
namespace {

using korvan::testing::MeasuredFigure;

// Drawing a card (its scan effects above all) takes about 0.12 s, several
// times its reading: 30 cards a set keep each test near 12 s on one core.
constexpr int kCards = 30;
constexpr std::uint64_t kEveryFaceSeed = 10001;  // cards 10001-10030 of each face
constexpr std::uint64_t kSerifBoldSeed = 10501;  // cards 10501-10530, forced into serif bold
constexpr std::uint64_t kVariedSeed = 22001;     // cards 22001-22030 in the varied print

struct FaceCase {
  const char* kind;  // the renderer's kind, also the benchmark's face name
  // Cards with every field exact of kCards, measured with the model the
  // test fixture generates when the floors were set; each floor is the
  // lower bound of the figure's 95 % interval.
  MeasuredFigure every_face;
  MeasuredFigure serif_bold;
  MeasuredFigure varied;
};

const FaceCase kFaces[] = {
    // every face 30/30 = 100 % (88.6-100), floor 88.6 %; serif bold 29/30 = 96.7 % (83.3-99.4), floor 83.3 %;
    // varied print 22/30 = 73.3 % (55.6-85.8), floor 55.6 %
    {"kind1", {30, kCards}, {29, kCards}, {22, kCards}},
    // every face 30/30 = 100 % (88.6-100), floor 88.6 %; serif bold 30/30 = 100 % (88.6-100), floor 88.6 %;
    // varied print 28/30 = 93.3 % (78.7-98.2), floor 78.7 %
    {"kind2-front", {30, kCards}, {30, kCards}, {28, kCards}},
    // every face 30/30 = 100 % (88.6-100), floor 88.6 %; serif bold 28/30 = 93.3 % (78.7-98.2), floor 78.7 %;
    // varied print 28/30 = 93.3 % (78.7-98.2), floor 78.7 %
    {"kind2-back", {30, kCards}, {28, kCards}, {28, kCards}},
};

class IndependentCardsTest : public idcard::testing::EngineOnGeneratedModelTest {
 protected:
  // Draws and reads one set; the tally of its cards (0 cards when the set
  // could not be drawn).
  idcardbench::Tally ReadSet(const FaceCase& f, std::uint64_t first, const std::string& face, bool varied = false) {
    idcardbench::Tally tally;
    tally.max_misses = 20;
    auto fonts = FontCatalogue::Open();
    if (!fonts) {
      ADD_FAILURE() << "no CJK face or no OCR-B installed (scripts/install-deps.sh)";
      return tally;
    }
    const std::string what =
        std::string(f.kind) + (face.empty() ? " every face" : " " + face) + (varied ? " varied print" : "");
    const std::vector<std::string> paths =
        WriteSet(*fonts, f.kind, first, kCards, face, (dir_.path() / (varied ? "varied" : "plain")).string(), varied);
    if (paths.empty()) {
      ADD_FAILURE() << what << ": the set cannot be drawn (a face missing: scripts/install-deps.sh)";
      return tally;
    }
    korvan::testing::Fingerprint input, answers;
    int serif = 0, serif_exact = 0;
    for (const std::string& path : paths) {
      const auto truth = cardrender::ReadTruthFile(path + ".truth");
      if (!truth) {
        ADD_FAILURE() << path << ": no readable truth";
        continue;
      }
      input.AddFile(path);
      input.AddFile(path + ".truth");
      idcard::IdCardSlots slots{};
      answers.Add(std::to_string(idcard::RecogIdCardFile(path.c_str(), truth->kind, nullptr, nullptr, &slots)));
      std::array<std::string, 10> got;
      for (int s = 1; s <= 9; ++s) {
        got[static_cast<std::size_t>(s)] =
            std::string(korvan::text::FieldText(slots.Slot(s), idcard::IdCardSlots::SlotSize(s)));
        answers.Add(got[static_cast<std::size_t>(s)]);
      }
      const int before = tally.cards_exact;
      tally.Add(*truth, got, std::filesystem::path(path).filename().string());
      if (ValueFace(path + ".truth") == kSerifBold) {
        ++serif;
        serif_exact += tally.cards_exact - before;
      }
    }
    std::printf("%s: %d of %d cards every field exact (%d of %d in %s)\n%s\n%s\n", what.c_str(), tally.cards_exact,
                tally.cards, serif_exact, serif, kSerifBold, input.Line(what + " cards").c_str(),
                answers.Line(what + " answers").c_str());
    for (const std::string& miss : tally.misses) std::printf("  miss: %s\n", miss.c_str());
    return tally;
  }

  korvan::testing::TempDir dir_{"mirrit-indep-cards"};
};

TEST_F(IndependentCardsTest, EveryFieldExactInEveryFace) {
  for (const FaceCase& f : kFaces) {
    const idcardbench::Tally t = ReadSet(f, kEveryFaceSeed, "");
    EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor(std::string(f.kind) + " cards in every face all exact",
                                                   t.cards_exact, t.cards, f.every_face));
  }
}

TEST_F(IndependentCardsTest, EveryFieldExactInNotoSerifCjkBold) {
  for (const FaceCase& f : kFaces) {
    const idcardbench::Tally t = ReadSet(f, kSerifBoldSeed, kSerifBold);
    EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor(std::string(f.kind) + " cards in serif bold all exact",
                                                   t.cards_exact, t.cards, f.serif_bold));
  }
}

TEST_F(IndependentCardsTest, EveryFieldExactInVariedPrint) {
  for (const FaceCase& f : kFaces) {
    const idcardbench::Tally t = ReadSet(f, kVariedSeed, "", true);
    EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor(std::string(f.kind) + " cards in varied print all exact",
                                                   t.cards_exact, t.cards, f.varied));
  }
}


class BackValidityTest : public IndependentCardsTest {
 protected:
  // Draws card `seed` of `kind` (a back unless told) in the varied print,
  // with `listed_places` its residence or bureau from the model's place
  // list as the tuning folders' cards are; expects its validity slots read
  // as its truth holds them.
  void ExpectValidityRead(std::uint64_t seed, const char* kind = "kind2-back", bool listed_places = false) {
    auto fonts = FontCatalogue::Open();
    ASSERT_TRUE(fonts) << "no CJK face or no OCR-B installed (scripts/install-deps.sh)";
    if (listed_places) {
      std::string error;
      const std::string model = mirrit::testing::GeneratedModelFolder(&error);
      ASSERT_TRUE(UseListedPlaces(model)) << error;
    }
    const std::vector<std::string> paths =
        WriteSet(*fonts, kind, seed, 1, "", (dir_.path() / "validity").string(), true);
    // Later cards draw from the tool's own lists again (no list read).
    if (listed_places) UseListedPlaces("");
    ASSERT_EQ(paths.size(), 1U) << seed;
    const auto truth = cardrender::ReadTruthFile(paths[0] + ".truth");
    ASSERT_TRUE(truth) << seed;
    idcard::IdCardSlots slots{};
    ASSERT_EQ(idcard::RecogIdCardFile(paths[0].c_str(), truth->kind, nullptr, nullptr, &slots), 0) << seed;
    for (const int s : {idcard::kSlotValidFrom, idcard::kSlotValidTo})
      EXPECT_EQ(korvan::text::GbkToUtf8Lossy(
                    std::string(korvan::text::FieldText(slots.Slot(s), idcard::IdCardSlots::SlotSize(s)))),
                truth->slots[static_cast<std::size_t>(s)])
          << seed << " slot " << s;
  }
};

// Backs of the varied print whose validity lines run together (digits,
// dots, the dash and the word joined by spread ink or close setting; the
// renderer's tuning documents 20070, 20083 and 20208): no cell reading,
// nor the readings with the dots or the digits cut apart, gave their
// dates; the line fitted to its shape as a whole does.
TEST_F(BackValidityTest, LinesRunTogetherReadByTheirShape) {
  for (const std::uint64_t seed : {20070, 20083, 20208}) ExpectValidityRead(seed);
}

// Long-term backs whose start was read from cells in doubt (tuning
// documents 20105 and 20173: 2019.09.28 read 2011-09-28, 2021.05.18 read
// 2021-05-16), which the calendar alone checks: the start fitted to the
// line's shape is taken.
TEST_F(BackValidityTest, LongTermStartsInDoubtReadByTheLinesShape) {
  for (const std::uint64_t seed : {20105, 20173}) ExpectValidityRead(seed);
}

// A back whose dates ran a card's span only once its joined digits were
// cut apart at even places, one digit cut wrong in both dates (tuning
// document 20999: 2024.08.13-2029.08.13 read with the days 11): the
// line's shape gives the dates.
TEST_F(BackValidityTest, DatesFromDigitsCutApartAreTheShapes) { ExpectValidityRead(20999); }

// Long-term backs whose every digit spread ink ran into blobs (tuning
// documents 20591 and 20723: no cell reading gave a date): the start
// fitted before the word, found by its hanzi, reads a digit a little past
// the distance a start is otherwise taken at (302, 288).
TEST_F(BackValidityTest, LongTermStartsBeforeAWordFoundByItsHanziWhereNoCellGaveADate) {
  for (const std::uint64_t seed : {20591, 20723}) ExpectValidityRead(seed, "kind2-back", true);
}

// A long-term start whose 6 had the dash joined to it at little more
// width (tuning document 20585: 2017.10.26 read 2017-10-20).
TEST_F(BackValidityTest, ADashJoinedToTheStartsLastDigitAtLittleWidth) {
  ExpectValidityRead(20585, "kind2-back", true);
}

// Backs whose 3s heavy print read as 8s, the 3 the next candidate
// (tuning documents 20217 and 20353: 2013.10.13 read 2018-10-18, the day
// 23 read 28 in both dates; 24318, read whole with its sixteen digits:
// 2006.12.03-2026.12.03 read with both days 08): the 3's left bays settle
// it.
TEST_F(BackValidityTest, ThreesReadAsEightsSettledByTheirBays) {
  for (const std::uint64_t seed : {20217, 20353, 24318}) ExpectValidityRead(seed, "kind2-back", true);
}

// Backs whose two dates ran a card's span only once cells read as no
// digit were filled in (tuning documents 24899 and 30791:
// 2021.07.16-2041.07.16 read with both years' "1." as 五, filled 2020 and
// 2040; 2012.06.25-2017.06.25 with "12." read 瓦 taken for 11, then 2011
// and 2016): the line's shape gives the dates.
TEST_F(BackValidityTest, DatesFilledIntoUnreadCellsAreTheShapes) {
  for (const std::uint64_t seed : {24899, 30791}) ExpectValidityRead(seed, "kind2-back", true);
}

// A long-term back whose year's "1." read 厶 with the look-alike 磊 scored
// alike next (tuning document 26557: 2021.10.17, the year's last digit
// any): read as 1s, the start is the one date the line makes.
TEST_F(BackValidityTest, AOnesLookAlikeScoredAsWellAsTheHanziRead) { ExpectValidityRead(26557, "kind2-back", true); }

class NewFrontTest : public IndependentCardsTest {
 protected:
  // Draws newer front `seed` in the varied print, its residence from the
  // model's place list as the tuning folders' fronts are, and expects every
  // field read as its truth holds it.
  void ExpectEveryFieldRead(std::uint64_t seed) {
    auto fonts = FontCatalogue::Open();
    ASSERT_TRUE(fonts) << "no CJK face or no OCR-B installed (scripts/install-deps.sh)";
    std::string error;
    const std::string model = mirrit::testing::GeneratedModelFolder(&error);
    ASSERT_TRUE(UseListedPlaces(model)) << error;
    const std::vector<std::string> paths =
        WriteSet(*fonts, "kind2-front", seed, 1, "", (dir_.path() / "front").string(), true);
    UseListedPlaces("");
    ASSERT_EQ(paths.size(), 1U) << seed;
    const auto truth = cardrender::ReadTruthFile(paths[0] + ".truth");
    ASSERT_TRUE(truth) << seed;
    idcard::IdCardSlots slots{};
    ASSERT_EQ(idcard::RecogIdCardFile(paths[0].c_str(), truth->kind, nullptr, nullptr, &slots), 0) << seed;
    for (const int s : {idcard::kSlotName, idcard::kSlotSex, idcard::kSlotBirthDate, idcard::kSlotNation,
                        idcard::kSlotAddress, idcard::kSlotIdNumber})
      EXPECT_EQ(korvan::text::GbkToUtf8Lossy(
                    std::string(korvan::text::FieldText(slots.Slot(s), idcard::IdCardSlots::SlotSize(s)))),
                truth->slots[static_cast<std::size_t>(s)])
          << seed << " slot " << s;
  }
};

// Fronts lost whole to the layout (tuning documents 24239, 24542, 24731):
// spread ink set the number's lone digits a little wider than the line's
// width over 18, and an address line of touching hanzi was taken for the
// number, or none was.
TEST_F(NewFrontTest, NumberLinesOfSpreadInkFoundByTheLayout) {
  for (const std::uint64_t seed : {24239, 24542, 24731}) ExpectEveryFieldRead(seed);
}

// Address lines run together from end to end into one segment (tuning
// documents 24519 and 20869: a middle line and a last one lost whole).
TEST_F(NewFrontTest, AddressLinesOfOneSegmentAreRead) {
  for (const std::uint64_t seed : {24519, 20869}) ExpectEveryFieldRead(seed);
}

// Kind-1 fronts whose heavy print joined an address line into one
// segment wider than the line reader takes on a line that is no address's
// (tuning documents 20429 and 24458: 重庆市铜梁区团结街 466 columns wide, lost
// whole, the address read 单元6210室; 青年路99号 one segment alone on its
// line, the address cut short after 雷牙镇): the line is read again as an
// address's. (The room number of 20429 is read 6210 all the same.)
TEST_F(IndependentCardsTest, Kind1AddressLinesOfJoinedPrintAreRead) {
  auto fonts = FontCatalogue::Open();
  ASSERT_TRUE(fonts) << "no CJK face or no OCR-B installed (scripts/install-deps.sh)";
  std::string error;
  const std::string model = mirrit::testing::GeneratedModelFolder(&error);
  ASSERT_TRUE(UseListedPlaces(model)) << error;
  const std::vector<std::string> paths =
      WriteSet(*fonts, "kind1", 20429, 1, "", (dir_.path() / "first").string(), true);
  const std::vector<std::string> more =
      WriteSet(*fonts, "kind1", 24458, 1, "", (dir_.path() / "second").string(), true);
  UseListedPlaces("");
  ASSERT_EQ(paths.size(), 1U);
  ASSERT_EQ(more.size(), 1U);
  const auto address = [](const std::string& path) {
    const auto truth = cardrender::ReadTruthFile(path + ".truth");
    idcard::IdCardSlots slots{};
    if (!truth || idcard::RecogIdCardFile(path.c_str(), truth->kind, nullptr, nullptr, &slots) != 0)
      return std::pair<std::string, std::string>{};
    const int s = idcard::kSlotAddress;
    return std::pair{korvan::text::GbkToUtf8Lossy(
                         std::string(korvan::text::FieldText(slots.Slot(s), idcard::IdCardSlots::SlotSize(s)))),
                     truth->slots[static_cast<std::size_t>(s)]};
  };
  const auto [first_read, first_truth] = address(paths[0]);
  ASSERT_EQ(first_truth, "重庆市铜梁区团结街5号5单元620室");
  EXPECT_EQ(first_read.rfind("重庆市铜梁区团结街5号5单元", 0), 0U) << first_read;
  const auto [second_read, second_truth] = address(more[0]);
  ASSERT_EQ(second_truth, "陕西省渭南市白水县雷牙镇青年路99号");
  EXPECT_EQ(second_read, second_truth);
}

// A kind-1 front whose dotted start ran together (tuning document 20090:
// ".18" of 1999.08.18 read as one hanzi, the start read 1999-08-11 from
// what was left): the start fitted to the line's shape up to its span is
// taken.
TEST_F(BackValidityTest, Kind1DottedStartRunTogetherReadByItsShape) { ExpectValidityRead(20090, "kind1"); }

}  // namespace
}  // namespace mirrit::indep::testing
