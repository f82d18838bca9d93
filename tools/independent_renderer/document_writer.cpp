/*
 * Turns a kind and a seed into an image and its truth file. WriteDocument settles the print
 * variety, draws the page, scans it and saves the image before it writes the truth. Variety,
 * drawing and scan each start a generator of their own from the seed, so extra draws in one do not
 * shift the others.
 */
#include "tools/independent_renderer/document_writer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/independent_renderer/id_cards.h"
#include "tools/independent_renderer/passport_pages.h"
#include "tools/independent_renderer/scan_effects.h"

namespace mirrit::indep {

const std::vector<std::string>& KindNames() {
  static const std::vector<std::string> kNames = {"kind1", "kind2-front", "kind2-back", "td3", "chinese-page", "strip"};
  return kNames;
}

bool IsKindName(const std::string& name) {
  for (const std::string& k : KindNames())
    if (k == name) return true;
  return false;
}

namespace {

std::uint64_t KindStream(const std::string& kind) {
  std::uint64_t stream = 0;
  // A base-131 hash that wraps at 64 bits: "td3" gives (116 * 131 + 100) * 131 + 51 = 2003827. The
  // unsigned cast keeps it the same where char is signed. Changing it redraws every document.
  for (char c : kind) stream = stream * 131 + static_cast<unsigned char>(c);
  return stream;
}

}  // namespace

PrintVariety DocumentVariety(const std::string& kind, std::uint64_t seed, bool varied) {
  if (!varied) return NoVariety();
  RandomSource random((seed ^ (KindStream(kind) << 20)) * 6364136223846793005ull + 1442695040888963407ull);
  return RandomVariety(random);
}

DrawnDocument DrawDocument(FontCatalogue& fonts, const std::string& kind, std::uint64_t seed,
                           const PrintVariety& variety) {
  // Each kind draws from its own stream, so a seed's kind-2 back does not
  // move when the kind-1 drawing changes.
  RandomSource random(seed ^ (KindStream(kind) << 20));
  if (kind == "kind1") return DrawKind1Front(fonts, random, variety);
  if (kind == "kind2-front") return DrawKind2Front(fonts, random, variety);
  if (kind == "kind2-back") return DrawKind2Back(fonts, random, variety);
  if (kind == "td3") return DrawForeignPage(fonts, random, variety);
  if (kind == "chinese-page") return DrawChinesePage(fonts, random, variety);
  // Takes "strip" and also any name not matched above, so callers should check with IsKindName
  // first. The variety is not used here.
  return DrawCodeStrip(fonts, random);
}

std::string WriteDocument(FontCatalogue& fonts, const std::string& kind, std::uint64_t seed, const std::string& folder,
                          bool varied) {
  const PrintVariety variety = DocumentVariety(kind, seed, varied);
  DrawnDocument doc = DrawDocument(fonts, kind, seed, variety);
  RandomSource random(seed * 7919 + 17);
  ScanSettings scan = RandomScan(random, doc.max_skew);
  // Overrides come after RandomScan, so a dark scan keeps the skew and other settings its seed
  // drew.
  if (variety.dark_scan) {
    scan.black = variety.dark_black;
    scan.white = variety.dark_white;
    scan.gamma = variety.dark_gamma;
  }
  const ScannedImage image = Scan(doc.window, scan, random);
  char name[64];
  std::snprintf(name, sizeof name, "%s_%06llu%s", kind.c_str(), static_cast<unsigned long long>(seed),
                scan.extension.c_str());
  const std::string path = folder + "/" + kind + "/" + name;
  // A failure here does not throw; the result hangs on whether SaveScan can write the image.
  std::error_code ec;
  std::filesystem::create_directories(folder + "/" + kind, ec);
  if (SaveScan(image, path) != 0) return {};
  std::ofstream out(path + ".truth", std::ios::binary | std::ios::trunc);
  out << "file=" << name << "\n";
  for (const auto& [key, value] : doc.truth) out << key << "=" << value << "\n";
  if (variety.on) out << "variety=" << variety.Describe() << "\n";
  out << "seed=" << seed << "\n"
      << "skew_degrees=" << scan.skew_degrees << "\n"
      << "upside_down=" << (scan.upside_down ? 1 : 0) << "\n"
      << "scan=" << scan.Describe() << "\n";
  // Closing first flushes the buffer, so a failed write shows in the stream's state. The image
  // then stays on disk although the answer is empty.
  out.close();
  return out ? path : std::string();
}

}  // namespace mirrit::indep
