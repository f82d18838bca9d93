// mirrit_travel_benchmark DATA_FOLDER [--documents N]
// Renders N code strips (TD3) and N permit code sides at unseen OCR-B sizes,
// weights and scan variants, reads their code regions on one thread with
// the data folder's model (line boxes from the truth: the code-line locator
// is not part of the measured time) and prints the time per document and
// the share of documents whose every code-line character is exact, with the
// first misread lines.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "recognition/travel/document/code_region_lines.h"
#include "recognition/travel/model/data_file_loaders.h"
#include "tools/travel_renderer/travel_renderer.h"

using namespace mirrit;
using namespace mirrit::travelrender;

namespace {

struct Figures {
  int documents = 0;
  int exact = 0;
  double seconds = 0;
};

Figures Run(cardrender::TextDrawer& drawer, DocKind kind, int count) {
  const Variant variants[] = {Variant::kStraight, Variant::kNoise,     Variant::kBlur,
                              Variant::kContrast, Variant::kSmallFont, Variant::kBoldFont};
  Figures f;
  for (int i = 0; i < count; ++i) {
    const TravelDocument doc = RandomDocument(kind, 10000 + i);
    const auto scan = RenderDocument(drawer, doc, variants[i % 6], 20000 + i);
    const int h = scan.image.height;
    const int n = static_cast<int>(doc.lines.size());
    std::vector<travel::CodeLineBox> boxes;
    for (int l = n - 1; l >= 0; --l) {
      const auto& b = scan.truth.line_boxes[l];
      boxes.push_back({b.left - 10, b.right + 10, h - 1 - (b.bottom + 6), h - 1 - (b.top - 6)});
    }
    travel::TravelDocSlots slots{};
    const auto start = std::chrono::steady_clock::now();
    travel::ReadCodeRegionLines(scan.image.pixels.data(), scan.image.width, h, &slots, boxes.data(), n);
    f.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bool all = true;
    for (int l = 0; l < n; ++l) {
      const char* got = slots.slot[(n == 2 ? 14 : 13) + l].text;
      if (doc.lines[l] == got) continue;
      all = false;
      if (f.documents - f.exact < 5)
        std::printf("  %s > %s (%s)\n", doc.lines[l].c_str(), got, VariantName(scan.truth.variant));
    }
    ++f.documents;
    f.exact += all;
  }
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  int count = 500;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--documents") == 0 && i + 1 < argc)
      count = std::max(1, std::atoi(argv[++i]));
    else
      folder = argv[i];
  }
  if (folder.empty()) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER [--documents N]\n", argv[0]);
    return 2;
  }
  if (travel::LoadTravelTrainedTables(folder.c_str()) != 0 || travel::LoadClassifierTables(folder.c_str()) != 0) {
    std::fprintf(stderr, "cannot load the travel model from %s\n", folder.c_str());
    return 1;
  }
  auto drawer = cardrender::TextDrawer::Open();
  if (!drawer) return 1;
  for (DocKind kind : {DocKind::kTd3Strip, DocKind::kPermitCode}) {
    const Figures f = Run(*drawer, kind, count);
    std::printf("%-7s %d documents: %.2f ms per document, %.1f %% exact\n", DocKindName(kind), f.documents,
                1000.0 * f.seconds / f.documents, 100.0 * f.exact / f.documents);
  }
  return 0;
}
