// mirrit_travel_benchmark DATA_FOLDER [--documents N] [--show N] [--only KIND]
//                         [--folder DIR] [--styles tuning|held-out|real-tuning|real-held-out] [--first N]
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
// draw further ones than a run of the first N.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/testing/fingerprint.h"
#include "common/testing/wilson_interval.h"
#include "common/text/gbk.h"
#include "recognition/image/image_buffer.h"
#include "recognition/image/image_file_io.h"
#include "recognition/travel/document/travel_doc_engine.h"
#include "tools/travel_benchmark/folder_documents.h"
#include "tools/travel_benchmark/page_slots.h"
#include "tools/travel_benchmark/real_pictures.h"
#include "tools/travel_benchmark/tesseract_text.h"
#include "tools/travel_renderer/chinese_passport_page.h"
#include "tools/travel_renderer/styled_chinese_page.h"
#include "tools/travel_renderer/eight_region_card.h"
#include "tools/travel_renderer/permit_front.h"
#include "tools/travel_renderer/scan_style.h"
#include "tools/travel_renderer/seven_region_card.h"
#include "tools/travel_renderer/six_region_card.h"
#include "tools/travel_renderer/taiwan_permit.h"
#include "tools/travel_renderer/ten_region_card.h"
#include "tools/travel_renderer/travel_renderer.h"

using namespace mirrit;
using namespace mirrit::travelrender;
using travelbench::ChildSeconds;
using travelbench::FallbackSlot;
using travelbench::Tesseract;
using travelbench::TesseractChineseText;
using travelbench::TesseractInstalled;

namespace {

// Processor time of this thread, in seconds.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

struct Figures {
  int documents = 0;
  int exact = 0;
  int lines = 0;  // code lines and their characters (engine runs only)
  int chars = 0;
  int exact_chars = 0;
  double seconds = 0;
  // Engine runs only: what was read and what the engine answered.
  bool engine = false;
  korvan::testing::Fingerprint inputs, answers;
  void AddDocument(const cardrender::EngineImage& image) {
    engine = true;
    inputs.Add(image.pixels.data(), image.pixels.size());
  }
  void AddAnswer(int result, const travel::TravelDocSlots& slots) {
    answers.Add(std::to_string(result)).Add(&slots, sizeof slots);
  }
  std::vector<double> times;  // per document, where kept
};

double MedianMs(std::vector<double> times) {
  if (times.empty()) return 0;
  std::sort(times.begin(), times.end());
  const std::size_t n = times.size();
  return 1000.0 * (n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2);
}

// The 95 % interval of a figure of the engine, and the run's fingerprints.
void PrintIntervalAndFingerprints(const char* what, const Figures& f, int k, int n) {
  if (!f.engine) return;
  const korvan::testing::WilsonInterval w = korvan::testing::Wilson95(k, n);
  std::printf("  %d of %d, 95 %% interval [%.2f, %.2f] %%\n", k, n, 100.0 * w.lower, 100.0 * w.upper);
  f.inputs.Print(std::string(what) + " documents");
  f.answers.Print(std::string(what) + " answers");
}

const Variant kVariants[] = {Variant::kStraight, Variant::kSkew,       Variant::kNoise,
                             Variant::kBlur,     Variant::kContrast,   Variant::kSmallFont,
                             Variant::kBoldFont, Variant::kUpsideDown, Variant::kColour24};

// The code lines the engine put into the slots, top line first.
std::vector<std::string> ReadLines(const travel::TravelDocSlots& slots, std::size_t count) {
  std::vector<std::string> lines;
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
    const bool exact = result == 0 && got == doc.lines;
    for (std::size_t l = 0; l < doc.lines.size(); ++l) {
      const std::string& want = doc.lines[l];
      ++f.lines;
      f.chars += static_cast<int>(want.size());
      for (std::size_t k = 0; k < want.size() && k < got[l].size(); ++k) f.exact_chars += got[l][k] == want[k];
    }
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
    if (SaveImageFile(image.c_str(), scan.image.pixels.data(), scan.image.width, scan.image.height, 8) != 0) continue;
    const double start = ChildSeconds();
    const std::string text = Tesseract(image, (folder / "strip").string());
    f.seconds += ChildSeconds() - start;
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      std::erase(line, ' ');
      if (!line.empty()) lines.push_back(line);
    }
    ++f.documents;
    f.exact += lines == doc.lines;
  }
  return f;
}

// Chinese data pages at sizes, weights and skews the model never saw.
ChinesePassportPage RenderBenchmarkPage(cardrender::TextDrawer& drawer, int i) {
  PassportPageOptions o;
  o.size_shift = i % 3 - 1;
  o.embolden_64 = i % 2 == 0 ? 8 : -8;
  if (i % 4 == 1) o.skew_degrees = (i % 8 == 1 ? 1 : -1) * (0.5 + 0.4 * (i % 6));
  o.upside_down = i % 8 == 5;
  return RenderChinesePassportPage(drawer, 80000 + i, o);
}

// The page's fields read exactly (slots 0-16); misses of page `shown`
// printed (-1: none). A page handed to the fallback answers in the
// code-line column: the fields it holds are compared there, the others
// count as missed.
int ExactPageFields(const std::vector<PassportPageField>& fields, const travel::TravelDocSlots& slots, int result,
                    int shown) {
  const std::string mark = slots.slot[12].text;
  const bool fallback = mark == "A" || mark == "S";
  int exact = 0;
  for (const PassportPageField& field : fields) {
    std::string want = field.expected;
    int slot = field.slot;
    if (fallback) {
      slot = FallbackSlot(field.slot);
      if (field.slot == 4) want = want == "M" ? "男" : "女";
    }
    const auto got = slot < 0 ? std::nullopt : korvan::text::GbkToUtf8(slots.slot[slot].text);
    const bool right = result == 0 && got && *got == want;
    exact += right;
    if (!right && shown >= 0)
      std::printf("  page %d slot %d: [%s] not [%s] (result %d)\n", shown, field.slot, got ? got->c_str() : "?",
                  want.c_str(), result);
  }
  return exact;
}

// Fields are the page's slots 0-16; a document counts as exact when all are.
Figures RunChinesePages(cardrender::TextDrawer& drawer, int count, int show) {
  Figures f;
  for (int i = 0; i < count; ++i) {
    ChinesePassportPage page = RenderBenchmarkPage(drawer, i);
    f.AddDocument(page.image);
    for (const PassportPageField& field : page.fields) f.inputs.Add(field.expected);
    travel::TravelDocSlots slots{};
    const double start = ThreadSeconds();
    const int result =
        travel::RecogTravelDocImage(page.image.pixels.data(), page.image.width, page.image.height,
                                    travel::kImageTypeGrey, travel::kKindPassport, &slots, nullptr, nullptr);
    f.seconds += ThreadSeconds() - start;
    f.AddAnswer(result, slots);
    const int exact = ExactPageFields(page.fields, slots, result, i < show ? i : -1);
    f.lines += static_cast<int>(page.fields.size());
    f.exact_chars += exact;
    ++f.documents;
    f.exact += exact == static_cast<int>(page.fields.size());
  }
  return f;
}

// Runs tesseract chi_sim+eng on each page and counts the fields whose
// printed text (spaces dropped) appears in its output.
Figures RunTesseractPages(cardrender::TextDrawer& drawer, int count, const std::filesystem::path& folder) {
  Figures f;
  for (int i = 0; i < count; ++i) {
    const ChinesePassportPage page = RenderBenchmarkPage(drawer, i);
    const std::string image = (folder / "page.bmp").string();
    if (SaveImageFile(image.c_str(), page.image.pixels.data(), page.image.width, page.image.height, 8) != 0) continue;
    const double start = ChildSeconds();
    const std::string output = TesseractChineseText(image, (folder / "page").string());
    f.seconds += ChildSeconds() - start;
    int exact = 0;
    for (const PassportPageField& field : page.fields) {
      std::string want = field.expected;
      if (field.slot == 5 || field.slot == 6 || field.slot == 12)  // printed as "15 MAR 1985"
        want = PrintedDate(std::stoi(want.substr(0, 4)), std::stoi(want.substr(5, 2)), std::stoi(want.substr(8, 2)));
      std::erase(want, ' ');
      exact += output.find(want) != std::string::npos;
    }
    f.lines += static_cast<int>(page.fields.size());
    f.exact_chars += exact;
    ++f.documents;
    f.exact += exact == static_cast<int>(page.fields.size());
  }
  return f;
}

// A permit as the engine and the comparison read it: the image, its
// printed fields and (Taiwan permits) its two code lines.
struct RenderedPermit {
  cardrender::EngineImage image;
  std::vector<travelrender::PermitFrontField> fields;
  std::vector<std::string> code_lines;
};

RenderedPermit MakePermit(cardrender::TextDrawer& drawer, bool taiwan, int i) {
  // Sizes and weights around the usual print, none of them trained on.
  const int shift = i % 3 - 1, weight = i % 2 == 0 ? 12 : -8;
  const std::uint64_t seed = 90000 + i;
  if (taiwan) {
    TaiwanPermit p = RenderTaiwanPermit(drawer, seed, shift, weight);
    return {std::move(p.image), std::move(p.fields), p.doc.lines};
  }
  PermitFront p = RenderPermitFront(drawer, seed, shift, weight);
  return {std::move(p.image), std::move(p.fields), {}};
}

// Permits read by the engine: fields counted in `lines`, exact ones in
// `exact_chars`.
Figures RunPermits(cardrender::TextDrawer& drawer, bool taiwan, int count, int show) {
  Figures f;
  int shown = 0;
  for (int i = 0; i < count; ++i) {
    RenderedPermit permit = MakePermit(drawer, taiwan, i);  // the engine may work in the pixels
    f.AddDocument(permit.image);
    for (const auto& field : permit.fields) f.inputs.Add(field.expected);
    for (const std::string& line : permit.code_lines) f.inputs.Add(line);
    travel::TravelDocSlots slots{};
    const double start = ThreadSeconds();
    const int result = travel::RecogTravelDocImage(
        permit.image.pixels.data(), permit.image.width, permit.image.height, travel::kImageTypeGrey,
        taiwan ? travel::kKindTaiwanPermit : travel::kKindHkMacaoPermit, &slots, nullptr, nullptr);
    f.seconds += ThreadSeconds() - start;
    f.AddAnswer(result, slots);
    int exact = 0, fields = 0;
    auto check = [&](const char* got_gbk, const std::string& want) {
      const std::string got = korvan::text::GbkToUtf8Lossy(got_gbk);
      ++fields;
      exact += result == 0 && got == want;
      if (got != want && shown < show) {
        ++shown;
        std::printf("  %s %d: [%s] read as [%s]\n", taiwan ? "Taiwan permit" : "permit front", i, want.c_str(),
                    got.c_str());
      }
    };
    for (const auto& field : permit.fields) check(slots.slot[field.slot].text, field.expected);
    for (std::size_t l = 0; l < permit.code_lines.size(); ++l) check(slots.slot[14 + l].text, permit.code_lines[l]);
    f.lines += fields;
    f.exact_chars += exact;
    ++f.documents;
    f.exact += exact == fields;
  }
  return f;
}

// Tesseract chi_sim+eng on whole permits: a printed field counts when its
// text (dates as printed, the identity number with its brackets, spaces
// dropped) appears in the output.
Figures RunTesseractPermits(cardrender::TextDrawer& drawer, bool taiwan, int count,
                            const std::filesystem::path& folder) {
  Figures f;
  for (int i = 0; i < count; ++i) {
    const RenderedPermit permit = MakePermit(drawer, taiwan, i);
    const std::string image = (folder / "permit.bmp").string();
    if (SaveImageFile(image.c_str(), permit.image.pixels.data(), permit.image.width, permit.image.height, 8) != 0)
      continue;
    const double start = ChildSeconds();
    const std::string output = TesseractChineseText(image, (folder / "permit").string());
    f.seconds += ChildSeconds() - start;
    int exact = 0, fields = 0;
    auto found = [&](std::string want) {
      std::erase(want, ' ');
      ++fields;
      exact += output.find(want) != std::string::npos;
    };
    for (const auto& field : permit.fields)
      found(field.text.find('.') != std::string::npos ? field.text : field.expected);
    for (const std::string& line : permit.code_lines) found(line);
    f.lines += fields;
    f.exact_chars += exact;
    ++f.documents;
    f.exact += exact == fields;
  }
  return f;
}

// The card kinds no export reaches (6 to 9), at sizes and weights the
// model never saw: the scan and its printed fields.
ScannedCard MakeCard(cardrender::TextDrawer& drawer, int kind, int i) {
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
    const double start = ThreadSeconds();
    const int result = travel::RecogTravelDocImage(card.image.pixels.data(), card.image.width, card.image.height,
                                                   travel::kImageTypeGrey, kind, &slots, nullptr, nullptr);
    f.seconds += ThreadSeconds() - start;
    f.AddAnswer(result, slots);
    int exact = 0;
    for (const auto& field : card.fields) {
      const std::string got = korvan::text::GbkToUtf8Lossy(slots.slot[field.slot].text);
      const bool right = result == 0 && got == field.expected;
      exact += right;
      if (!right && shown < show) {
        ++shown;
        std::printf("  kind %d card %d slot %d: [%s] read as [%s] (result %d)\n", kind, i, field.slot,
                    field.expected.c_str(), got.c_str(), result);
      }
    }
    f.lines += static_cast<int>(card.fields.size());
    f.exact_chars += exact;
    ++f.documents;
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
    if (SaveImageFile(image.c_str(), card.image.pixels.data(), card.image.width, card.image.height, 8) != 0) continue;
    const double start = ChildSeconds();
    const std::string output = TesseractChineseText(image, (folder / "card").string());
    f.seconds += ChildSeconds() - start;
    int exact = 0;
    for (const auto& field : card.fields) {
      std::string printed = field.text;
      std::erase(printed, ' ');
      exact += output.find(printed) != std::string::npos;
    }
    f.lines += static_cast<int>(card.fields.size());
    f.exact_chars += exact;
    ++f.documents;
    f.exact += exact == static_cast<int>(card.fields.size());
  }
  return f;
}

void PrintCards(const char* what, const Figures& f) {
  if (f.documents == 0) return;
  std::printf("%-26s %4d cards: %7.2f ms per card, %5.1f %% of cards all exact, %5.1f %% of slots exact\n", what,
              f.documents, 1000.0 * f.seconds / f.documents, 100.0 * f.exact / f.documents,
              100.0 * f.exact_chars / f.lines);
  PrintIntervalAndFingerprints(what, f, f.exact_chars, f.lines);
}

void PrintPermits(const char* what, const Figures& f) {
  if (f.documents == 0) return;
  std::printf("%-26s %4d permits: %7.2f ms per permit, %5.1f %% of permits all exact, %5.1f %% of fields exact\n", what,
              f.documents, 1000.0 * f.seconds / f.documents, 100.0 * f.exact / f.documents,
              100.0 * f.exact_chars / f.lines);
  PrintIntervalAndFingerprints(what, f, f.exact_chars, f.lines);
}

void PrintPages(const char* what, const Figures& f) {
  if (f.documents == 0) return;
  std::printf("%-22s %4d pages: %7.2f ms per page, %5.1f %% of pages all exact, %5.1f %% of fields exact\n", what,
              f.documents, 1000.0 * f.seconds / f.documents, 100.0 * f.exact / f.documents,
              100.0 * f.exact_chars / f.lines);
  PrintIntervalAndFingerprints(what, f, f.exact_chars, f.lines);
}

// Chinese data pages in the varied styles of the set (styled_chinese_page.h),
// saved as the style asks and read back from the file; a page counts when
// every field it prints is exact.
Figures RunStyledChinesePages(cardrender::TextDrawer& drawer, StyleSet set, int count, int show,
                              const std::filesystem::path& work) {
  Figures f;
  for (int i = 0; i < count; ++i) {
    const std::uint64_t seed = (set == StyleSet::kHeldOut ? 900000 : 700000) + static_cast<std::uint64_t>(i);
    const ChinesePageStyle style = RandomChinesePageStyle(set, seed);
    const ChinesePassportPage page = RenderStyledChinesePage(drawer, seed, style);
    std::string path;
    if (SaveStyledChinesePage(page, style, (work / "styled_page").string(), &path) != 0) continue;
    uint8_t* pixels = nullptr;
    int32_t width = 0, height = 0, depth = 0;
    if (LoadImageFile(path.c_str(), &pixels, &width, &height, &depth) != 0) continue;
    cardrender::EngineImage image;
    image.width = width;
    image.height = height;
    image.depth = depth;
    image.pixels.assign(pixels, pixels + ImageBytes(width, height, depth));
    FreeBuffer(pixels);
    f.AddDocument(image);
    for (const PassportPageField& field : page.fields) f.inputs.Add(field.expected);
    travel::TravelDocSlots slots{};
    const int type = depth == 24 ? travel::kImageTypeColour : travel::kImageTypeGrey;
    const double start = ThreadSeconds();
    const int result = travel::RecogTravelDocImage(image.pixels.data(), width, height, type, travel::kKindPassport,
                                                   &slots, nullptr, nullptr);
    f.seconds += ThreadSeconds() - start;
    f.times.push_back(ThreadSeconds() - start);
    f.AddAnswer(result, slots);
    const bool shown = f.documents - f.exact < show;
    const int exact = ExactPageFields(page.fields, slots, result, shown ? static_cast<int>(seed) : -1);
    f.chars += static_cast<int>(page.fields.size());  // fields here, not code-line characters
    f.exact_chars += exact;
    ++f.documents;
    f.exact += exact == static_cast<int>(page.fields.size());
  }
  return f;
}

// Styled documents (--styles): varied content in random scan styles of the
// tuning or held-out set, each saved as the style asks (JPEG, colour or
// grey) and read back from its file, as the host's file exports read it.
struct StyledScan {
  TravelDocument doc;
  cardrender::EngineImage image;
  std::string path;
};

std::optional<StyledScan> StyledDocument(cardrender::TextDrawer& drawer, DocKind kind, StyleSet set, int i,
                                         const std::filesystem::path& work) {
  const std::uint64_t seed = StyleSeedBase(set) + static_cast<std::uint64_t>(i);
  StyledScan scan;
  scan.doc = RandomVariedDocument(kind, seed, TodayYear());
  const ScanStyle style = RandomScanStyle(kind, set, seed);
  const RenderedDocument rendered = RenderStyledDocument(drawer, scan.doc, style, seed);
  if (SaveStyledDocument(rendered, style, (work / "styled").string(), &scan.path) != 0) return std::nullopt;
  uint8_t* pixels = nullptr;
  int32_t width = 0, height = 0, depth = 0;
  if (LoadImageFile(scan.path.c_str(), &pixels, &width, &height, &depth) != 0) return std::nullopt;
  const std::size_t bytes = ImageBytes(width, height, depth);
  scan.image.width = width;
  scan.image.height = height;
  scan.image.depth = depth;
  scan.image.pixels.assign(pixels, pixels + bytes);
  FreeBuffer(pixels);
  return scan;
}

// The decoded fields of a code-line result against the document: names,
// sex, birth and expiry dates, and the number where the layout decodes it.
bool CodeFieldsExact(const TravelDocument& d, const travel::TravelDocSlots& slots) {
  auto text = [&](int slot) { return std::string(slots.slot[slot].text); };
  const std::string sex = korvan::text::Gbk(d.sex == 'F' ? "女" : "男");
  const CodedNames names = CodedNamesOf(d);
  bool exact = text(0) == names.surname && text(1) == names.given_names && text(2) == sex && text(4) == d.birth.Iso() &&
               text(8) == d.expiry.Iso();
  if (d.kind == DocKind::kTd3Strip || d.kind == DocKind::kTd3Page) exact = exact && text(7) == d.number;
  return exact;
}

Figures RunStyled(cardrender::TextDrawer& drawer, DocKind kind, StyleSet set, int first, int count, int show,
                  const std::filesystem::path& work, Figures* tesseract) {
  Figures f;
  for (int i = first; i < first + count; ++i) {
    const std::optional<StyledScan> scan = StyledDocument(drawer, kind, set, i, work);
    if (!scan) continue;
    const TravelDocument& doc = scan->doc;
    travel::TravelDocSlots slots{};
    const int doc_kind = kind == DocKind::kTd3Page ? travel::kKindPassport : travel::kKindCodeRegion;
    const int type = scan->image.depth == 24 ? travel::kImageTypeColour : travel::kImageTypeGrey;
    cardrender::EngineImage image = scan->image;
    f.AddDocument(image);
    const double start = ThreadSeconds();
    const int result = travel::RecogTravelDocImage(image.pixels.data(), image.width, image.height, type, doc_kind,
                                                   &slots, nullptr, nullptr);
    f.seconds += ThreadSeconds() - start;
    f.times.push_back(ThreadSeconds() - start);
    f.AddAnswer(result, slots);
    const std::vector<std::string> got = ReadLines(slots, doc.lines.size());
    const bool exact = result == 0 && got == doc.lines && (doc_kind != travel::kKindCodeRegion || CodeFieldsExact(doc, slots));
    for (std::size_t l = 0; l < doc.lines.size(); ++l) {
      const std::string& want = doc.lines[l];
      ++f.lines;
      f.chars += static_cast<int>(want.size());
      for (std::size_t k = 0; k < want.size() && k < got[l].size(); ++k) f.exact_chars += got[l][k] == want[k];
    }
    if (!exact && f.documents - f.exact < show) {
      std::printf("  %s %s #%d result %d (%s)\n", DocKindName(kind), StyleSetName(set), i, result,
                  std::filesystem::path(scan->path).filename().c_str());
      for (std::size_t l = 0; l < doc.lines.size(); ++l)
        if (got[l] != doc.lines[l]) std::printf("    %s\n  > %s\n", doc.lines[l].c_str(), got[l].c_str());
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
    const std::optional<StyledScan> scan = StyledDocument(drawer, kind, set, i, work);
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
    tesseract->exact += lines == scan->doc.lines;
  }
  return f;
}

void PrintWithInterval(const char* what, const Figures& f) {
  if (f.documents == 0) return;
  const korvan::testing::WilsonInterval w = korvan::testing::Wilson95(f.exact, f.documents);
  std::printf("%-30s %4d documents: median %7.2f ms per document (one thread), %5.1f %% exact (95 %% interval %.1f-%.1f %%)",
              what, f.documents, MedianMs(f.times), 100.0 * f.exact / f.documents, 100.0 * w.lower, 100.0 * w.upper);
  if (f.lines > 0) std::printf(", %.2f %% of code-line characters", 100.0 * f.exact_chars / f.chars);
  std::printf("\n");
}

void Print(const char* what, const Figures& f) {
  if (f.documents == 0) return;
  std::printf("%-22s %4d documents: %7.2f ms per document, %5.1f %% exact", what, f.documents,
              1000.0 * f.seconds / f.documents, 100.0 * f.exact / f.documents);
  if (f.lines > 0) {
    std::printf(" (%.2f ms per code line, %.2f %% of code-line characters)", 1000.0 * f.seconds / f.lines,
                100.0 * f.exact_chars / f.chars);
  }
  std::printf("\n");
  PrintIntervalAndFingerprints(what, f, f.exact, f.documents);
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder, documents_folder;
  int count = 500, show = 3;
  int first = 0;  // the first styled code-line document drawn
  bool times = false;  // --folder: each document's time as it is read
  bool no_tesseract = false;  // --folder on real pictures: the engine alone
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
    else
      folder = argv[i];
  }
  if (folder.empty()) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER [--documents N] [--show N] [--only KIND] [--folder DIR] "
                 "[--styles tuning|held-out|real-tuning|real-held-out] [--first N] [--times] [--no-tesseract]\n", argv[0]);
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
      const Figures f = RunStyled(*drawer, kind, *set, first, count, show, work, tesseract ? &tess : nullptr);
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
