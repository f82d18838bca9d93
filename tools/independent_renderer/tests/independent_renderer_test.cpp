// One document of every kind is drawn, scanned and saved: its image must
// load at the size its truth gives, and its truth must hold every field a
// benchmark compares. The code lines and identity numbers must carry right
// check characters, or every engine would be scored against wrong truths.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/testing/temp_dir.h"
#include "recognition/image/image_buffer.h"
#include "recognition/image/image_file_io.h"
#include "tools/independent_renderer/document_writer.h"
#include "tools/independent_renderer/holder_data.h"
#include "tools/independent_renderer/machine_zone.h"
#include "tools/independent_renderer/print_variety.h"
#include "tools/independent_renderer/typeset.h"

namespace mirrit::indep::testing {
namespace {

std::map<std::string, std::string> ReadTruth(const std::string& path) {
  std::map<std::string, std::string> t;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) t[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return t;
}

// A code line of 44 whose check digits hold (second line) or whose
// characters are all code characters (first line).
void ExpectCodeLines(const std::string& line1, const std::string& line2) {
  ASSERT_EQ(line1.size(), 44u) << line1;
  ASSERT_EQ(line2.size(), 44u) << line2;
  for (char c : line1 + line2) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '<') << c;
  EXPECT_EQ(line2[9], CheckDigit(line2.substr(0, 9)));
  EXPECT_EQ(line2[19], CheckDigit(line2.substr(13, 6)));
  EXPECT_EQ(line2[27], CheckDigit(line2.substr(21, 6)));
  EXPECT_EQ(line2[43], CheckDigit(line2.substr(0, 10) + line2.substr(13, 7) + line2.substr(21, 22)));
}

TEST(IndependentRendererTest, EveryKindWritesALoadableImageAndACompleteTruth) {
  auto fonts = FontCatalogue::Open();
  if (!fonts) {
    GTEST_SKIP() << "no CJK face or OCR-B installed";
  }
  korvan::testing::TempDir dir("indep-render");
  const std::map<std::string, std::vector<std::string>> required = {
      {"kind1", {"kind", "side", "slot1", "slot2", "slot3", "slot4", "slot5", "slot6", "slot7", "slot8"}},
      {"kind2-front", {"kind", "side", "slot1", "slot2", "slot3", "slot4", "slot7", "slot8"}},
      {"kind2-back", {"kind", "side", "slot5", "slot6", "slot9"}},
      {"td3", {"kind", "line1", "line2"}},
      {"chinese-page",
       {"kind",  "line1", "line2", "slot0",  "slot1",  "slot2",  "slot3",  "slot4",  "slot5",  "slot6",
        "slot7", "slot8", "slot9", "slot10", "slot11", "slot12", "slot13", "slot14", "slot15", "slot16"}},
      {"strip", {"kind", "line1", "line2"}}};
  for (const std::string& kind : KindNames()) {
    SCOPED_TRACE(kind);
    const std::string path = WriteDocument(*fonts, kind, 7, dir.path().string());
    ASSERT_FALSE(path.empty());
    const auto truth = ReadTruth(path + ".truth");
    for (const std::string& key : required.at(kind)) {
      const auto it = truth.find(key);
      ASSERT_NE(it, truth.end()) << key;
      EXPECT_FALSE(it->second.empty()) << key;
    }
    uint8_t* pixels = nullptr;
    int32_t width = 0, height = 0, depth = 0;
    ASSERT_EQ(LoadImageFile(path.c_str(), &pixels, &width, &height, &depth), 0);
    FreeBuffer(pixels);
    EXPECT_EQ(std::to_string(width), truth.at("width"));
    EXPECT_EQ(std::to_string(height), truth.at("height"));
    if (truth.count("line1")) ExpectCodeLines(truth.at("line1"), truth.at("line2"));
    if (truth.count("slot8") && truth.at("slot8").size() == 18) {
      EXPECT_EQ(truth.at("slot8")[17], ResidentNumberCheck(truth.at("slot8").substr(0, 17)));
    }
  }
}

// A set drawn in one forced face holds the same holders as the seeds drawn
// from every face, with only the print changed: a test that compares the
// two sets compares the face, not other names and addresses.
TEST(IndependentRendererTest, AForcedValueFaceChangesThePrintOnly) {
  auto fonts = FontCatalogue::Open();
  if (!fonts) {
    GTEST_SKIP() << "no CJK face or OCR-B installed";
  }
  EXPECT_FALSE(fonts->ForceValueFace("no-such-face"));
  const std::string face = fonts->HanziFaceNames().back();
  for (const std::string kind : {"kind1", "kind2-front", "kind2-back", "chinese-page"}) {
    for (std::uint64_t seed = 10001; seed <= 10002; ++seed) {
      SCOPED_TRACE(kind + " " + std::to_string(seed));
      ASSERT_TRUE(fonts->ForceValueFace(""));
      const DrawnDocument free = DrawDocument(*fonts, kind, seed);
      ASSERT_TRUE(fonts->ForceValueFace(face));
      const DrawnDocument forced = DrawDocument(*fonts, kind, seed);
      ASSERT_EQ(forced.truth.size(), free.truth.size());
      for (std::size_t i = 0; i < free.truth.size(); ++i) {
        const auto& [key, value] = forced.truth[i];
        ASSERT_EQ(key, free.truth[i].first);
        if (key == "print")  // "FACE+WEIGHT/LABEL FACE" on cards, "FACE/LABEL FACE" on pages
          EXPECT_TRUE(value.size() > face.size() && value.compare(0, face.size(), face) == 0 &&
                      (value[face.size()] == '+' || value[face.size()] == '/'))
              << value;
        else
          EXPECT_EQ(value, free.truth[i].second) << key;
      }
    }
  }
  ASSERT_TRUE(fonts->ForceValueFace(""));
}

// A card or data page drawn with its print variety holds the holder its
// seed draws without it (the variety comes from a stream of its own),
// records the variety in its truth, and strays from the plain print;
// without the variety nothing is recorded and the drawing is the seed's
// plain one.
TEST(IndependentRendererTest, PrintVarietyChangesThePrintOnly) {
  auto fonts = FontCatalogue::Open();
  if (!fonts) {
    GTEST_SKIP() << "no CJK face or OCR-B installed";
  }
  const auto value_of = [](const DrawnDocument& d, const std::string& key) {
    for (const auto& [k, v] : d.truth)
      if (k == key) return v;
    return std::string();
  };
  struct KindCase {
    std::string kind;
    std::vector<const char*> keys;  // truth the variety must leave alone
  };
  const KindCase cases[] = {
      {"kind1", {"slot1", "slot3", "slot5", "slot6", "slot8", "print"}},
      {"kind2-front", {"slot1", "slot3", "slot4", "slot8", "print"}},
      {"kind2-back", {"slot5", "slot6", "slot9", "print"}},
      {"chinese-page", {"slot0", "slot2", "slot5", "slot6", "slot7", "slot9", "slot12", "line1", "line2", "print"}},
      {"td3", {"line1", "line2", "surname", "birth", "expiry", "print"}},
  };
  for (const auto& [kind, keys] : cases) {
    int strayed = 0;
    for (std::uint64_t seed = 20001; seed <= 20004; ++seed) {
      SCOPED_TRACE(kind + " " + std::to_string(seed));
      EXPECT_FALSE(DocumentVariety(kind, seed, false).on);
      const PrintVariety variety = DocumentVariety(kind, seed, true);
      ASSERT_TRUE(variety.on);
      const DrawnDocument plain = DrawDocument(*fonts, kind, seed);
      const DrawnDocument varied = DrawDocument(*fonts, kind, seed, variety);
      for (const char* key : keys) ASSERT_FALSE(value_of(plain, key).empty()) << key;
      for (const char* key : keys) EXPECT_EQ(value_of(varied, key), value_of(plain, key)) << key;
      if (varied.window.data() != plain.window.data()) ++strayed;
    }
    EXPECT_GE(strayed, 3) << kind;
  }
  korvan::testing::TempDir dir("indep-variety");
  const std::string plain = WriteDocument(*fonts, "kind1", 20001, dir.path().string() + "/plain");
  const std::string varied = WriteDocument(*fonts, "kind1", 20001, dir.path().string() + "/varied", true);
  ASSERT_FALSE(plain.empty());
  ASSERT_FALSE(varied.empty());
  EXPECT_EQ(ReadTruth(plain + ".truth").count("variety"), 0u);
  EXPECT_EQ(ReadTruth(varied + ".truth").at("variety"), DocumentVariety("kind1", 20001, true).Describe());
}

// Spread ink grows every stroke on every side, so that neighbours set
// closer than twice the spread touch; it leaves the pen's advance alone.
TEST(IndependentRendererTest, SpreadInkGrowsTheStrokes) {
  auto fonts = FontCatalogue::Open();
  if (!fonts) {
    GTEST_SKIP() << "no CJK face or OCR-B installed";
  }
  RandomSource pick(1);
  TextStyle style;
  style.face = &fonts->PickLabelFace(pick);
  style.fallback = &fonts->Fallback();
  style.ink = {0, 0, 0};
  const auto inked = [&](double spread) {
    style.spread = spread;
    Sheet s(200, 80, Rgb{255, 255, 255});
    const int end = DrawText(s, style, "11", 20, 60);
    EXPECT_EQ(end - 20, MeasureText(style, "11"));
    int dark = 0;
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x) dark += s.At(x, y).r < 128 ? 1 : 0;
    return dark;
  };
  const int plain = inked(0), one = inked(1.0), two = inked(2.0);
  EXPECT_GT(one, plain + 60) << plain;  // two strokes of about 30 rows, each a column wider on both sides
  EXPECT_GT(two, one + 60) << one;
}

TEST(IndependentRendererTest, CheckCharactersOfPublishedSpecimens) {
  // The specimen passport of the code-line standard and a resident number
  // of a published example.
  MachineZoneData z;
  z.type = "P<";
  z.issuer = "UTO";
  z.surname = "ERIKSSON";
  z.given = "ANNA MARIA";
  z.number = "L898902C3";
  z.nationality = "UTO";
  z.birth = {1974, 8, 12};
  z.sex = 'F';
  z.expiry = {2012, 4, 15};
  z.optional = "ZE184226B";
  EXPECT_EQ(CodeLine1(z), "P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<");
  EXPECT_EQ(CodeLine2(z), "L898902C36UTO7408122F1204159ZE184226B<<<<<10");
  EXPECT_EQ(ResidentNumberCheck("11010519491231002"), 'X');
}

}  // namespace
}  // namespace mirrit::indep::testing
