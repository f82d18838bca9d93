#include "tools/travel_renderer/scanned_card.h"

#include <fstream>

#include "recognition/image/image_file_io.h"

namespace mirrit::travelrender {
namespace {

std::size_t Stride(int width) { return static_cast<std::size_t>((width + 3) / 4 * 4); }

// An image of the upright one's height x width, each pixel taken from the
// upright image (stored rows) at `source(column, row)`.
template <typename Source>
cardrender::EngineImage Turned(const cardrender::EngineImage& upright, Source source) {
  cardrender::EngineImage scan;
  scan.width = upright.height;
  scan.height = upright.width;
  scan.depth = 8;
  const std::size_t from = Stride(upright.width), to = Stride(scan.width);
  scan.pixels.assign(to * scan.height, 255);
  for (int y = 0; y < scan.height; ++y)
    for (int x = 0; x < scan.width; ++x) {
      const auto [ux, uy] = source(x, y, scan);
      scan.pixels[static_cast<std::size_t>(y) * to + x] = upright.pixels[static_cast<std::size_t>(uy) * from + ux];
    }
  return scan;
}

struct Point {
  int x, y;
};

}  // namespace

cardrender::EngineImage TurnedRight(const cardrender::EngineImage& upright) {
  // Stored rows: the left quarter turn takes scan (x, y) to (y, width - 1 - x).
  return Turned(upright, [](int x, int y, const cardrender::EngineImage& scan) {
    return Point{y, scan.width - 1 - x};
  });
}

cardrender::EngineImage TurnedLeft(const cardrender::EngineImage& upright) {
  // Stored rows: the right quarter turn takes scan (x, y) to (height - 1 - y, x).
  return Turned(upright, [](int x, int y, const cardrender::EngineImage& scan) {
    return Point{scan.height - 1 - y, x};
  });
}

int SaveScannedCard(const ScannedCard& card, const std::string& kind, const std::string& path) {
  const int rc =
      SaveImageFile(path.c_str(), card.image.pixels.data(), card.image.width, card.image.height, card.image.depth);
  if (rc != 0) return rc;
  std::ofstream out(path + ".truth", std::ios::trunc);
  out << "kind=" << kind << "\nseed=" << card.seed << "\nboxes=upright card, picture rows (left,top,right,bottom)\n";
  for (const PermitFrontField& f : card.fields)
    out << "slot" << f.slot << "=" << f.expected << "\nprinted" << f.slot << "=" << f.text << "\nbox" << f.slot << "="
        << f.box.left << "," << f.box.top << "," << f.box.right << "," << f.box.bottom << "\n";
  return out.good() ? 0 : -1;
}

}  // namespace mirrit::travelrender
