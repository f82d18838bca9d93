// mirrit_travel_renderer OUT [--seeds N] [--first-seed S]
//                        [--kind td3|strip|td1|permit|chinese_page|card6|card7|card8|card9|all]
//                        [--variant NAME|all] [--specimens] [--styles tuning|held-out|real-tuning|real-held-out]
//                        [--page-traits] [--keystone] [--photographed] [--low-light] [--thin-bars]
// Renders travel-document scans into OUT (created when missing), each with
// a .truth file beside it; --specimens adds the ICAO Doc 9303 specimens in
// every chosen variant. Chinese passport data pages (--kind chinese_page)
// take the variants straight, skew and upside_down; the cards of kinds 6
// to 9 (--kind card6 ... card9) are drawn at the usual size and weight.
// --styles draws the code-line kinds with varied content and a random scan
// style each (scan_style.h) from the tuning or the held-out set instead of
// the variants, which stay as presets; with --kind chinese_page it draws
// Chinese data pages in varied print and scan styles (styled_chinese_page.h).
// --page-traits draws a trait of whole pages (page_traits.h) over the style
// of each data page and TD1 card; --keystone takes every document as a
// camera at an angle does (page_traits.h, Keystoned), the held-out sets'
// documents at the held-out keystones; --photographed as a camera close at
// an angle with a glare off the document does (page_traits.h,
// RandomPhotoTraits), the held-out sets' at the held-out ranges; --low-light
// as a camera in low light does, dim, out of focus and foreshortened
// (low_light.h), the held-out sets' at the held-out ranges; --thin-bars
// prints the code lines with horizontal strokes thinner than their stems
// (scan_style.h, WithThinBars), the held-out sets' at the held-out range.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/travel_renderer/chinese_passport_page.h"
#include "tools/travel_renderer/eight_region_card.h"
#include "tools/travel_renderer/low_light.h"
#include "tools/travel_renderer/scan_style.h"
#include "tools/travel_renderer/seven_region_card.h"
#include "tools/travel_renderer/six_region_card.h"
#include "tools/travel_renderer/styled_chinese_page.h"
#include "tools/travel_renderer/ten_region_card.h"
#include "tools/travel_renderer/travel_renderer.h"

using namespace mirrit::travelrender;

namespace {

// Makes the output folder and opens the fonts; null (said on stderr) when
// the fonts cannot be opened.
std::unique_ptr<mirrit::cardrender::TextDrawer> OpenDrawerFor(const std::string& out) {
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  auto drawer = mirrit::cardrender::TextDrawer::Open();
  if (!drawer) std::fprintf(stderr, "the fonts cannot be opened\n");
  return drawer;
}

int RenderChinesePages(const std::string& out, int seeds, std::uint64_t first, const std::string& variant) {
  if (out.empty() || (variant != "straight" && variant != "skew" && variant != "upside_down")) {
    std::fprintf(stderr, "chinese_page takes the variants straight, skew and upside_down\n");
    return 2;
  }
  auto drawer = OpenDrawerFor(out);
  if (!drawer) return 1;
  for (int s = 0; s < seeds; ++s) {
    const std::uint64_t seed = first + s;
    PassportPageOptions options;
    if (variant == "skew") options.skew_degrees = (seed % 2 ? 1 : -1) * (0.5 + static_cast<double>(seed % 7) * 0.5);
    options.upside_down = variant == "upside_down";
    const auto page = RenderChinesePassportPage(*drawer, seed, options);
    const std::string name = out + "/chinese_page_" + std::to_string(seed) + "_" + variant + ".bmp";
    if (SaveChinesePassportPage(page, name) != 0) {
      std::fprintf(stderr, "cannot write %s\n", name.c_str());
      return 1;
    }
  }
  std::printf("%d pages written to %s\n", seeds, out.c_str());
  return 0;
}

int RenderStyledChinesePages(const std::string& out, int seeds, std::uint64_t first, StyleSet set) {
  auto drawer = OpenDrawerFor(out);
  if (!drawer) return 1;
  for (int s = 0; s < seeds; ++s) {
    const std::uint64_t seed = first + s;
    const ChinesePageStyle style = RandomChinesePageStyle(set, seed);
    const std::string name = out + "/chinese_page_" + std::to_string(seed) + "_" + StyleSetName(set);
    if (SaveStyledChinesePage(RenderStyledChinesePage(*drawer, seed, style), style, name) != 0) {
      std::fprintf(stderr, "cannot write %s\n", name.c_str());
      return 1;
    }
  }
  std::printf("%d pages written to %s\n", seeds, out.c_str());
  return 0;
}

// The cards of the kinds without an export, as `kind` names them.
int RenderCards(const std::string& out, int seeds, std::uint64_t first, const std::string& kind) {
  if (out.empty()) return 2;
  auto drawer = OpenDrawerFor(out);
  if (!drawer) return 1;
  for (int s = 0; s < seeds; ++s) {
    const std::uint64_t seed = first + s;
    const std::string name = out + "/" + kind + "_" + std::to_string(seed) + ".bmp";
    int rc = 0;
    if (kind == "card6")
      rc = SaveTenRegionCard(RenderTenRegionCard(*drawer, seed), name);
    else if (kind == "card7")
      rc = SaveScannedCard(RenderEightRegionCard(*drawer, seed), "eight_region_card", name);
    else if (kind == "card8")
      rc = SaveSixRegionCard(RenderSixRegionCard(*drawer, seed), name);
    else
      rc = SaveScannedCard(RenderSevenRegionCard(*drawer, seed), "seven_region_card", name);
    if (rc != 0) {
      std::fprintf(stderr, "cannot write %s\n", name.c_str());
      return 1;
    }
  }
  std::printf("%d cards written to %s\n", seeds, out.c_str());
  return 0;
}

int RenderStyled(const std::string& out, int seeds, std::uint64_t first, const std::vector<DocKind>& kinds,
                 StyleSet set, bool page_traits, bool keystone, bool photographed, bool low_light,
                 bool thin_bars) {
  auto drawer = OpenDrawerFor(out);
  if (!drawer) return 1;
  const int year = TodayYear();
  int written = 0;
  for (int s = 0; s < seeds; ++s)
    for (DocKind k : kinds) {
      const std::uint64_t seed = first + s;
      const TravelDocument doc = RandomVariedDocument(k, seed, year);
      ScanStyle style = RandomScanStyle(k, set, seed);
      if (page_traits) style = WithPageTrait(style, k, set, seed);
      if (thin_bars) style = WithThinBars(style, set, seed);
      const bool held_out = set == StyleSet::kHeldOut || set == StyleSet::kRealHeldOut;
      if (keystone) style.keystone = RandomKeystone(held_out, seed);
      if (photographed) {
        const PhotoTraits traits = RandomPhotoTraits(held_out, seed);
        style.keystone = traits.keystone;
        style.glare = traits.glare;
        style.glare_reach = traits.glare_reach;
      }
      if (low_light) {
        const LowLightTraits traits = RandomLowLightTraits(held_out, seed);
        style.light = traits.light;
        style.camera_blur = traits.blur;
        style.height_share = traits.height_share;
      }
      const auto rendered = RenderStyledDocument(*drawer, doc, style, seed);
      const std::string name = out + "/" + DocKindName(k) + "_" + std::to_string(seed) + "_" + StyleSetName(set);
      if (SaveStyledDocument(rendered, style, name) != 0) {
        std::fprintf(stderr, "cannot write %s\n", name.c_str());
        return 1;
      }
      ++written;
    }
  std::printf("%d documents written to %s\n", written, out.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  int seeds = 1;
  std::uint64_t first = 1;
  std::string kind = "all", variant = "straight";
  bool specimens = false;
  std::string styles;
  bool page_traits = false;
  bool keystone = false;
  bool photographed = false;
  bool low_light = false;
  bool thin_bars = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "--seeds" && has_value)
      seeds = std::max(0, std::atoi(argv[++i]));
    else if (a == "--first-seed" && has_value)
      first = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "--kind" && has_value)
      kind = argv[++i];
    else if (a == "--variant" && has_value)
      variant = argv[++i];
    else if (a == "--specimens")
      specimens = true;
    else if (a == "--styles" && has_value)
      styles = argv[++i];
    else if (a == "--page-traits")
      page_traits = true;
    else if (a == "--keystone")
      keystone = true;
    else if (a == "--photographed")
      photographed = true;
    else if (a == "--low-light")
      low_light = true;
    else if (a == "--thin-bars")
      thin_bars = true;
    else if (out.empty() && a.rfind("--", 0) != 0)
      out = a;
    else
      out.clear(), argc = 0;
  }
  if (kind == "chinese_page" && !styles.empty()) {
    const auto set = StyleSetFromName(styles);
    if (out.empty() || !set) {
      std::fprintf(stderr, "usage: %s OUT --kind chinese_page --styles tuning|held-out [--seeds N] [--first-seed S]\n",
                   argv[0]);
      return 2;
    }
    return RenderStyledChinesePages(out, seeds, first, *set);
  }
  if (kind == "chinese_page") return RenderChinesePages(out, seeds, first, variant);
  if (kind == "card6" || kind == "card7" || kind == "card8" || kind == "card9")
    return RenderCards(out, seeds, first, kind);
  std::vector<DocKind> kinds;
  if (kind == "all")
    kinds = {DocKind::kTd3Page, DocKind::kTd3Strip, DocKind::kTd1Card, DocKind::kPermitCode};
  else if (auto k = DocKindFromName(kind))
    kinds = {*k};
  if (!styles.empty()) {
    const auto set = StyleSetFromName(styles);
    if (out.empty() || kinds.empty() || !set) {
      std::fprintf(stderr,
                   "usage: %s OUT --styles tuning|held-out|real-tuning|real-held-out [--seeds N] [--first-seed S] "
                   "[--kind td3|strip|td1|permit|all] [--page-traits] [--keystone] [--photographed] [--low-light] [--thin-bars]\n",
                   argv[0]);
      return 2;
    }
    return RenderStyled(out, seeds, first, kinds, *set, page_traits, keystone, photographed, low_light, thin_bars);
  }
  std::vector<Variant> variants;
  if (variant == "all")
    variants = AllVariants();
  else if (auto v = VariantFromName(variant))
    variants = {*v};
  if (out.empty() || kinds.empty() || variants.empty()) {
    std::fprintf(stderr,
                 "usage: %s OUT [--seeds N] [--first-seed S] [--kind "
                 "td3|strip|td1|permit|chinese_page|card6|card7|card8|card9|all] "
                 "[--variant NAME|all] [--specimens] [--styles tuning|held-out|real-tuning|real-held-out]\n",
                 argv[0]);
    return 2;
  }
  auto drawer = OpenDrawerFor(out);
  if (!drawer) return 1;
  std::vector<TravelDocument> docs;
  for (int s = 0; s < seeds; ++s)
    for (DocKind k : kinds) docs.push_back(RandomDocument(k, first + s));
  if (specimens)
    for (const TravelDocument& d : IcaoSpecimens()) docs.push_back(d);
  int written = 0;
  for (std::size_t i = 0; i < docs.size(); ++i)
    for (Variant v : variants) {
      const std::uint64_t seed = first + i;
      const auto doc = RenderDocument(*drawer, docs[i], v, seed);
      const std::string name = std::string(docs[i].specimen ? "icao_" : "") + DocKindName(docs[i].kind) + "_" +
                               std::to_string(seed) + "_" + VariantName(v) + "." + VariantExtension(v);
      if (SaveRenderedDocument(doc, out + "/" + name) != 0) {
        std::fprintf(stderr, "cannot write %s/%s\n", out.c_str(), name.c_str());
        return 1;
      }
      ++written;
    }
  std::printf("%d documents written to %s\n", written, out.c_str());
  return 0;
}
