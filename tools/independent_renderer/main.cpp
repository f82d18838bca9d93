// mirrit_independent_renderer OUT [--kind K|all] [--count N] [--seed S] [--places DATA]
//                              [--value-face NAME] [--varied-print]
// Draws N documents of each kind chosen (kind1, kind2-front, kind2-back,
// td3, chinese-page, strip) into OUT/<kind>/, seeds S to S + N - 1, each
// image with a ".truth" file beside it that the benchmarks read with
// --folder. --places DATA draws the addresses and issuing offices from the
// country's place list of a recognition data folder (or its places.dat).
// --value-face NAME prints every document's values in that installed face
// (noto-serif-cjk, arphic-uming, ...) instead of the one its seed picks.
// --varied-print strays the print of each card and page further from a
// clean one (ink spread so neighbours touch, weight, condensed or wide
// glyphs, character, column and line spacing, a page's values against its
// labels) and darkens some scans, from a random stream of its own: without
// it every seed draws the document it always drew.
// Its drawing shares nothing with the project's other renderers: layouts
// come from real documents, faces and print from the installed Debian
// fonts, so the engines meet documents they were not tuned on.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/independent_renderer/document_writer.h"
#include "tools/independent_renderer/listed_places.h"
#include "tools/independent_renderer/memory_reuse.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: mirrit_independent_renderer OUT [--kind kind1|kind2-front|kind2-back|td3|chinese-page|strip|all]"
               " [--count N] [--seed S] [--places DATA] [--value-face NAME] [--varied-print]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, kind = "all", places, value_face;
  long count = 10;
  bool varied = false;
  unsigned long long seed = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--kind" && i + 1 < argc)
      kind = argv[++i];
    else if (a == "--count" && i + 1 < argc)
      count = std::strtol(argv[++i], nullptr, 10);
    else if (a == "--places" && i + 1 < argc)
      places = argv[++i];
    else if (a == "--value-face" && i + 1 < argc)
      value_face = argv[++i];
    else if (a == "--varied-print")
      varied = true;
    else if (a == "--seed" && i + 1 < argc)
      seed = std::strtoull(argv[++i], nullptr, 10);
    else if (!a.empty() && a[0] != '-' && out.empty())
      out = a;
    else
      return Usage();
  }
  if (out.empty() || count < 1 || count > 1000000 || (kind != "all" && !mirrit::indep::IsKindName(kind)))
    return Usage();
  if (!places.empty() && !mirrit::indep::UseListedPlaces(places)) {
    std::fprintf(stderr, "no valid place list at %s\n", places.c_str());
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  mirrit::indep::KeepFreedSheetsForReuse();
  auto fonts = mirrit::indep::FontCatalogue::Open();
  if (!fonts) {
    std::fprintf(stderr, "no CJK face or no OCR-B installed (fonts-wqy-zenhei, fonts-ocr-b)\n");
    return 1;
  }
  if (!fonts->ForceValueFace(value_face)) {
    std::fprintf(stderr, "no installed face named %s\n", value_face.c_str());
    return 1;
  }
  int failed = 0, written = 0;
  for (const std::string& k : mirrit::indep::KindNames()) {
    if (kind != "all" && kind != k) continue;
    for (long n = 0; n < count; ++n) {
      const std::string path = mirrit::indep::WriteDocument(*fonts, k, seed + static_cast<unsigned long long>(n), out, varied);
      if (path.empty())
        ++failed;
      else
        ++written;
    }
  }
  std::printf("%d documents written to %s", written, out.c_str());
  if (failed) std::printf(", %d could not be written", failed);
  std::printf("\n");
  return failed ? 1 : 0;
}
