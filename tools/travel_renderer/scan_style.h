// Scan styles: the variation real travel documents and their scans show,
// drawn per document as random parameters. Paper from pure white to grey
// and tinted, a pattern, ghost print or background word behind the code
// lines, printed text close above them, the document smaller than the glass
// and placed anywhere on it (a strip's lines in its upper half), OCR-B size
// and weight within ICAO 9303's tolerance, faint print, blur, noise, JPEG,
// skew, a half turn and colour.
//
// Two sets of styles share the parameter space without overlapping: the
// tuning styles and the held-out styles (paper from 236 to 246 and print
// emboldened by 30/64 to 44/64 of a pixel, neither ever drawn for tuning).
// Accuracy is judged on the held-out styles only.
//
// Two more sets draw what real pictures show (real_print.h): grey print
// (85-125) on textured light grey paper (185-225), a scan enlarged from a
// low resolution, printed text, a frame's edge or a signature a line or two
// above the code lines, and OCR-B as other printers print it (glyphs
// narrower or wider at the same pitch, thinner or heavier strokes). Their
// held-out part enlarges from 34-42 % of the resolution (the real pictures
// were enlarged 1.1 to 3.9 times), squeezes the glyphs to 92-100 % and
// emboldens by 24/64 to 40/64 of a pixel; the tuning part from 26-34 % or
// 42-55 %, to 84-92 % or 100-106 %, by -20/64 to 23/64.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/card_renderer/text_drawing.h"
#include "tools/travel_renderer/page_traits.h"
#include "tools/travel_renderer/travel_renderer.h"

namespace mirrit::travelrender {

enum class StyleSet { kTuning, kHeldOut, kRealTuning, kRealHeldOut };

// The first seed of a set's styled documents (document i has this + i).
std::uint64_t StyleSeedBase(StyleSet set);

// True for the two real-print sets.
bool IsRealPrintSet(StyleSet set);

const char* StyleSetName(StyleSet set);
std::optional<StyleSet> StyleSetFromName(const std::string& name);

enum class Backdrop {
  kNone,
  kGuilloche,   // fine wavy lines across the document
  kGhostPrint,  // a faint second print of the holder's face behind the lines
  kWord,        // a large background word such as SPECIMEN
};

// A mark close above the code lines beside printed text.
enum class MarkAbove { kNone, kFrame, kSignature };

struct ScanStyle {
  float paper = 228.0f;  // paper level, 255 pure white
  Backdrop backdrop = Backdrop::kNone;
  float backdrop_depth = 0;  // how much darker than the paper the backdrop is
  bool text_above = false;   // a printed line close above the code lines
  int text_gap = 0;          // rows between that line and the first code line
  bool upper_half = false;   // strips: the lines sit in the upper half
  int glass_width = 0;       // 0: the document fills the image
  int glass_height = 0;
  int offset_x = 0;  // the document's place on the glass
  int offset_y = 0;
  int ocrb_size = 44;  // em; capitals of 2.3 to 2.9 mm
  int embolden_64 = 0;
  float ink = 30.0f;  // 90 and more: faint print
  int blur = 0;       // passes of the 3 x 3 smoothing
  int noise = 0;      // sigma of the grey noise
  bool jpeg = false;  // to be saved (or round-tripped) as JPEG
  double skew_degrees = 0;
  bool upside_down = false;
  bool colour = false;  // delivered as a 24-bit image
  // Real print (the real-print sets; neutral elsewhere).
  double squeeze = 1.0;  // the code glyphs' width against the font's, at the same pitch
  double soften = 0;     // scanned at this fraction of the resolution and enlarged (0: not)
  // The low-resolution scan blurred by this standard deviation in its own
  // pixels before it is enlarged (real_print.h, Softened): print so soft
  // that a T's bar runs into its stem (no set draws it; tests do). 0: none.
  double spread = 0;
  // Printed with every stroke's height thinned by this many pixels, as
  // printers whose horizontal strokes come out thinner than their stems
  // print OCR-B (real_print.h, DrawSqueezedCodeLines; no set draws it;
  // tests and the benchmark's --thin-bars do). 0: the font's strokes.
  double thin_bars = 0;
  float texture = 0;  // depth of the paper's blotchy texture
  MarkAbove mark = MarkAbove::kNone;
  int mark_gap = 0;  // rows between the mark and the first code line
  // A stamp's ring over the first code line (no set draws it; tests do).
  float stamp_ink = 0;    // 0: none
  double stamp_at = 0.5;  // its centre across the line, a share of its width
  // A trait of whole pages (page_traits.h), drawn only when asked for.
  PageTrait page_trait = PageTrait::kNone;
  double trait_amount = 0;
  // Taken by a camera at an angle (page_traits.h, Keystoned): the right
  // end of the picture this share smaller than its left, or, negative, its
  // left end smaller than its right (no set draws it; tests do). 0: none.
  double keystone = 0;
  // A glare off the document (page_traits.h, Glare): the levels it adds at
  // the picture's left edge and the share of the width it fades out at (no
  // set draws it; tests do). 0: none.
  double glare = 0;
  double glare_reach = 0;
  // The face the code lines are printed in: an index in
  // fonts::CodeLineFaces(), 0 for OCR-B (no set draws another; tests and
  // the benchmark's --code-face do).
  int code_face = 0;
  // Taken in low light (low_light.h; no set draws it; tests do): the share
  // of its height the picture keeps (1: all), the camera's blur (0: none)
  // and the share of the light every level keeps (0: all).
  double height_share = 1;
  double camera_blur = 0;
  double light = 0;
};

// The style with the page trait of document `seed` (page_traits.h) drawn
// over it: the held-out ranges for the held-out real-print set.
ScanStyle WithPageTrait(ScanStyle style, DocKind kind, StyleSet set, std::uint64_t seed);

// The style of document `seed` with its enlarged scan blurred at the low
// resolution (ScanStyle::spread) by 0.5-0.7 of a pixel for the tuning sets
// and 0.7-0.9 for the held-out ones; a style without an enlarged scan is
// left as it is.
ScanStyle WithSoftSpread(ScanStyle style, StyleSet set, std::uint64_t seed);

// The style of document `seed` printed with thin horizontal strokes
// (ScanStyle::thin_bars): thinned by 2.0-2.6 pixels for the held-out sets,
// 1.2-2.0 or 2.6-3.0 for the tuning ones.
ScanStyle WithThinBars(ScanStyle style, StyleSet set, std::uint64_t seed);

// The current calendar year of the local clock.
int TodayYear();

// The style of document `seed` of the kind, from the set.
ScanStyle RandomScanStyle(DocKind kind, StyleSet set, std::uint64_t seed);

// The style as "key=value" lines for the truth file.
std::string FormatScanStyle(const ScanStyle& style);

// Renders `doc` in `style`; the truth's variant is kStraight and its skew,
// turn, OCR-B size and weight are the style's. JPEG is left to the saver
// (the image is grey; colour is the style's to apply when saving).
RenderedDocument RenderStyledDocument(cardrender::TextDrawer& drawer, const TravelDocument& doc, const ScanStyle& style,
                                      std::uint64_t seed);

// Saves a styled rendering as the style asks (JPEG, colour or grey BMP)
// with its truth and the style's lines beside it. 0 on success.
int SaveStyledDocument(const RenderedDocument& doc, const ScanStyle& style, const std::string& path_without_extension,
                       std::string* written_path = nullptr);

}  // namespace mirrit::travelrender
