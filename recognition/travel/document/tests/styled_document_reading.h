// Reading documents the travel renderer draws and saves, as the file exports
// read them: the file loaded back and read on the engine.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/testing/accuracy_floor.h"
#include "common/testing/fingerprint.h"
#include "common/testing/temp_dir.h"
#include "recognition/image/image_buffer.h"
#include "recognition/image/image_file_io.h"
#include "recognition/travel/document/travel_doc_engine.h"
#include "tools/card_renderer/text_drawing.h"
#include "tools/travel_renderer/scan_style.h"

namespace mirrit::travel {

// A test that draws documents and reads them: the engine started on the
// generated model, and a text drawer for the renderer.
class StyledDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("MIRRIT_GENERATED_MODEL_DIR");
    ASSERT_NE(folder, nullptr) << "run through ctest: the fixture generates the model";
    ASSERT_EQ(InitTravelDocEngine(folder), 0);
    drawer_ = cardrender::TextDrawer::Open();
    ASSERT_NE(drawer_, nullptr);
  }

  std::unique_ptr<cardrender::TextDrawer> drawer_;
};

// Loads the image file at `path` and reads it as a document of engine kind
// `engine_kind`: the engine's answer, or -1 when the file does not load.
inline int ReadSavedDocument(const std::string& path, int engine_kind, TravelDocSlots* slots) {
  uint8_t* pixels = nullptr;
  int32_t width = 0, height = 0, depth = 0;
  if (LoadImageFile(path.c_str(), &pixels, &width, &height, &depth) != 0) return -1;
  const int type = depth == 24 ? kImageTypeColour : kImageTypeGrey;
  const int result = RecogTravelDocImage(pixels, width, height, type, engine_kind, slots, nullptr, nullptr);
  FreeBuffer(pixels);
  return result;
}

// Renders code-line document `doc` in `style`, saves it at `path_stem` as
// the style asks and reads it back (a page as a passport page, anything
// else as a code-line region). `fingerprint` takes the file, the answer and
// every slot. -1 when the document is not saved or does not load.
inline int RenderSaveAndRead(cardrender::TextDrawer& drawer, const travelrender::TravelDocument& doc,
                             const travelrender::ScanStyle& style, std::uint64_t seed, const std::string& path_stem,
                             TravelDocSlots* slots, korvan::testing::Fingerprint* fingerprint) {
  const auto rendered = travelrender::RenderStyledDocument(drawer, doc, style, seed);
  std::string path;
  if (travelrender::SaveStyledDocument(rendered, style, path_stem, &path) != 0) return -1;
  fingerprint->AddFile(path);
  const int engine_kind = doc.kind == travelrender::DocKind::kTd3Page ? kKindPassport : kKindCodeRegion;
  const int result = ReadSavedDocument(path, engine_kind, slots);
  fingerprint->Add(std::to_string(result));
  for (const TravelDocSlot& slot : slots->slot) fingerprint->Add(slot.text);
  return result;
}

// The scan style a test draws document `seed` of `kind` in.
using StyleOfDocument = travelrender::ScanStyle (*)(travelrender::DocKind kind, std::uint64_t seed);

// Draws the varied documents `first_seed` to `first_seed + documents - 1`
// of `kind` in the styles `style_of` gives, saves each in `files` and reads
// it back; one counts when the answer is 0 and every code line is exact
// (the others are printed). The count is held to the floor of `measured`;
// `what` names the set where it is printed.
inline void JudgeCodeLinesRead(cardrender::TextDrawer& drawer, travelrender::DocKind kind, StyleOfDocument style_of,
                               std::uint64_t first_seed, int documents, korvan::testing::TempDir& files,
                               const std::string& what, korvan::testing::MeasuredFigure measured) {
  korvan::testing::Fingerprint fingerprint;
  const std::string set = what + ", " + travelrender::DocKindName(kind);
  int exact = 0;
  for (int i = 0; i < documents; ++i) {
    const std::uint64_t seed = first_seed + static_cast<std::uint64_t>(i);
    const travelrender::TravelDocument doc = travelrender::RandomVariedDocument(kind, seed, travelrender::TodayYear());
    TravelDocSlots slots{};
    const int result = RenderSaveAndRead(drawer, doc, style_of(kind, seed), seed,
                                         files.File("doc" + std::to_string(seed)), &slots, &fingerprint);
    bool read = result == 0;
    const int first = doc.lines.size() == 3 ? 13 : 14;
    for (std::size_t l = 0; l < doc.lines.size() && read; ++l) read = slots.slot[first + l].text == doc.lines[l];
    if (!read)
      std::printf("  %s %llu: answer %d, %s / %s\n", travelrender::DocKindName(kind),
                  static_cast<unsigned long long>(seed), result, slots.slot[first].text, slots.slot[first + 1].text);
    exact += read;
  }
  fingerprint.Print(what + " " + travelrender::DocKindName(kind));
  std::printf("%s: %d of %d exact\n", set.c_str(), exact, documents);
  EXPECT_TRUE(korvan::testing::MeetsAccuracyFloor(set + ", code lines exact", exact, documents, measured));
}

}  // namespace mirrit::travel
