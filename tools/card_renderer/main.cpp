// mirrit_card_renderer OUT_DIR [--seeds N] [--first-seed S]
//                              [--face kind1|kind2-front|kind2-back|all]
//                              [--variant NAME|all] [--lines]
//                              [--style SET|preset:NAME] [--places DATA]
//                              [--names drawn|long|look-alike-surnames]
// Renders synthetic ID-card scans with their truth files into OUT_DIR.
// --style SET (tuning, heldout, tuning-touching, heldout-touching, ming,
// tuning-serif)
// draws each card's own variation of that set from its seed
// (card_style.h) instead of the preset variants; preset:NAME is --variant
// NAME. Exits 1 when a preset card breaks a layout constraint the engine
// relies on (a varied card's are only printed: finding them is its use).
// --places DATA draws the addresses and authorities from the country's
// place list of a recognition data folder (or its places.dat).
// --names draws the names from a set of their own (card_content.h).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/card_renderer/card_renderer.h"
#include "tools/card_renderer/card_style.h"
#include "tools/card_renderer/listed_addresses.h"

namespace cr = mirrit::cardrender;

namespace {

struct FaceChoice {
  const char* name;
  cr::Face face;
  bool ida3;
};

constexpr FaceChoice kFaces[] = {
    {"kind1_front_FS533", cr::Face::kKind1Front, false}, {"kind2_front_FS533", cr::Face::kKind2Front, false},
    {"kind2_front_IDA3", cr::Face::kKind2Front, true},   {"kind2_back_FS533", cr::Face::kKind2Back, false},
    {"kind2_back_IDA3", cr::Face::kKind2Back, true},
};

bool FaceWanted(const std::string& want, cr::Face face) {
  return want == "all" || (want == "kind1" && face == cr::Face::kKind1Front) ||
         (want == "kind2-front" && face == cr::Face::kKind2Front) ||
         (want == "kind2-back" && face == cr::Face::kKind2Back);
}

int Usage() {
  std::fprintf(stderr,
               "usage: mirrit_card_renderer OUT_DIR [--seeds N] [--first-seed S]\n"
               "         [--face kind1|kind2-front|kind2-back|all] [--variant NAME|all] [--lines]\n"
               "         [--style tuning|heldout|tuning-touching|heldout-touching|ming|tuning-serif|preset:NAME]"
               " [--places DATA]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string out_dir = argv[1];
  int seeds = 1;
  unsigned long long first = 1;
  std::string face = "all", variant = "all";
  bool lines = false;
  std::optional<cr::StyleSet> styled;
  std::optional<mirrit::idcard::PlaceList> places;
  cr::NameSet names = cr::NameSet::kDrawn;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--seeds" && i + 1 < argc)
      seeds = std::atoi(argv[++i]);
    else if (a == "--first-seed" && i + 1 < argc)
      first = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--face" && i + 1 < argc)
      face = argv[++i];
    else if (a == "--variant" && i + 1 < argc)
      variant = argv[++i];
    else if (a == "--lines")
      lines = true;
    else if (a == "--style" && i + 1 < argc) {
      const std::string style = argv[++i];
      if (style.rfind("preset:", 0) == 0)
        variant = style.substr(7);
      else if (!(styled = cr::StyleSetFromName(style)))
        return Usage();
    }
    else if (a == "--names" && i + 1 < argc) {
      if (!cr::NameSetFromName(argv[++i], &names)) return Usage();
    }
    else if (a == "--places" && i + 1 < argc) {
      if (!(places = cr::ReadPlaceList(argv[++i]))) {
        std::fprintf(stderr, "no valid place list at %s\n", argv[i]);
        return 2;
      }
    }
    else
      return Usage();
  }
  if (variant != "all" && !cr::VariantFromName(variant)) {
    std::fprintf(stderr, "unknown variant %s\n", variant.c_str());
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(out_dir, ec);
  auto drawer = cr::TextDrawer::Open();
  if (!drawer) {
    std::fprintf(stderr, "cannot open the fonts (fonts-wqy-zenhei, fonts-ocr-b)\n");
    return 1;
  }
  int failures = 0, written = 0;
  for (int k = 0; k < seeds; ++k) {
    const unsigned long long seed = first + static_cast<unsigned long long>(k);
    for (const FaceChoice& f : kFaces) {
      if (!FaceWanted(face, f.face)) continue;
      std::vector<cr::RenderRequest> requests;
      if (styled) {
        requests.push_back(cr::StyledRequest(f.face, f.ida3, *styled, seed));
      } else {
        for (cr::Variant v : cr::AllVariants())
          if (variant == "all" || variant == cr::VariantName(v)) requests.push_back(cr::VariantRequest(f.face, f.ida3, v, seed));
      }
      for (cr::RenderRequest& request : requests) {
        if (places) request.places = &*places;
        request.names = names;
        const auto card = cr::RenderCard(*drawer, request);
        if (!card) {
          std::fprintf(stderr, "cannot open a font of the card (scripts/install-deps.sh installs them)\n");
          return 1;
        }
        char name[160];
        std::snprintf(name, sizeof name, "%s_%s_%04llu%s", f.name, cr::RequestName(request).c_str(), seed,
                      cr::RequestExtension(request));
        const std::string path = out_dir + "/" + name;
        for (const std::string& why : card->violations) {
          std::fprintf(stderr, "%s: %s\n", name, why.c_str());
          if (!styled) ++failures;
        }
        if (cr::SaveRenderedCard(*card, path, cr::RequestDepth(request)) != 0) {
          std::fprintf(stderr, "%s: cannot write\n", path.c_str());
          return 1;
        }
        ++written;
      }
      if (lines && !f.ida3) {
        for (const char* field : {"name", "sex_nation", "birth", "address", "validity", "number", "authority"}) {
          const auto line = cr::RenderTextLine(*drawer, f.face, field, seed);
          if (!line) continue;
          char name[160];
          std::snprintf(name, sizeof name, "%s_line_%s_%04llu.bmp", f.name, field, seed);
          if (cr::SaveRenderedCard(*line, out_dir + "/" + name, 8) != 0) return 1;
          ++written;
        }
      }
    }
  }
  std::printf("%d images written to %s\n", written, out_dir.c_str());
  return failures == 0 ? 0 : 1;
}
