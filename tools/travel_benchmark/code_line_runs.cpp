/*
 * Measures how exactly the code lines of generated travel documents are read, by the engine and by
 * Tesseract. Each index fixes a text seed, a render seed and a distortion, so a run can be
 * repeated and both readers draw on the same seeds. The engine run scores characters as well as
 * whole documents, while the Tesseract run counts whole documents only.
 */
#include "tools/travel_benchmark/measured_sets.h"

#include <cstdio>
#include <sstream>

#include "recognition/image/image_file_io.h"
#include "tools/travel_benchmark/tesseract_text.h"
#include "tools/travel_renderer/travel_renderer.h"

namespace mirrit::travelbench {
using namespace mirrit::travelrender;

namespace {

// Documents take these in turn by index modulo nine, so a count that is a multiple of nine weighs
// each variant equally.
const Variant kVariants[] = {Variant::kStraight, Variant::kSkew,       Variant::kNoise,
                             Variant::kBlur,     Variant::kContrast,   Variant::kSmallFont,
                             Variant::kBoldFont, Variant::kUpsideDown, Variant::kColour24};

}  // namespace

// The code lines the engine put into the slots, top line first.
std::vector<std::string> ReadLines(const travel::TravelDocSlots& slots, std::size_t count) {
  std::vector<std::string> lines;
  // Three lines fill slots 13 to 15 and two lines fill 14 and 15, so the last line is in slot 15
  // either way.
  const int first = count == 3 ? 13 : 14;
  for (std::size_t i = 0; i < count; ++i) lines.emplace_back(slots.slot[first + i].text);
  return lines;
}

Figures RunEngine(cardrender::TextDrawer& drawer, DocKind kind, int count, int show) {
  Figures f;
  for (int i = 0; i < count; ++i) {
    const TravelDocument doc = RandomDocument(kind, 50000 + i);
    const Variant variant = kVariants[i % std::size(kVariants)];
    RenderedDocument scan = RenderDocument(drawer, doc, variant, 60000 + i);
    // The depth chosen here also decides the image type passed to the engine below, so pixels and
    // type agree.
    cardrender::EngineImage image = VariantDepth(variant) == 24 ? cardrender::ToColour(scan.image) : scan.image;
    f.AddDocument(image);
    for (const std::string& line : doc.lines) f.inputs.Add(line);
    travel::TravelDocSlots slots{};
    const int doc_kind = kind == DocKind::kTd3Page ? travel::kKindPassport : travel::kKindCodeRegion;
    const int type = image.depth == 24 ? travel::kImageTypeColour : travel::kImageTypeGrey;
    const double start = ThreadSeconds();
    const int result = travel::RecogTravelDocImage(image.pixels.data(), image.width, image.height, type, doc_kind,
                                                   &slots, nullptr, nullptr);
    f.seconds += ThreadSeconds() - start;
    f.AddAnswer(result, slots);
    const std::vector<std::string> got = ReadLines(slots, doc.lines.size());
    // Needs success and all lines equal; the character score below is taken whatever the result.
    const bool exact = result == 0 && got == doc.lines;
    for (std::size_t l = 0; l < doc.lines.size(); ++l) {
      const std::string& want = doc.lines[l];
      ++f.lines;
      f.chars += static_cast<int>(want.size());
      // Characters are compared by position up to the shorter length. One dropped character shifts
      // the rest: "AB12" read as "B12" scores 0 of 4.
      for (std::size_t k = 0; k < want.size() && k < got[l].size(); ++k) f.exact_chars += got[l][k] == want[k];
    }
    // This document isn't counted yet, so the difference is the number of earlier misses, and the
    // first `show` misses are printed.
    if (!exact && f.documents - f.exact < show) {
      std::printf("  %s %s result %d\n", DocKindName(kind), VariantName(variant), result);
      for (std::size_t l = 0; l < doc.lines.size(); ++l)
        if (got[l] != doc.lines[l]) std::printf("    %s\n  > %s\n", doc.lines[l].c_str(), got[l].c_str());
    }
    ++f.documents;
    f.exact += exact;
  }
  return f;
}

Figures RunTesseract(cardrender::TextDrawer& drawer, int count, const std::filesystem::path& folder) {
  Figures f;
  for (int i = 0; i < count; ++i) {
    const TravelDocument doc = RandomDocument(DocKind::kTd3Strip, 50000 + i);
    const Variant variant = kVariants[i % std::size(kVariants)];
    const RenderedDocument scan = RenderDocument(drawer, doc, variant, 60000 + i);
    const std::string image = (folder / "strip.bmp").string();
    // Saved as 8-bit from the scan itself, without the colour conversion of the engine run. A
    // failed save skips the document uncounted.
    if (SaveImageFile(image.c_str(), scan.image.pixels.data(), scan.image.width, scan.image.height, 8) != 0) continue;
    const double start = ChildSeconds();
    const std::string text = Tesseract(image, (folder / "strip").string());
    f.seconds += ChildSeconds() - start;
    std::vector<std::string> lines;
    std::istringstream in(text);
    // Spaces and empty lines are dropped before comparing, but any further line of output still
    // makes the document a miss.
    for (std::string line; std::getline(in, line);) {
      std::erase(line, ' ');
      if (!line.empty()) lines.push_back(line);
    }
    ++f.documents;
    f.exact += lines == doc.lines;
  }
  return f;
}

}  // namespace mirrit::travelbench
