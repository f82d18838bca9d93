/*
 * Renders numbered test cards and reads each one through the engine or through Tesseract, adding
 * up time and hits in a Figures. Both runs get their cards from one helper that depends only on
 * kind and index, so the same kind and count ask for the same scans in each. In the totals,
 * `lines` holds printed fields and `exact_chars` holds fields read exactly, while `documents` and
 * `exact` count whole cards.
 */
#include "tools/travel_benchmark/measured_sets.h"

#include <cstdio>

#include "common/text/gbk.h"
#include "recognition/image/image_file_io.h"
#include "tools/travel_benchmark/tesseract_text.h"
#include "tools/travel_renderer/eight_region_card.h"
#include "tools/travel_renderer/seven_region_card.h"
#include "tools/travel_renderer/six_region_card.h"
#include "tools/travel_renderer/ten_region_card.h"

namespace mirrit::travelbench {
using namespace mirrit::travelrender;

namespace {

// The card kinds no export reaches (6 to 9), at sizes and weights the
// model never saw: the scan and its printed fields.
ScannedCard MakeCard(cardrender::TextDrawer& drawer, int kind, int i) {
  // Shift cycles through -1, 0, 1 and weight alternates between 12 and -8, so the pairs repeat
  // after six cards: card 4 gets shift 0 and weight 12. The ten-region and six-region renderers
  // take no weight.
  const int shift = i % 3 - 1, weight = i % 2 == 0 ? 12 : -8;
  const std::uint64_t seed = 90000 + i;
  switch (kind) {
    case travel::kKindTenRegion: {
      TenRegionCard c = RenderTenRegionCard(drawer, seed, shift);
      return {std::move(c.image), std::move(c.fields), seed};
    }
    case travel::kKindSixRegion: {
      SixRegionCard c = RenderSixRegionCard(drawer, seed, shift);
      return {std::move(c.image), std::move(c.fields), seed};
    }
    case travel::kKindEightRegion: return RenderEightRegionCard(drawer, seed, shift, weight);
    default: return RenderSevenRegionCard(drawer, seed, shift, weight);
  }
}

}  // namespace

// Cards read by the engine: slots counted in `lines`, exact ones in
// `exact_chars`.
Figures RunCards(cardrender::TextDrawer& drawer, int kind, int count, int show) {
  Figures f;
  int shown = 0;
  for (int i = 0; i < count; ++i) {
    ScannedCard card = MakeCard(drawer, kind, i);
    f.AddDocument(card.image);
    for (const auto& field : card.fields) f.inputs.Add(field.expected);
    travel::TravelDocSlots slots{};
    // Rendering and fingerprinting stay outside the timed span; only the engine call is measured.
    const double start = ThreadSeconds();
    const int result = travel::RecogTravelDocImage(card.image.pixels.data(), card.image.width, card.image.height,
                                                   travel::kImageTypeGrey, kind, &slots, nullptr, nullptr);
    f.seconds += ThreadSeconds() - start;
    f.AddAnswer(result, slots);
    int exact = 0;
    for (const auto& field : card.fields) {
      const std::string got = korvan::text::GbkToUtf8Lossy(slots.slot[field.slot].text);
      // A nonzero result makes every field of the card a miss, even where the slot text happens to
      // match.
      const bool right = result == 0 && got == field.expected;
      exact += right;
      // The limit covers the whole run and counts fields, not cards.
      if (!right && shown < show) {
        ++shown;
        std::printf("  kind %d card %d slot %d: [%s] read as [%s] (result %d)\n", kind, i, field.slot,
                    field.expected.c_str(), got.c_str(), result);
      }
    }
    f.lines += static_cast<int>(card.fields.size());
    f.exact_chars += exact;
    ++f.documents;
    // With 7 of 8 fields right, a card adds 8 to `lines` and 7 to `exact_chars`, but nothing to
    // `exact`.
    f.exact += exact == static_cast<int>(card.fields.size());
  }
  return f;
}

// Tesseract on the same card scans the engine reads: a slot counts when
// its text as printed (spaces dropped) is found in the output.
Figures RunTesseractCards(cardrender::TextDrawer& drawer, int kind, int count, const std::filesystem::path& folder) {
  Figures f;
  for (int i = 0; i < count; ++i) {
    const ScannedCard card = MakeCard(drawer, kind, i);
    const std::string image = (folder / "card.bmp").string();
    // A scan that can't be saved is left out before any count changes, so it doesn't lower the
    // percentages.
    if (SaveImageFile(image.c_str(), card.image.pixels.data(), card.image.width, card.image.height, 8) != 0) continue;
    const double start = ChildSeconds();
    const std::string output = TesseractChineseText(image, (folder / "card").string());
    f.seconds += ChildSeconds() - start;
    int exact = 0;
    for (const auto& field : card.fields) {
      std::string printed = field.text;
      std::erase(printed, ' ');
      // The match may lie anywhere in the output; position and field order play no part.
      exact += output.find(printed) != std::string::npos;
    }
    f.lines += static_cast<int>(card.fields.size());
    f.exact_chars += exact;
    ++f.documents;
    f.exact += exact == static_cast<int>(card.fields.size());
  }
  return f;
}

}  // namespace mirrit::travelbench
