#include "tools/model_generator/card_print.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

#include "recognition/idcard/classifier/glyph_sampling.h"
#include "recognition/idcard/classifier/glyph_thickening.h"
#include "recognition/idcard/image/field_binariser.h"
#include "recognition/idcard/image/image_types.h"
#include "recognition/shared/glyph_features.h"
#include "tools/model_generator/worker_threads.h"

namespace mirrit::modelgen {
namespace {

// Paper around the character: more than the binariser's local window
// reaches, less than the blank run it takes for a gap between characters.
constexpr int kMargin = 10;
constexpr int kGapWidth = 2;

// Picture-oriented grey canvas.
struct Page {
  int width = 0;
  int height = 0;
  std::vector<float> px;
  float& At(int x, int y) { return px[static_cast<std::size_t>(y) * width + x]; }
};

// Whether the gap would wipe out a vertical stroke: a run of rows, a
// quarter of the drawing's height or longer, inked within the gap's columns
// and on neither side of them. Such a character loses a stroke, not just a
// column, and its gapped drawing is another character's (中 becomes a
// broken 口): training it would only teach the confusion.
bool GapWipesStroke(const GreyBitmap& bitmap) {
  const int g = bitmap.width / 2;
  auto inked = [&](int r, int c) {
    return c >= 0 && c < bitmap.width && bitmap.pixels[static_cast<std::size_t>(r) * bitmap.width + c] >= 128;
  };
  int run = 0, longest = 0;
  for (int r = 0; r < bitmap.height; ++r) {
    bool inside = false;
    for (int c = g; c < g + kGapWidth; ++c) inside |= inked(r, c);
    const bool wiped = inside && !inked(r, g - 1) && !inked(r, g + kGapWidth);
    run = wiped ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return 4 * longest >= bitmap.height;
}

Page Print(const GreyBitmap& bitmap, const CardPrint& print) {
  Page page{bitmap.width + 2 * kMargin, bitmap.height + 2 * kMargin, {}};
  page.px.assign(static_cast<std::size_t>(page.width) * page.height, static_cast<float>(print.paper));
  if (print.grain != 0) {
    // A small linear congruential stream: the same grain on every platform.
    std::uint32_t state = print.grain * 2654435761u;
    for (float& v : page.px) {
      state = state * 1664525u + 1013904223u;
      v += static_cast<float>(static_cast<int>(state >> 29) % 5 - 2);
    }
  }
  const int gap_left = bitmap.width / 2;
  for (int r = 0; r < bitmap.height; ++r)
    for (int c = 0; c < bitmap.width; ++c) {
      if (print.gap && c >= gap_left && c < gap_left + kGapWidth) continue;
      const float a = bitmap.pixels[static_cast<std::size_t>(r) * bitmap.width + c] / 255.0f;
      float& v = page.At(c + kMargin, r + kMargin);
      v = v * (1.0f - a) + static_cast<float>(print.ink) * a;
    }
  if (print.blur) {
    const Page sharp = page;
    for (int y = 1; y + 1 < page.height; ++y)
      for (int x = 1; x + 1 < page.width; ++x) {
        float sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            sum += sharp.px[static_cast<std::size_t>(y + dy) * page.width + x + dx] *
                   static_cast<float>((2 - std::abs(dx)) * (2 - std::abs(dy)));
        page.At(x, y) = sum / 16.0f;
      }
  }
  return page;
}

}  // namespace

std::vector<CardPrint> CardPrintTrainingVariants() {
  std::vector<CardPrint> prints;
  unsigned grain = 1;
  for (int size : {30, 32, 34})
    for (int shift : {0, 32})
      for (int kind = 0; kind < 3; ++kind)
        prints.push_back({{size, 0, shift, shift}, 226, 38, kind == 1, kind == 2, grain++});
  for (int shift : {0, 32})
    for (bool gap : {false, true}) prints.push_back({{40, 64, shift, shift}, 226, 30, false, gap, grain++});
  // Heavier value prints and the other faces, sharp and blurred: weights
  // (outline emboldening, 1/64 px) from the face's own up to about twice
  // its strokes; a bold face needs less to reach black.
  // Noto Serif CJK Bold trains the digits and letters: cards that print
  // their values in a serif face set their numbers in its serif digits (a 1
  // with a foot and a flag, read 丑, 五 or 上 by sans-trained digits). Its
  // hanzi train only the hanzi that need them (GiveSerifPrints): trained as
  // the sans faces are, they took one of each hanzi's four sub-prototypes
  // and beat the digit classes on heavy sans digits (independent kind-1
  // fronts 280 of 300 cards exact down to 254), while serif digits alone
  // read 287 (+7) and cost no sans card.
  // Noto Serif CJK Regular, a lighter Ming, gives every hanzi a serif
  // prototype of its own beside Noto Serif CJK Bold's (SerifPrototypes);
  // the digits and the sub-prototype trade take the bold face's prints only.
  struct Weights {
    const char* face;
    std::vector<int> newer;  // at 32 px
    std::vector<int> kind1;  // at 40 px
    bool serif = false;
  };
  const Weights faces[] = {{"zenhei", {64, 128}, {128}},
                           {"microhei", {0, 64, 128}, {64, 128}},
                           {"noto-regular", {0, 64, 128}, {64, 128}},
                           {"noto-bold", {0, 64}, {32}},
                           {"noto-serif-bold", {0, 64}, {32}, true},
                           {"noto-serif-regular", {0, 64, 128}, {64, 128}, true}};
  for (const Weights& w : faces) {
    const int face = fonts::CjkFaceIndex(w.face);
    int shift = 0;
    for (int embolden : w.newer)
      for (bool blur : {false, true}) {
        prints.push_back({{32, embolden, shift, shift}, 226, 38, blur, false, grain++, face, w.serif});
        shift = 32 - shift;
      }
    for (int embolden : w.kind1)
      prints.push_back({{40, embolden, shift, shift}, 226, 30, false, false, grain++, face, w.serif});
  }
  return prints;
}

std::vector<int> TrainingFaces() {
  return {fonts::CjkFaceIndex("zenhei"), fonts::CjkFaceIndex("microhei"), fonts::CjkFaceIndex("noto-regular"),
          fonts::CjkFaceIndex("noto-bold")};
}

std::vector<int> SerifFaces(const std::vector<CardPrint>& prints) {
  std::vector<int> faces;
  for (const CardPrint& p : prints)
    if (p.serif && std::find(faces.begin(), faces.end(), p.face) == faces.end()) faces.push_back(p.face);
  return faces;
}

std::optional<GlyphSample> SampleCardPrint(const GreyBitmap& bitmap, const CardPrint& print) {
  if (print.gap && GapWipesStroke(bitmap)) return std::nullopt;
  Page page = Print(bitmap, print);
  // The engine's images are stored bottom row first.
  const int stride = idcard::GreyStride(page.width);
  std::vector<std::uint8_t> image(static_cast<std::size_t>(stride) * page.height, 255);
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x)
      image[static_cast<std::size_t>(page.height - 1 - y) * stride + x] =
          static_cast<std::uint8_t>(std::clamp(std::lround(page.At(x, y)), 0L, 255L));
  std::vector<std::uint8_t> ink;
  idcard::BinariseFieldWindow(image.data(), page.width, page.height, &ink, 0, 0, page.width - 1, page.height - 1);
  if (ink.size() != page.px.size()) return std::nullopt;
  // The binariser hands rows back picture-oriented: one label for all ink.
  GreyBitmap binary{page.width, page.height, std::vector<std::uint8_t>(ink.size()), 0, 0, 0};
  for (std::size_t i = 0; i < ink.size(); ++i) binary.pixels[i] = ink[i] ? 255 : 0;
  return SampleBitmap(binary, 128);
}

std::vector<CharacterSamples> RenderCardPrints(const std::vector<CharacterSource>& sources,
                                               const std::vector<CardPrint>& prints, int threads) {
  std::vector<CharacterSamples> result(sources.size());
  std::atomic<bool> failed{false};
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // This thread's faces, opened on first use.
    std::vector<std::unique_ptr<FontFace>> faces(fonts::CjkFaces().size());
    auto face_of = [&](const CharacterSource& source, int index) -> FontFace* {
      if (index < 0 || index >= static_cast<int>(faces.size())) return nullptr;
      auto& face = faces[static_cast<std::size_t>(index)];
      if (!face) {
        // Face 0 is the source's own hanzi font.
        const FontSpec& spec = index == 0 ? source.fonts[0] : fonts::CjkFaces()[static_cast<std::size_t>(index)].spec;
        face = FontFace::Open(spec.path, spec.index);
      }
      return face.get();
    };
    for (std::size_t i = next++; i < sources.size(); i = next++) {
      const CharacterSource& source = sources[i];
      CharacterSamples& out = result[i];
      out.codepoint = source.codepoint;
      if (source.fonts.empty()) continue;
      for (std::size_t v = 0; v < prints.size(); ++v) {
        FontFace* face = face_of(source, prints[v].face);
        if (face == nullptr) {
          failed = true;
          return;
        }
        const auto bitmap = face->Render(source.codepoint, prints[v].style);
        if (!bitmap) continue;
        const auto sample = SampleCardPrint(*bitmap, prints[v]);
        if (!sample) continue;
        out.features.push_back(sample->features);
        out.widths.push_back(sample->box_width);
        out.font_of.push_back(0);
        out.variant_of.push_back(static_cast<int>(v));
      }
    }
  };
  RunOnThreads(threads, work);
  if (failed) return {};
  return result;
}

}  // namespace mirrit::modelgen
