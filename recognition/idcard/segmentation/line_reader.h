// Reading one text line of the straightened card: the line box is
// binarised, cut into sub-lines, each labelled and segmented by the hub,
// and the records collected into the line's GBK text and character boxes,
// or the line is rejected.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "recognition/idcard/segmentation/segmentation_context.h"
#include "recognition/shared/glyph_types.h"

namespace mirrit::idcard {

inline constexpr int kMaxLineCharacters = 128;
inline constexpr int kLineTextSize = 256;
inline constexpr int kMaxSubLines = 8;

// What the line reader hands the page flow: per character left, right
// (one past the last column), top and bottom in page rows; then the text,
// two bytes a character.
// Per character also the best digit among its first five candidates
// ('\0' when none is), for fields that hold only digits where print makes
// a digit look like a hanzi (a 7 read as 丁).
// Per character also the text of its next kCellAlternatives candidates
// (two bytes each, one-byte characters doubled, zero where there is none),
// for fields whose look-alikes only a table tells apart (河西 read 河南).
// Per character also the glyph vector the full classifier measured, where
// it made one, for listed words that weigh a look-alike the candidates
// lack (聊城 read 聘城).
inline constexpr int kCellAlternatives = 4;
struct IdLineRecord {
  std::array<int32_t, 4 * kMaxLineCharacters> boxes{};
  std::array<char, kLineTextSize> text{};
  std::array<char, kMaxLineCharacters> digit{};
  std::array<char, 2 * kCellAlternatives * kMaxLineCharacters> alternatives{};
  std::array<shared::GlyphVector, kMaxLineCharacters> glyphs{};
  std::array<bool, kMaxLineCharacters> has_glyph{};

  // Keeps a record's glyph, when it has one, as character i's.
  void KeepGlyph(int i, bool has, const shared::GlyphVector& glyph) {
    const auto k = static_cast<std::size_t>(i);
    has_glyph[k] = has;
    if (has) glyphs[k] = glyph;
  }
};

// A sub-line inside the line's work image (bounds included).
struct SubLineBox {
  int32_t left = 0;
  int32_t right = 0;
  int32_t top = 0;
  int32_t bottom = 0;
};

// Works on a sub-line's bordered label image (width x height, 0 paper)
// before it is read; page_left is the page column of the image's column 0.
using LabelPreparation = std::function<void(int16_t* labels, int32_t width, int32_t height, int32_t page_left)>;

// 0 when the line is accepted (text and boxes filled), -1 when rejected.
// The binarised box is allocated here, sized by the box. Page and boxes
// are in engine-image buffer rows (bottom first); the work image is the
// box upright, row 0 its top. `prepare`, when given, works on each
// sub-line's labels before they are read; `mend_heavy_print` runs the
// heavy-print mends on each sub-line but the ID number.
int ReadIdLine(SegmentationContext& ctx, const uint8_t* page, int32_t width, int32_t height, int32_t left, int32_t top,
               int32_t right, int32_t bottom, IdLineRecord& record, const LabelPreparation& prepare = nullptr,
               bool mend_heavy_print = true);

// Reads the box as ReadIdLine does, keeping whatever it holds however
// little (a line of one digit, which no line of a card is): the number of
// characters read into `record`, 0 for none.
int ReadIdPiece(SegmentationContext& ctx, const uint8_t* page, int32_t width, int32_t height, int32_t left, int32_t top,
                int32_t right, int32_t bottom, IdLineRecord& record);

// Writes the records into the line's text and boxes (placed as
// AcceptIdLine places them); answers how many were written.
int WriteIdLineRecord(const CharRecordList& list, int32_t left, int32_t bottom, IdLineRecord& record);

// Turns the records into the line's text and boxes (the box's left column
// and bottom row place them on the page) and decides whether the line is
// accepted: 0, or -1 rejected (a rejection of a line that holds no text
// clears the first ten text bytes). On a line read as an address's a lone
// character that ends a number (号 室 ...) may read below
// kLoneAddressEndScore.
inline constexpr int kLoneAddressEndScore = 50;
int AcceptIdLine(const CharRecordList& list, int32_t left, int32_t bottom, IdLineRecord& record,
                 bool address_line = false);

// Fills ctx.line.records with the line's characters; answers their number.
int RecogIdLineRecords(SegmentationContext& ctx, const uint8_t* page, int32_t width, int32_t height, int32_t left,
                       int32_t top, int32_t right, int32_t bottom, const LabelPreparation& prepare = nullptr,
                       bool mend_heavy_print = true);

// Sub-lines by ink bands (at most 6) or by the line height estimate (at
// most kMaxSubLines); each answers the count.
int SplitLineBands(const LineReadingState& line, uint8_t* image, int32_t width, int32_t height,
                   SubLineBox out[kMaxSubLines]);
int SplitLineEvenly(const LineReadingState& line, const uint8_t* image, int32_t width, int32_t height,
                    SubLineBox out[kMaxSubLines]);

inline constexpr int kRowProfileSize = 512;
// Per row (up to kRowProfileSize) the sum of columns first..end-1.
void RowInkProfile(const uint8_t* image, int32_t width, int32_t height, int32_t profile[kRowProfileSize], int32_t first,
                   int32_t end);
int FindInkBands(const int32_t profile[kRowProfileSize], int32_t width, int32_t height, SubLineBox out[kMaxSubLines]);
int LastInkedRowPair(const int32_t profile[kRowProfileSize]);
void ClearRightEdgeMark(const LineReadingState& line, uint8_t* image, int32_t width, int32_t height);

}  // namespace mirrit::idcard
