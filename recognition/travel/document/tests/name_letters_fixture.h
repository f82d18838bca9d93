// Code-line documents whose names are drawn from given lists, printed in a
// chosen scan style, saved and read back as the file export reads them:
// the share whose answer is 0 and whose every code line is exact. Names
// are guarded by no check digit, so these sets show whether letters that a
// print style turns into others come back once every check holds.
#ifndef MIRRIT_TRAVEL_DOCUMENT_TESTS_NAME_LETTERS_FIXTURE_H
#define MIRRIT_TRAVEL_DOCUMENT_TESTS_NAME_LETTERS_FIXTURE_H

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "common/testing/accuracy_floor.h"
#include "common/testing/fingerprint.h"
#include "common/testing/temp_dir.h"
#include "recognition/travel/document/tests/styled_document_reading.h"
#include "tools/travel_renderer/scan_style.h"
#include "tools/travel_renderer/travel_documents.h"

namespace mirrit::travel {

// One set of named documents: where its seeds start, the names it draws
// from, the print style each seed gets and what the figures are called.
struct NameLetterSet {
  const char* what;
  std::uint64_t first_seed;
  int documents;
  std::span<const char* const> surnames;
  std::span<const char* const> given_names;
  travelrender::ScanStyle (*style)(travelrender::DocKind kind, std::uint64_t seed);
};

class NameLettersTest : public StyledDocumentTest {
 protected:
  // Document `seed` with names from the set's lists.
  static travelrender::TravelDocument NamedDocument(const NameLetterSet& set, travelrender::DocKind kind,
                                                    std::uint64_t seed) {
    travelrender::TravelDocument doc = travelrender::RandomVariedDocument(kind, seed, travelrender::TodayYear());
    doc.surname = set.surnames[seed % set.surnames.size()];
    doc.given_names = set.given_names[seed / set.surnames.size() % set.given_names.size()];
    travelrender::BuildCodeLines(doc);
    return doc;
  }

  void Judge(const NameLetterSet& set, travelrender::DocKind kind, korvan::testing::MeasuredFigure measured) {
    korvan::testing::Fingerprint fingerprint;
    int exact = 0;
    for (int i = 0; i < set.documents; ++i) {
      const std::uint64_t seed = set.first_seed + static_cast<std::uint64_t>(i);
      const travelrender::TravelDocument doc = NamedDocument(set, kind, seed);
      TravelDocSlots slots{};
      const int result = RenderSaveAndRead(*drawer_, doc, set.style(kind, seed), seed,
                                           files_.File("doc" + std::to_string(seed)), &slots, &fingerprint);
      bool read = result == 0;
      const int first = doc.lines.size() == 3 ? 13 : 14;
      for (std::size_t l = 0; l < doc.lines.size() && read; ++l) read = slots.slot[first + l].text == doc.lines[l];
      if (!read)
        std::printf("  %s %llu: answer %d, %s / %s\n", travelrender::DocKindName(kind),
                    static_cast<unsigned long long>(seed), result, slots.slot[first].text,
                    slots.slot[first + doc.lines.size() - 1].text);
      exact += read;
    }
    const std::string name = std::string(set.what) + " " + travelrender::DocKindName(kind);
    fingerprint.Print(name);
    std::printf("%s: %d of %d exact\n", name.c_str(), exact, set.documents);
    EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor(name + ", code lines exact", exact, set.documents, measured));
  }

  korvan::testing::TempDir files_{"travel-name-letters"};
};

}  // namespace mirrit::travel

#endif  // MIRRIT_TRAVEL_DOCUMENT_TESTS_NAME_LETTERS_FIXTURE_H
