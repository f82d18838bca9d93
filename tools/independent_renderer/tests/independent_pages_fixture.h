// The fixture of the tests reading Chinese data pages drawn by the
// independent renderer: draws a set or one page, reads it through
// RecogTravelDocFile with the generated model and compares it with its
// truth as `mirrit_travel_benchmark --folder` does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/testing/fingerprint.h"
#include "common/testing/temp_dir.h"
#include "recognition/travel/document/travel_doc_engine.h"
#include "tools/independent_renderer/tests/drawn_sets.h"
#include "tools/model_generator/testing/generated_model.h"
#include "tools/travel_benchmark/folder_documents.h"

namespace mirrit::indep::testing {

// Drawing a page (its scan effects above all) takes about 0.25 s, several
// times its reading: 30 pages a set keep each test near 9 s on one core.
inline constexpr int kPages = 30;

struct SetFigure {
  long pages = 0;
  long exact = 0;
};

class IndependentPagesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    const std::string folder = mirrit::testing::GeneratedModelFolder(&error);
    ASSERT_FALSE(folder.empty()) << error;
    ASSERT_EQ(travel::InitTravelDocEngine(folder.c_str()), 0);
  }

  // Draws and reads one set of Chinese data pages (0 pages when the set
  // could not be drawn).
  SetFigure ReadSet(std::uint64_t first, const std::string& face, bool varied = false) {
    SetFigure figure;
    auto fonts = FontCatalogue::Open();
    if (!fonts) {
      ADD_FAILURE() << "no CJK face or no OCR-B installed (scripts/install-deps.sh)";
      return figure;
    }
    const std::string what =
        std::string("chinese-page") + (face.empty() ? " every face" : " " + face) + (varied ? " varied print" : "");
    const std::vector<std::string> paths =
        WriteSet(*fonts, "chinese-page", first, kPages, face, dir_.path().string(), varied);
    if (paths.empty()) {
      ADD_FAILURE() << what << ": the set cannot be drawn (a face missing: scripts/install-deps.sh)";
      return figure;
    }
    korvan::testing::Fingerprint input, answers;
    std::vector<std::string> misses;
    int serif = 0, serif_exact = 0;
    for (const std::string& path : paths) {
      const auto truth = travelbench::ReadTruth(path + ".truth");
      if (!truth) {
        ADD_FAILURE() << path << ": no readable truth";
        continue;
      }
      input.AddFile(path);
      input.AddFile(path + ".truth");
      const std::string& kind = truth->at("kind");
      travel::TravelDocSlots slots{};
      const int result =
          travel::RecogTravelDocFile(path.c_str(), travelbench::EngineKind(kind), &slots, nullptr, nullptr);
      answers.Add(std::to_string(result)).Add(&slots, sizeof slots);
      bool exact = true;
      for (const travelbench::FieldCheck& c : travelbench::CompareWithTruth(*truth, result, slots)) {
        if (c.right) continue;
        exact = false;
        if (misses.size() < 20)
          misses.push_back(std::filesystem::path(path).filename().string() + " " + c.field + ": " + c.want + " > " +
                           c.got);
      }
      ++figure.pages;
      figure.exact += exact;
      if (ValueFace(path + ".truth") == kSerifBold) {
        ++serif;
        serif_exact += exact;
      }
    }
    std::printf("%s: %ld of %ld pages every field exact (%d of %d in %s)\n%s\n%s\n", what.c_str(), figure.exact,
                figure.pages, serif_exact, serif, kSerifBold, input.Line(what + " pages").c_str(),
                answers.Line(what + " answers").c_str());
    for (const std::string& miss : misses) std::printf("  miss: %s\n", miss.c_str());
    return figure;
  }

  // The fields of document `seed` read otherwise than its truth says
  // ("field: want > got"); one entry when it cannot be drawn or read.
  std::vector<std::string> MissesOf(std::uint64_t seed, bool varied = false) {
    auto fonts = FontCatalogue::Open();
    if (!fonts) return {"no CJK face or no OCR-B installed (scripts/install-deps.sh)"};
    const std::vector<std::string> paths = WriteSet(*fonts, "chinese-page", seed, 1, "", dir_.path().string(), varied);
    if (paths.empty()) return {"the page cannot be drawn"};
    const auto truth = travelbench::ReadTruth(paths[0] + ".truth");
    if (!truth) return {"no readable truth"};
    travel::TravelDocSlots slots{};
    const int result = travel::RecogTravelDocFile(paths[0].c_str(), travelbench::EngineKind(truth->at("kind")), &slots,
                                                  nullptr, nullptr);
    std::vector<std::string> misses;
    for (const travelbench::FieldCheck& c : travelbench::CompareWithTruth(*truth, result, slots))
      if (!c.right) misses.push_back(c.field + ": " + c.want + " > " + c.got);
    return misses;
  }

  // The misses of the varied-print document `seed` in the name slots 0-3
  // (a page handed to the fallback compared there too).
  std::vector<std::string> NameMissesOf(std::uint64_t seed) {
    std::vector<std::string> misses = MissesOf(seed, true);
    std::erase_if(misses, [](const std::string& m) {
      return !(m.size() > 5 && m.rfind("slot", 0) == 0 && m[4] >= '0' && m[4] <= '3' && (m[5] == ':' || m[5] == ' '));
    });
    return misses;
  }

  // The misses of the varied-print document `seed` in the one slot `field`
  // ("slot2: ..." or, handed to the fallback, "slot2 (fallback): ...").
  std::vector<std::string> FieldMissesOf(std::uint64_t seed, const char* field) { return FieldMissesOf(seed, {field}); }

  // The misses of the varied-print document `seed` in any of the slots
  // `fields` (a place's hanzi and pinyin slots read together).
  std::vector<std::string> FieldMissesOf(std::uint64_t seed, std::initializer_list<const char*> fields) {
    std::vector<std::string> misses = MissesOf(seed, true);
    std::erase_if(misses, [&](const std::string& m) {
      for (const char* field : fields) {
        const std::string slot(field);
        if (m.rfind(slot + ":", 0) == 0 || m.rfind(slot + " (", 0) == 0) return false;
      }
      return true;
    });
    return misses;
  }

  // A varied-print page read with one field exact: its seed, the field's
  // slot and the misreading it once gave.
  struct FieldCase {
    std::uint64_t seed;
    const char* field;
    const char* what;
  };

  // Every case's field read exact.
  void ExpectFieldsExact(std::initializer_list<FieldCase> cases) {
    for (const FieldCase& c : cases) {
      const std::vector<std::string> misses = FieldMissesOf(c.seed, c.field);
      EXPECT_TRUE(misses.empty()) << c.seed << " (" << c.what << "): " << (misses.empty() ? "" : misses.front());
    }
  }

  // A varied-print page whose place was misread: its seed, the slots of
  // the place's hanzi and pinyin, and the misreading it once gave.
  struct PlaceCase {
    std::uint64_t seed;
    const char* hanzi_slot;
    const char* pinyin_slot;
    const char* what;
  };

  // Both fields of every case's place read exact (the page read once).
  void ExpectPlacesExact(std::initializer_list<PlaceCase> cases) {
    for (const PlaceCase& c : cases) {
      const std::vector<std::string> misses = FieldMissesOf(c.seed, {c.hanzi_slot, c.pinyin_slot});
      EXPECT_TRUE(misses.empty()) << c.seed << " (" << c.what << "): " << (misses.empty() ? "" : misses.front());
    }
  }

  korvan::testing::TempDir dir_{"mirrit-indep-pages"};
};

}  // namespace mirrit::indep::testing
