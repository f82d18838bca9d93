/*
 * Measures how exactly and how fast the engine reads styled synthetic documents, with Tesseract on
 * the same drawings for comparison. StyledDocument turns a set and an index into a drawn, saved
 * and reloaded scan. RunStyled hands its pixels to the engine, compares the code lines with the
 * document and, for code regions, has CodeFieldsExact check the decoded fields. Counts and times
 * gather in Figures, and a scan that cannot be saved or loaded is left out of them. Tesseract gets
 * a second pass over the same index range and is judged on whole lines alone.
 */
#include "tools/travel_benchmark/measured_sets.h"

#include <cstdio>
#include <optional>
#include <sstream>

#include "common/text/gbk.h"
#include "recognition/image/image_buffer.h"
#include "recognition/image/image_file_io.h"
#include "tools/travel_benchmark/tesseract_text.h"
#include "tools/travel_renderer/travel_renderer.h"

namespace mirrit::travelbench {
using namespace mirrit::travelrender;

namespace {

// Styled documents (--styles): varied content in random scan styles of the
// tuning or held-out set, each saved as the style asks (JPEG, colour or
// grey) and read back from its file, as the host's file exports read it.
struct StyledScan {
  TravelDocument doc;
  PageTrait trait = PageTrait::kNone;
  cardrender::EngineImage image;
  std::string path;
};

std::optional<StyledScan> StyledDocument(cardrender::TextDrawer& drawer, DocKind kind, StyleSet set, int i,
                                         const StyledDrawing& drawing, const std::filesystem::path& work) {
  // The seed depends on set and index alone and feeds the content, the style and the drawing. That
  // is how RunStyled's second pass gets the same documents again.
  const std::uint64_t seed = StyleSeedBase(set) + static_cast<std::uint64_t>(i);
  StyledScan scan;
  scan.doc = RandomVariedDocument(kind, seed, TodayYear());
  ScanStyle style = RandomScanStyle(kind, set, seed);
  if (drawing.page_traits) style = WithPageTrait(style, kind, set, seed);
  if (drawing.thin_bars) style = WithThinBars(style, set, seed);
  style.code_face = drawing.code_face;
  // Taken from the finished style, after the optional changes above, so a printed miss names the
  // trait that was really drawn.
  scan.trait = style.page_trait;
  const RenderedDocument rendered = RenderStyledDocument(drawer, scan.doc, style, seed);
  if (SaveStyledDocument(rendered, style, (work / "styled").string(), &scan.path) != 0) return std::nullopt;
  uint8_t* pixels = nullptr;
  int32_t width = 0, height = 0, depth = 0;
  if (LoadImageFile(scan.path.c_str(), &pixels, &width, &height, &depth) != 0) return std::nullopt;
  const std::size_t bytes = ImageBytes(width, height, depth);
  scan.image.width = width;
  scan.image.height = height;
  scan.image.depth = depth;
  // The loader's buffer is copied into the scan and then given back with FreeBuffer; the scan owns
  // its pixels from here on.
  scan.image.pixels.assign(pixels, pixels + bytes);
  FreeBuffer(pixels);
  return scan;
}

// The decoded fields of a code-line result against the document: names,
// sex, birth and expiry dates, and the number where the layout decodes it.
bool CodeFieldsExact(const TravelDocument& d, const travel::TravelDocSlots& slots) {
  auto text = [&](int slot) { return std::string(slots.slot[slot].text); };
  // The slot text is compared as GBK bytes, so the UTF-8 literal is converted first.
  const std::string sex = korvan::text::Gbk(d.sex == 'F' ? "女" : "男");
  const CodedNames names = CodedNamesOf(d);
  bool exact = text(0) == names.surname && text(1) == names.given_names && text(2) == sex && text(4) == d.birth.Iso() &&
               text(8) == d.expiry.Iso();
  if (d.kind == DocKind::kTd3Strip || d.kind == DocKind::kTd3Page) exact = exact && text(7) == d.number;
  return exact;
}

}  // namespace

Figures RunStyled(cardrender::TextDrawer& drawer, DocKind kind, StyleSet set, const StyledDrawing& drawing, int first,
                  int count, int show, const std::filesystem::path& work, Figures* tesseract) {
  const bool page_traits = drawing.page_traits;
  Figures f;
  for (int i = first; i < first + count; ++i) {
    const std::optional<StyledScan> scan = StyledDocument(drawer, kind, set, i, drawing, work);
    if (!scan) continue;
    const TravelDocument& doc = scan->doc;
    travel::TravelDocSlots slots{};
    // Only the TD3 page goes through the passport page; other kinds are read as a bare code
    // region.
    const int doc_kind = kind == DocKind::kTd3Page ? travel::kKindPassport : travel::kKindCodeRegion;
    const int type = scan->image.depth == 24 ? travel::kImageTypeColour : travel::kImageTypeGrey;
    // The scan is const, so the engine is given the buffer of a copy.
    cardrender::EngineImage image = scan->image;
    f.AddDocument(image);
    const double start = ThreadSeconds();
    const int result = travel::RecogTravelDocImage(image.pixels.data(), image.width, image.height, type, doc_kind,
                                                   &slots, nullptr, nullptr);
    f.seconds += ThreadSeconds() - start;
    f.times.push_back(ThreadSeconds() - start);
    f.AddAnswer(result, slots);
    const std::vector<std::string> got = ReadLines(slots, doc.lines.size());
    // The decoded fields count only for code regions; a passport page is exact on its lines alone.
    const bool exact = result == 0 && got == doc.lines && (doc_kind != travel::kKindCodeRegion || CodeFieldsExact(doc, slots));
    for (std::size_t l = 0; l < doc.lines.size(); ++l) {
      const std::string& want = doc.lines[l];
      ++f.lines;
      f.chars += static_cast<int>(want.size());
      // Compares position by position: with ABC wanted and AC read, only the A counts, as one
      // dropped character shifts the rest. Characters beyond a short answer count as wrong.
      for (std::size_t k = 0; k < want.size() && k < got[l].size(); ++k) f.exact_chars += got[l][k] == want[k];
    }
    // The documents counter has not yet taken in this one, so the difference is the number of
    // earlier misses and the first `show` misses are printed.
    if (!exact && f.documents - f.exact < show) {
      std::printf("  %s %s #%d result %d (%s%s%s)\n", DocKindName(kind), StyleSetName(set), i, result,
                  std::filesystem::path(scan->path).filename().c_str(), page_traits ? ", " : "",
                  page_traits ? PageTraitName(scan->trait) : "");
      for (std::size_t l = 0; l < doc.lines.size(); ++l)
        if (got[l] != doc.lines[l]) std::printf("    %s\n  > %s\n", doc.lines[l].c_str(), got[l].c_str());
      // The lines agree, so the miss lies in the result code or a decoded field; the names and
      // dates are shown instead.
      if (got == doc.lines)
        std::printf("    fields: %s / %s / %s / %s\n", slots.slot[0].text, slots.slot[1].text, slots.slot[4].text,
                    slots.slot[8].text);
    }
    ++f.documents;
    f.exact += exact;
  }
  // Tesseract reads the documents, drawn again, in a pass of its own: run
  // between the engine's documents it leaves the caches cold, and the
  // engine's times then measure the other program (held-out strips 23 ms
  // interleaved, 13 ms alone, on one pinned core).
  if (tesseract == nullptr) return f;
  for (int i = first; i < first + count; ++i) {
    const std::optional<StyledScan> scan = StyledDocument(drawer, kind, set, i, drawing, work);
    if (!scan) continue;
    const double t0 = ChildSeconds();
    const std::string out = Tesseract(scan->path, (work / "styled_tess").string());
    tesseract->seconds += ChildSeconds() - t0;
    tesseract->times.push_back(ChildSeconds() - t0);
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
      std::erase(line, ' ');
      if (!line.empty()) lines.push_back(line);
    }
    ++tesseract->documents;
    // The whole text must equal the code lines in number and order, so one extra line of noise
    // makes a miss.
    tesseract->exact += lines == scan->doc.lines;
  }
  return f;
}

}  // namespace mirrit::travelbench
