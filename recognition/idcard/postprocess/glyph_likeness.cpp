/*
 * Measures how well a cell's glyph vector fits the character it was read as against another GBK
 * character. Both texts are turned into hanzi classes, the glyph's distance to each class is
 * taken, and the difference is given as a percentage of the read character's distance. The class
 * keeps no state of its own, so one instance serves all callers.
 */
#include "recognition/idcard/postprocess/glyph_likeness.h"

#include <cstdint>

#include "recognition/idcard/classifier/hanzi_classifier.h"
#include "recognition/shared/class_code_table.h"
#include "recognition/shared/class_numbers.h"

namespace mirrit::idcard {
namespace {

// The hanzi class of a two-byte GBK character, -1 when none holds it.
int HanziClassOfText(std::string_view gbk) {
  if (gbk.size() != 2) return -1;
  // The first byte goes into the low half, so D7 A1 becomes 0xA1D7; the unsigned casts keep bytes
  // above 0x7F from sign-extending.
  const auto code = static_cast<std::uint16_t>(static_cast<unsigned char>(gbk[0]) |
                                               (static_cast<unsigned char>(gbk[1]) << 8));
  const int c = shared::ClassOfCode(code);
  return shared::IsHanziClass(c) ? c : -1;
}

class ModelLikeness final : public GlyphLikeness {
 public:
  int PercentFarther(const PlaceCell& cell, std::string_view character) const override {
    if (!cell.has_glyph) return -1;
    const int read = HanziClassOfText(cell.text), other = HanziClassOfText(character);
    if (read < 0 || other < 0) return -1;
    const long long d_read = HanziClassDistance(cell.glyph, read);
    const long long d_other = HanziClassDistance(cell.glyph, other);
    if (d_read <= 0) return d_other <= 0 ? 0 : 1000;
    // Distances of 200 read and 250 other give 25. An other character that is nearer gives 0 here;
    // PercentNearer measures that side.
    const long long percent = (d_other - d_read) * 100 / d_read;
    return static_cast<int>(percent < 0 ? 0 : (percent > 1000 ? 1000 : percent));
  }
  int PercentNearer(const PlaceCell& cell, std::string_view character) const override {
    if (!cell.has_glyph) return 0;
    const int read = HanziClassOfText(cell.text), other = HanziClassOfText(character);
    if (read < 0 || other < 0) return 0;
    const long long d_read = HanziClassDistance(cell.glyph, read);
    const long long d_other = HanziClassDistance(cell.glyph, other);
    if (d_read <= 0 || d_other >= d_read) return 0;
    return static_cast<int>((d_read - d_other) * 100 / d_read);
  }
  bool Reads(std::string_view character) const override {
    // Only two-byte texts with a lead byte of 0x81 or more need a hanzi class; other texts pass
    // unchecked.
    return character.size() != 2 || static_cast<unsigned char>(character[0]) < 0x81 ||
           HanziClassOfText(character) >= 0;
  }
};

}  // namespace

const GlyphLikeness& ModelGlyphLikeness() {
  static const ModelLikeness likeness;
  return likeness;
}

}  // namespace mirrit::idcard
