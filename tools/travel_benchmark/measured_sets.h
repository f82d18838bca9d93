// The sets the travel benchmark measures, each drawn afresh from its seeds:
// preset code-line kinds, Chinese data pages, permits, the card kinds
// without an export and the styled sets, read by the engine and, where a
// function says so, by Tesseract for comparison.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "recognition/travel/document/travel_doc_engine.h"
#include "tools/card_renderer/text_drawing.h"
#include "tools/travel_benchmark/figures.h"
#include "tools/travel_renderer/scan_style.h"
#include "tools/travel_renderer/travel_documents.h"

namespace mirrit::travelbench {

// The code lines the engine put into the slots, top line first.
std::vector<std::string> ReadLines(const travel::TravelDocSlots& slots, std::size_t count);

// Code strips, TD3 pages, TD1 cards and permit codes in the preset variants.
Figures RunEngine(cardrender::TextDrawer& drawer, travelrender::DocKind kind, int count, int show);
Figures RunTesseract(cardrender::TextDrawer& drawer, int count, const std::filesystem::path& folder);

// Chinese passport data pages, preset and styled.
Figures RunChinesePages(cardrender::TextDrawer& drawer, int count, int show);
Figures RunTesseractPages(cardrender::TextDrawer& drawer, int count, const std::filesystem::path& folder);
Figures RunStyledChinesePages(cardrender::TextDrawer& drawer, travelrender::StyleSet set, int count, int show,
                              const std::filesystem::path& work);

// Permit fronts and Taiwan permits.
Figures RunPermits(cardrender::TextDrawer& drawer, bool taiwan, int count, int show);
Figures RunTesseractPermits(cardrender::TextDrawer& drawer, bool taiwan, int count,
                            const std::filesystem::path& folder);

// The card kinds without an export (6 to 9).
Figures RunCards(cardrender::TextDrawer& drawer, int kind, int count, int show);
Figures RunTesseractCards(cardrender::TextDrawer& drawer, int kind, int count, const std::filesystem::path& folder);

// How styled code-line documents are drawn beyond their set: a trait of
// whole pages over each style, and the face their code lines are printed
// in (an index in fonts::CodeLineFaces(), 0 for OCR-B).
struct StyledDrawing {
  bool page_traits = false;
  bool thin_bars = false;
  int code_face = 0;
};

// Styled code-line documents drawn as `drawing` asks; Tesseract's figures
// go to `tesseract` when it is not null.
Figures RunStyled(cardrender::TextDrawer& drawer, travelrender::DocKind kind, travelrender::StyleSet set,
                  const StyledDrawing& drawing, int first, int count, int show, const std::filesystem::path& work,
                  Figures* tesseract);

}  // namespace mirrit::travelbench
