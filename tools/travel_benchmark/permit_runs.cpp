#include "tools/travel_benchmark/measured_sets.h"

#include <cstdio>

#include "common/text/gbk.h"
#include "recognition/image/image_file_io.h"
#include "tools/travel_benchmark/tesseract_text.h"
#include "tools/travel_renderer/permit_front.h"
#include "tools/travel_renderer/taiwan_permit.h"

namespace mirrit::travelbench {
using namespace mirrit::travelrender;

namespace {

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

}  // namespace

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

}  // namespace mirrit::travelbench
