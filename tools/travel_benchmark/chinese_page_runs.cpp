#include "tools/travel_benchmark/measured_sets.h"

#include <cstdio>
#include <optional>

#include "common/text/gbk.h"
#include "recognition/image/image_buffer.h"
#include "recognition/image/image_file_io.h"
#include "tools/travel_benchmark/page_slots.h"
#include "tools/travel_benchmark/tesseract_text.h"
#include "tools/travel_renderer/chinese_passport_page.h"
#include "tools/travel_renderer/styled_chinese_page.h"

namespace mirrit::travelbench {
using namespace mirrit::travelrender;

namespace {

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

}  // namespace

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

}  // namespace mirrit::travelbench
