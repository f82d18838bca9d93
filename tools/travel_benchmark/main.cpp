// mirrit_travel_benchmark DATA_FOLDER [--documents N] [--show N] [--only KIND]
//                         [--folder DIR] [--styles tuning|held-out|real-tuning|real-held-out] [--first N]
//                         [--page-traits] [--thin-bars] [--code-face NAME]
// Renders N documents of each kind (code strips and data pages of TD3
// passports, TD1 cards, permit code sides) at OCR-B sizes, weights and scan
// variants the model never saw, reads each whole image on one thread as
// the host's file exports do (code strips, cards and permits as code-line
// regions, pages as passport pages, which fall back to their code lines)
// and prints the processor time per document and per code line, the share
// of documents whose every code-line character is exact and the share of
// code-line characters read exactly. When the tesseract program is
// installed, it reads the same strips (its processor time per strip, its
// process start included, and its share exact) for comparison. Processor
// time, not wall time, so that other work on the machine does not count.
// Each engine figure comes with its 95 % Wilson interval and fingerprints of
// the documents read (pixels and truth) and of the engine's answers; the
// model files' fingerprints come first.
// Chinese passport data pages (--only chinese_page) are read through kind 2
// with its fallback; their figure is the share of printed and code fields
// read exactly, beside tesseract chi_sim+eng finding the same field texts
// in its output of the page. The card kinds without an export (--only
// card6, card7, card8, card9) print the time per card and the share of
// slots read exactly, beside tesseract chi_sim+eng finding the slots' texts
// in its output of the same scans. --folder DIR reads the documents of a
// folder with their truth files instead (see folder_documents.h), or, on a
// folder prepared from the real pictures of ../shared/realdata/mrz/ (its
// index.json), their strips and pages as the two code-line exports read
// them beside Tesseract (see real_pictures.h; --no-tesseract leaves it out).
// --styles tuning|held-out (or real-tuning|real-held-out, the real-print sets) draws the code-line kinds with varied content in
// random scan styles of that set (tools/travel_renderer/scan_style.h), reads
// each back from the file its style asks for, counts a document when every
// code line and decoded field is exact, and prints the median time per
// document with the share's 95 % interval, beside Tesseract. --first N
// starts the styled code-line documents at the set's N-th (default 0), to
// draw further ones than a run of the first N. --page-traits draws a trait
// of whole pages over each styled data page and TD1 card
// (tools/travel_renderer/page_traits.h, the held-out ranges for the
// held-out sets). --thin-bars prints the styled code-line documents with
// horizontal strokes thinner than their stems (scan_style.h, WithThinBars,
// the held-out range for the held-out sets). --code-face NAME prints the styled code-line documents'
// lines in that face of fonts::CodeLineFaces() instead of OCR-B
// (microhei-mono is one no model trains on).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "common/testing/fingerprint.h"
#include "recognition/travel/document/travel_doc_engine.h"
#include "tools/fonts/font_face.h"
#include "tools/travel_benchmark/figures.h"
#include "tools/travel_benchmark/folder_documents.h"
#include "tools/travel_benchmark/measured_sets.h"
#include "tools/travel_benchmark/real_pictures.h"
#include "tools/travel_benchmark/tesseract_text.h"
#include "tools/travel_renderer/scan_style.h"
#include "tools/travel_renderer/travel_documents.h"

using namespace mirrit;
using namespace mirrit::travelrender;
using namespace mirrit::travelbench;

int main(int argc, char** argv) {
  std::string folder, documents_folder;
  int count = 500, show = 3;
  int first = 0;  // the first styled code-line document drawn
  bool times = false;  // --folder: each document's time as it is read
  bool no_tesseract = false;  // --folder on real pictures: the engine alone
  StyledDrawing drawing;  // --styles: a trait of whole pages over each style, the code lines' face
  std::string styles;  // tuning or held-out: styled documents instead of the presets
  std::string only;  // a kind name (strip, page, td1, permit, chinese_page, front, taiwan, card6-card9) or "tesseract"
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--documents") == 0 && i + 1 < argc)
      count = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
      only = argv[++i];
    else if (std::strcmp(argv[i], "--first") == 0 && i + 1 < argc)
      first = std::max(0, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--show") == 0 && i + 1 < argc)
      show = std::max(0, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--folder") == 0 && i + 1 < argc)
      documents_folder = argv[++i];
    else if (std::strcmp(argv[i], "--styles") == 0 && i + 1 < argc)
      styles = argv[++i];
    else if (std::strcmp(argv[i], "--times") == 0)
      times = true;
    else if (std::strcmp(argv[i], "--no-tesseract") == 0)
      no_tesseract = true;
    else if (std::strcmp(argv[i], "--page-traits") == 0)
      drawing.page_traits = true;
    else if (std::strcmp(argv[i], "--thin-bars") == 0)
      drawing.thin_bars = true;
    else if (std::strcmp(argv[i], "--code-face") == 0 && i + 1 < argc) {
      drawing.code_face = fonts::CodeLineFaceIndex(argv[++i]);
      if (drawing.code_face < 0) {
        std::fprintf(stderr, "--code-face: no code-line face %s\n", argv[i]);
        return 2;
      }
    }
    else
      folder = argv[i];
  }
  if (folder.empty()) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER [--documents N] [--show N] [--only KIND] [--folder DIR] "
                 "[--styles tuning|held-out|real-tuning|real-held-out] [--first N] [--page-traits] [--thin-bars] [--code-face NAME] [--times] "
                 "[--no-tesseract]\n", argv[0]);
    return 2;
  }
  if (travel::InitTravelDocEngine(folder.c_str()) != 0) {
    std::fprintf(stderr, "cannot load the travel model from %s\n", folder.c_str());
    return 1;
  }
  korvan::testing::PrintFolderFingerprints("model", folder);
  if (!documents_folder.empty()) {
    if (travelbench::IsRealPictureFolder(documents_folder))
      return travelbench::RunRealPictures(documents_folder, !no_tesseract && TesseractInstalled());
    return travelbench::RunFolder(documents_folder, show, times);
  }
  auto drawer = cardrender::TextDrawer::Open();
  if (!drawer) return 1;
  const std::pair<DocKind, const char*> kinds[] = {{DocKind::kTd3Strip, "TD3 strips (kind 1)"},
                                                   {DocKind::kTd3Page, "TD3 pages (kind 2)"},
                                                   {DocKind::kTd1Card, "TD1 cards (kind 1)"},
                                                   {DocKind::kPermitCode, "permit codes (kind 1)"}};
  if (!styles.empty()) {
    const std::optional<StyleSet> set = StyleSetFromName(styles);
    if (!set) {
      std::fprintf(stderr, "--styles takes tuning or held-out\n");
      return 2;
    }
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("travel_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    const bool tesseract = TesseractInstalled();
    if ((only.empty() && !IsRealPrintSet(*set)) || only == "chinese_page") {
      const Figures f = RunStyledChinesePages(*drawer, *set, count, show, work);
      PrintWithInterval(("Chinese pages (kind 2), " + styles).c_str(), f);
      if (f.chars > 0) std::printf("  %.2f %% of the printed fields exact\n", 100.0 * f.exact_chars / f.chars);
      f.inputs.Print("chinese_page " + styles + " documents");
      f.answers.Print("chinese_page " + styles + " answers");
    }
    for (const auto& [kind, name] : kinds) {
      if (!only.empty() && only != DocKindName(kind)) continue;
      Figures tess;
      const Figures f = RunStyled(*drawer, kind, *set, drawing, first, count, show, work, tesseract ? &tess : nullptr);
      PrintWithInterval((std::string(name) + ", " + styles).c_str(), f);
      f.inputs.Print(std::string(DocKindName(kind)) + " " + styles + " documents");
      f.answers.Print(std::string(DocKindName(kind)) + " " + styles + " answers");
      if (tesseract) PrintWithInterval((std::string("  tesseract eng, ") + styles).c_str(), tess);
    }
    if (!tesseract) std::printf("tesseract is not installed: no comparison\n");
    std::filesystem::remove_all(work);
    return 0;
  }
  for (const auto& [kind, name] : kinds)
    if (only.empty() || only == DocKindName(kind)) Print(name, RunEngine(*drawer, kind, count, show));
  if (only.empty() || only == "chinese_page")
    PrintPages("Chinese pages (kind 2)", RunChinesePages(*drawer, count, show));
  if (only.empty() || only == "front") PrintPermits("permit fronts (kind 3)", RunPermits(*drawer, false, count, show));
  if (only.empty() || only == "taiwan") PrintPermits("Taiwan permits (kind 5)", RunPermits(*drawer, true, count, show));
  const std::pair<int, const char*> cards[] = {{travel::kKindTenRegion, "ten-region cards (kind 6)"},
                                               {travel::kKindEightRegion, "eight-region cards (kind 7)"},
                                               {travel::kKindSixRegion, "six-region cards (kind 8)"},
                                               {travel::kKindSevenRegion, "seven-region cards (kind 9)"}};
  for (const auto& [kind, name] : cards)
    if (only.empty() || only == "card" + std::to_string(kind)) PrintCards(name, RunCards(*drawer, kind, count, show));
  if (!only.empty() && only != "tesseract") return 0;
  if (TesseractInstalled()) {
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("travel_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    Print("tesseract eng, strips", RunTesseract(*drawer, count, work));
    if (std::system("tesseract --list-langs 2>/dev/null | grep -q chi_sim") == 0) {
      PrintPages("tesseract chi_sim+eng", RunTesseractPages(*drawer, count, work));
      PrintPermits("tesseract, permit fronts", RunTesseractPermits(*drawer, false, count, work));
      PrintPermits("tesseract, Taiwan permits", RunTesseractPermits(*drawer, true, count, work));
      for (const auto& [kind, name] : cards)
        PrintCards((std::string("tesseract, ") + name).c_str(), RunTesseractCards(*drawer, kind, count, work));
    }
    std::filesystem::remove_all(work);
  } else {
    std::printf("tesseract is not installed: no comparison\n");
  }
  return 0;
}
