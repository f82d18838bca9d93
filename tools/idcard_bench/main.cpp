// mirrit_idcard_bench N [--face kind1|kind2-front|kind2-back|all]
//                       [--first-seed S] [--data DIR] [--folder DIR]
//                       [--no-tesseract] [--dump FILE]
//                       [--style preset|tuning|heldout|tuning-touching|
//                                heldout-touching|ming|tuning-serif]
//                       [--misses N]
//                       [--places DATA] [--keep DIR]
//                       [--names drawn|long|look-alike-surnames]
// Renders N cards of each face chosen (the renderer's preset variants in
// turn, or with --style each card's own variation of that set, card_style.h:
// touching print and the Ming face among them; both scanner sizes), or reads every image of DIR that has a .truth file
// beside it, and reads them with RecogIdCardFile on one thread, the engine
// initialised beforehand from DIR of --data (else from a model generated
// into a temporary folder). Prints the processor time per card (median,
// 95th percentile, maximum) and the per-field and per-card accuracy; when
// tesseract with chi_sim is installed, the same for it, side by side.
// --places DATA draws the rendered cards' addresses and authorities from
// the country's place list of a data folder.
// --names draws the rendered cards' names from a set of their own
// (card_content.h: long names, surnames with look-alikes).
// --keep DIR draws the cards into DIR and leaves them there (with their
// .truth files), so that a miss can be read again with --folder.
// --misses sets how many of the engine's missed fields are listed per face
// (40 by default). --dump writes one line per card with everything the
// engine answered (the code, the slots in hex, digests of the input, the
// straightened image and the cut-out), so that two builds can be compared
// card by card.
// Varied cards are also counted by their print (the CJK face of the values,
// and whether the ink spreads), for each face.
// Fingerprints of the model files, of each face's cards (images and truth)
// and of the engine's answers show whether two runs read the same inputs.
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/testing/fingerprint.h"
#include "common/testing/wilson_interval.h"
#include "common/text/gbk.h"
#include "recognition/idcard/document/idcard_engine.h"
#include "tools/card_renderer/card_renderer.h"
#include "tools/card_renderer/card_style.h"
#include "tools/card_renderer/listed_addresses.h"
#include "tools/fonts/font_face.h"
#include "tools/idcard_bench/card_scoring.h"
#include "tools/idcard_bench/tesseract_reader.h"
#include "tools/model_generator/model_generator.h"

namespace fs = std::filesystem;
namespace cr = mirrit::cardrender;
using mirrit::idcardbench::Tally;

namespace {

struct Options {
  int count = 0;
  std::string face = "all";
  unsigned long long first_seed = 1;
  std::string data;
  std::string folder;
  bool tesseract = true;
  std::string dump;
  std::size_t misses = 40;
  std::optional<cr::StyleSet> style;  // none: the preset variants
  std::string places;                 // a data folder whose place list draws the addresses
  std::string keep;                   // where the drawn cards stay; empty: a temporary folder
  cr::NameSet names = cr::NameSet::kDrawn;
};

// One card to read: the image file and its truth.
struct Card {
  std::string path;
  cr::CardTruth truth;
  // Of a varied card: the CJK face of its values, and "spread ink" when it
  // prints touching (empty for preset and folder cards).
  std::string print;
};

// Cards and exact cards of one print (face and ink) per card face.
struct PrintTally {
  int cards = 0;
  int engine_exact = 0;
  int tesseract_exact = 0;
};

// Times of one reader on one face, and its tallies.
struct Reader {
  std::vector<double> ms;
  Tally tally;
};

struct FaceResult {
  Reader engine;
  Reader tesseract;
  korvan::testing::Fingerprint cards;    // image and truth files
  korvan::testing::Fingerprint answers;  // the engine's code and slots
};

// Processor time, so that other work on a shared machine does not count:
// this thread's for the engine, the finished child processes' for
// Tesseract.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}
double ChildrenCpuMs() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  const auto ms = [](const timeval& v) { return v.tv_sec * 1000.0 + v.tv_usec / 1000.0; };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

double Percentile(std::vector<double> v, int p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t at = std::min(v.size() - 1, (v.size() * static_cast<std::size_t>(p) + 99) / 100 - (p > 0 ? 1 : 0));
  return v[at];
}

int Usage() {
  std::fprintf(stderr,
               "usage: mirrit_idcard_bench N [--face kind1|kind2-front|kind2-back|all] [--first-seed S]\n"
               "                             [--data DIR] [--folder DIR] [--no-tesseract] [--dump FILE]\n"
               "                             [--style preset|tuning|heldout|tuning-touching|heldout-touching|ming|\n"
               "                                      tuning-serif]\n"
               "                             [--misses N] [--places DATA] [--keep DIR]\n"
               "                             [--names drawn|long|look-alike-surnames]\n");
  return 2;
}

std::optional<Options> Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "--face" && has_value)
      o.face = argv[++i];
    else if (a == "--first-seed" && has_value)
      o.first_seed = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--data" && has_value)
      o.data = argv[++i];
    else if (a == "--folder" && has_value)
      o.folder = argv[++i];
    else if (a == "--dump" && has_value)
      o.dump = argv[++i];
    else if (a == "--misses" && has_value)
      o.misses = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--places" && has_value)
      o.places = argv[++i];
    else if (a == "--keep" && has_value)
      o.keep = argv[++i];
    else if (a == "--no-tesseract")
      o.tesseract = false;
    else if (a == "--names" && has_value) {
      if (!cr::NameSetFromName(argv[++i], &o.names)) return std::nullopt;
    }
    else if (a == "--style" && has_value) {
      const std::string style = argv[++i];
      if (style != "preset" && !(o.style = cr::StyleSetFromName(style))) return std::nullopt;
    }
    else if (!a.empty() && a[0] != '-' && o.count == 0)
      o.count = std::atoi(a.c_str());
    else
      return std::nullopt;
  }
  if (o.folder.empty() && o.count <= 0) return std::nullopt;
  if (o.face != "all" && o.face != "kind1" && o.face != "kind2-front" && o.face != "kind2-back") return std::nullopt;
  return o;
}

// Renders the cards into `dir`: per seed one card of each face chosen.
std::vector<Card> RenderCards(const Options& o, const fs::path& dir) {
  struct FaceChoice {
    const char* name;
    cr::Face face;
  } const faces[] = {
      {"kind1", cr::Face::kKind1Front}, {"kind2-front", cr::Face::kKind2Front}, {"kind2-back", cr::Face::kKind2Back}};
  auto drawer = cr::TextDrawer::Open();
  if (!drawer) {
    std::fprintf(stderr, "cannot open the fonts (fonts-wqy-zenhei, fonts-ocr-b)\n");
    return {};
  }
  const std::vector<cr::Variant>& variants = cr::AllVariants();
  std::optional<mirrit::idcard::PlaceList> places;
  if (!o.places.empty() && !(places = cr::ReadPlaceList(o.places))) {
    std::fprintf(stderr, "no valid place list at %s\n", o.places.c_str());
    return {};
  }
  std::vector<Card> cards;
  for (int k = 0; k < o.count; ++k) {
    const unsigned long long seed = o.first_seed + static_cast<unsigned long long>(k);
    for (const FaceChoice& f : faces) {
      if (o.face != "all" && o.face != f.name) continue;
      const cr::Variant v = variants[seed % variants.size()];
      const bool ida3 = f.face != cr::Face::kKind1Front && seed % 2 == 1;
      cr::RenderRequest request =
          o.style ? cr::StyledRequest(f.face, ida3, *o.style, seed) : cr::VariantRequest(f.face, ida3, v, seed);
      if (places) request.places = &*places;
      request.names = o.names;
      auto card = cr::RenderCard(*drawer, request);
      if (!card) {
        std::fprintf(stderr, "cannot draw a card: a font is missing (scripts/install-deps.sh installs them)\n");
        return {};
      }
      char name[96];
      std::snprintf(name, sizeof name, "%s_%llu_%s%s", f.name, seed, cr::RequestName(request).c_str(),
                    cr::RequestExtension(request));
      const std::string path = (dir / name).string();
      if (cr::SaveRenderedCard(*card, path, cr::RequestDepth(request)) != 0) continue;
      if (!o.keep.empty()) cr::WriteTruthFile(path + ".truth", card->truth);
      std::string print;
      if (o.style) {
        print = mirrit::fonts::CjkFaces()[static_cast<std::size_t>(request.print.hanzi_face)].name;
        if (request.print.ink_spread_64 > 0) print += ", spread ink";
      }
      cards.push_back({path, card->truth, print});
    }
  }
  return cards;
}

std::vector<Card> FolderCards(const std::string& folder) {
  std::vector<Card> cards;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    const std::string path = e.path().string();
    if (e.path().extension() == ".truth") continue;
    const auto truth = cr::ReadTruthFile(path + ".truth");
    if (truth) cards.push_back({path, *truth, ""});
  }
  std::sort(cards.begin(), cards.end(), [](const Card& a, const Card& b) { return a.path < b.path; });
  return cards;
}

std::array<std::string, 10> EngineSlots(const mirrit::idcard::IdCardSlots& slots) {
  std::array<std::string, 10> out;
  for (int s = 1; s <= 9; ++s)
    out[static_cast<std::size_t>(s)] =
        std::string(korvan::text::FieldText(slots.Slot(s), mirrit::idcard::IdCardSlots::SlotSize(s)));
  return out;
}

// FNV-1a digest of a file's bytes ("-" when it cannot be read).
std::string FileDigest(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return "-";
  std::uint64_t h = 14695981039346656037ull;
  unsigned char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
    for (std::size_t i = 0; i < n; ++i) h = (h ^ buffer[i]) * 1099511628211ull;
  std::fclose(f);
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out.empty() ? "-" : out;
}

// One dump line: the card read again with both image outputs, which the
// timed reading leaves out; the two readings' slots must agree too.
std::string DumpLine(const Card& card, int timed_code, const std::array<std::string, 10>& timed, const fs::path& work) {
  const std::string back = (work / "dump_back.bmp").string();
  const std::string box = (work / "dump_box.bmp").string();
  fs::remove(back);
  fs::remove(box);
  mirrit::idcard::IdCardSlots slots{};
  const int code = mirrit::idcard::RecogIdCardFile(card.path.c_str(), card.truth.kind, back.c_str(), box.c_str(), &slots);
  const std::array<std::string, 10> again = EngineSlots(slots);
  std::string line = fs::path(card.path).filename().string() + " in=" + FileDigest(card.path) +
                     " code=" + std::to_string(timed_code);
  if (code != timed_code || again != timed) line += " UNSTABLE";
  for (std::size_t s = 0; s < timed.size(); ++s) line += " " + std::to_string(s) + "=" + Hex(timed[s]);
  line += " back=" + FileDigest(back) + " box=" + FileDigest(box);
  return line;
}

void PrintFace(const std::string& face, const FaceResult& r, bool with_tesseract) {
  const Tally& e = r.engine.tally;
  std::printf("\n== %s: %d cards\n", face.c_str(), e.cards);
  std::printf("%-22s %12s", "", "engine");
  if (with_tesseract) std::printf(" %12s", "tesseract");
  std::printf("\n");
  const auto row = [&](const char* what, double a, double b) {
    std::printf("%-22s %12.2f", what, a);
    if (with_tesseract) std::printf(" %12.2f", b);
    std::printf("\n");
  };
  row("cpu ms per card, median", Percentile(r.engine.ms, 50), Percentile(r.tesseract.ms, 50));
  row("cpu ms per card, p95", Percentile(r.engine.ms, 95), Percentile(r.tesseract.ms, 95));
  row("cpu ms per card, max", Percentile(r.engine.ms, 100), Percentile(r.tesseract.ms, 100));
  for (const auto& [slot, total] : e.field_total) {
    const std::string what = std::string("% exact, ") + mirrit::idcardbench::SlotName(slot);
    row(what.c_str(), e.FieldRate(slot), r.tesseract.tally.FieldRate(slot));
  }
  row("% cards all exact", e.CardRate(), r.tesseract.tally.CardRate());
  const korvan::testing::WilsonInterval all = korvan::testing::Wilson95(e.cards_exact, e.cards);
  std::printf("engine cards all exact: %d of %d, 95 %% interval [%.2f, %.2f] %%\n", e.cards_exact, e.cards,
              100.0 * all.lower, 100.0 * all.upper);
  r.cards.Print(face + " cards");
  r.answers.Print(face + " engine answers");
  for (const std::string& miss : e.misses) std::printf("  engine miss: %s\n", miss.c_str());
  if (with_tesseract)
    for (std::size_t i = 0; i < r.tesseract.tally.misses.size() && i < 4; ++i)
      std::printf("  tesseract miss: %s\n", r.tesseract.tally.misses[i].c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = Parse(argc, argv);
  if (!options) return Usage();
  const Options& o = *options;

  char work_template[] = "/tmp/mirrit-bench.XXXXXX";
  if (mkdtemp(work_template) == nullptr) return 1;
  const fs::path work = work_template;
  std::string data = o.data;
  if (data.empty()) {
    data = (work / "data").string();
    std::fprintf(stderr, "generating the model into %s ...\n", data.c_str());
    mirrit::modelgen::GeneratorOptions g;
    g.output_folder = data;
    std::string error;
    if (!mirrit::modelgen::GenerateModel(g, &error)) {
      std::fprintf(stderr, "model generation failed: %s\n", error.c_str());
      fs::remove_all(work);
      return 1;
    }
  }
  if (mirrit::idcard::InitIdCardEngine(data.c_str()) != 0) {
    std::fprintf(stderr, "the engine cannot be initialised from %s\n", data.c_str());
    fs::remove_all(work);
    return 1;
  }
  korvan::testing::PrintFolderFingerprints("model", data);
  std::error_code kept;
  if (!o.keep.empty()) fs::create_directories(o.keep, kept);
  const std::vector<Card> cards =
      !o.folder.empty() ? FolderCards(o.folder) : RenderCards(o, o.keep.empty() ? work : fs::path(o.keep));
  const bool with_tesseract = o.tesseract && mirrit::idcardbench::TesseractAvailable();
  if (!with_tesseract)
    std::printf("(no tesseract comparison: switched off, or tesseract with chi_sim not installed)\n");

  std::FILE* dump = nullptr;
  if (!o.dump.empty() && (dump = std::fopen(o.dump.c_str(), "w")) == nullptr) {
    std::fprintf(stderr, "cannot write %s\n", o.dump.c_str());
    fs::remove_all(work);
    return 1;
  }
  std::map<std::string, FaceResult> results;
  std::map<std::string, std::map<std::string, PrintTally>> prints;  // face -> print -> tally
  for (const Card& card : cards) {
    const std::string face = mirrit::idcardbench::FaceName(card.truth);
    FaceResult& r = results[face];
    r.engine.tally.max_misses = o.misses;
    mirrit::idcard::IdCardSlots slots{};
    const double start = ThreadCpuMs();
    const int code = mirrit::idcard::RecogIdCardFile(card.path.c_str(), card.truth.kind, nullptr, nullptr, &slots);
    r.engine.ms.push_back(ThreadCpuMs() - start);
    const std::string file = fs::path(card.path).filename().string();
    const std::array<std::string, 10> got = EngineSlots(slots);
    const int exact_before = r.engine.tally.cards_exact;
    r.engine.tally.Add(card.truth, got, file);
    if (!card.print.empty()) {
      PrintTally& p = prints[face][card.print];
      ++p.cards;
      p.engine_exact += r.engine.tally.cards_exact - exact_before;
    }
    r.cards.AddFile(card.path);
    r.cards.AddFile(card.path + ".truth");
    r.answers.Add(std::to_string(code));
    for (const std::string& slot : got) r.answers.Add(slot);
    if (dump != nullptr) std::fprintf(dump, "%s\n", DumpLine(card, code, got, work).c_str());
  }
  // Tesseract reads the cards in a pass of its own: run between the
  // engine's cards it leaves the caches cold, and the engine's times then
  // measure the other program (held-out strips 23 ms interleaved, 13 ms
  // alone, on one pinned core).
  if (with_tesseract)
    for (const Card& card : cards) {
      const std::string face = mirrit::idcardbench::FaceName(card.truth);
      const double t0 = ChildrenCpuMs();
      const std::string text = mirrit::idcardbench::RunTesseract(card.path);
      FaceResult& r = results[face];
      r.tesseract.ms.push_back(ChildrenCpuMs() - t0);
      const int exact_before = r.tesseract.tally.cards_exact;
      r.tesseract.tally.Add(card.truth, mirrit::idcardbench::FieldsFromText(text, face),
                            fs::path(card.path).filename().string());
      if (!card.print.empty()) prints[face][card.print].tesseract_exact += r.tesseract.tally.cards_exact - exact_before;
    }
  if (dump != nullptr) std::fclose(dump);
  for (const auto& [face, r] : results) PrintFace(face, r, with_tesseract);
  // Varied cards by their print: the faces and ink of a style set apart.
  for (const auto& [face, by_print] : prints) {
    std::printf("\n== %s by print: cards, engine all exact (95 %% interval)%s\n", face.c_str(),
                with_tesseract ? ", tesseract all exact" : "");
    for (const auto& [print, t] : by_print) {
      const korvan::testing::WilsonInterval w = korvan::testing::Wilson95(t.engine_exact, t.cards);
      std::printf("  %-28s %4d  %4d (%.1f %%, %.1f-%.1f)", print.c_str(), t.cards, t.engine_exact,
                  100.0 * t.engine_exact / t.cards, 100.0 * w.lower, 100.0 * w.upper);
      if (with_tesseract) std::printf("  %4d (%.1f %%)", t.tesseract_exact, 100.0 * t.tesseract_exact / t.cards);
      std::printf("\n");
    }
  }
  fs::remove_all(work);
  return 0;
}
