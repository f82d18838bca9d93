#include "tools/model_generator/travel_latin_sources.h"

#include <string>

#include "common/text/gbk.h"
#include "recognition/travel/ocr/latin_class_codes.h"

namespace mirrit::modelgen {
namespace {

// Classes whose shape is not their code's ASCII character.
struct Shape {
  int cls;
  char32_t cp;
};
constexpr Shape kShapes[] = {
    {6, U'\''},       {46, U'O'},       {62, U'_'},       {78, U'o'},       {91, U'|'},
    {103, U'\u00D7'}, {142, U'\uFF10'}, {144, U'\uFF0C'}, {145, U'\uFF1A'}, {147, U'\uFF05'},
    {148, U'\uFF06'}, {149, U'\uFE50'}, {150, U'\uFF1B'}, {172, U'%'},
};

char32_t DecodeUtf8(const std::string& s) {
  const auto* b = reinterpret_cast<const unsigned char*>(s.data());
  if (s.empty()) return 0;
  if (b[0] < 0x80) return b[0];
  if ((b[0] & 0xE0) == 0xC0 && s.size() >= 2) return (b[0] & 0x1F) << 6 | (b[1] & 0x3F);
  if ((b[0] & 0xF0) == 0xE0 && s.size() >= 3) return (b[0] & 0x0F) << 12 | (b[1] & 0x3F) << 6 | (b[2] & 0x3F);
  return 0;
}

// The digit "0" and the capital "O" are one character to the classifier
// (their codes match): the nearest of the two classes decides how a line
// reads it. The capital is drawn from OCR-B alone, as documents print it:
// the text font's "O" scaled to the glyph square sits among the zeros and
// left the model reading OCR-B's "O" as "0".
constexpr int kCapitalO = 46;

}  // namespace

bool IsCodeLineClass(int c) { return (c >= 15 && c <= 24) || c == 27 || (c >= 32 && c <= 57); }

CharacterSource TravelLatinSource(int c) {
  if (c == kCapitalO) return {U'O', {DigitFont()}};
  for (const Shape& s : kShapes)
    if (s.cls == c) {
      if (c == 172) return {s.cp, {DigitFont()}};  // the second "%" is OCR-B's
      if (s.cp < 0x80) return {s.cp, {LatinFont(), DigitFont()}};
      return {s.cp, {HanziFont()}};
    }
  const int code = travel::LatinClassCode(c);
  if (code < 0x80) {
    if (IsCodeLineClass(c)) return {static_cast<char32_t>(code), {DigitFont(), LatinFont()}};
    return {static_cast<char32_t>(code), {LatinFont(), DigitFont()}};
  }
  const std::string gbk{static_cast<char>(code & 0xFF), static_cast<char>(code >> 8)};
  const auto utf8 = korvan::text::GbkToUtf8(gbk);
  return {utf8 ? DecodeUtf8(*utf8) : 0, {HanziFont()}};
}

namespace {

std::vector<Variant> CleanVariants() {
  std::vector<Variant> variants;
  for (int size : {22, 28, 34, 40, 48, 56})
    for (int embolden : {0, 40})
      for (int threshold : {96, 160})
        for (int shift : {0, 32}) variants.push_back({{size, embolden, shift, shift}, threshold});
  return variants;
}

}  // namespace

int TravelCleanVariantCount() { return static_cast<int>(CleanVariants().size()); }

std::vector<Variant> TravelTrainingVariants() {
  std::vector<Variant> variants = CleanVariants();
  // OCR-B as other printers print it and soft scans show it: blurred and
  // taken at a low threshold (strokes swollen until a T's bar and stem
  // run together) or a high one (thinned), and scanned at a third to a
  // half of the resolution and enlarged, narrower or wider than the font.
  int i = 0;
  for (int size : {24, 32, 42})
    for (int embolden : {0, 48})
      for (const auto& [blur, threshold] : {std::pair{0.04, 88}, {0.04, 176}, {0.06, 112}, {0.06, 160}}) {
        const double squeeze = i++ % 2 == 0 ? 0.92 : 1.06;
        variants.push_back({{size, embolden, 0, 0}, threshold, {squeeze, 0, blur}});
      }
  for (int size : {26, 36})
    for (int embolden : {-16, 32})
      for (double soften : {0.35, 0.5})
        for (int threshold : {96, 160}) {
          const double squeeze = i++ % 2 == 0 ? 0.95 : 1.04;
          variants.push_back({{size, embolden, 32, 0}, threshold, {squeeze, soften, 0.02}});
        }
  return variants;
}

std::vector<Variant> TravelDegradedMeasurementVariants() {
  std::vector<Variant> variants;
  int i = 0;
  for (int size : {27, 38})
    for (int embolden : {20, 60})
      for (const auto& [blur, threshold] : {std::pair{0.05, 100}, {0.05, 168}, {0.07, 136}}) {
        const double squeeze = i % 2 == 0 ? 0.9 : 1.1;
        const double soften = i++ % 3 == 0 ? 0.42 : 0;
        variants.push_back({{size, embolden, 16, 48}, threshold, {squeeze, soften, blur}});
      }
  return variants;
}

std::vector<Variant> TravelMeasurementVariants() {
  std::vector<Variant> variants;
  for (int size : {25, 31, 37, 44, 52, 60})
    for (int embolden : {-12, 20})
      for (int threshold : {112, 144})
        for (int shift : {16, 48}) variants.push_back({{size, embolden, shift, 64 - shift}, threshold});
  return variants;
}

}  // namespace mirrit::modelgen
