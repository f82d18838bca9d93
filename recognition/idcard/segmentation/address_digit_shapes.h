// The digits of an address line told apart by their shape where the
// classifier barely separates them. Heavy print closes a 3's bays to a few
// rows, and the classifier then reads it as the 8 whose loops it fills
// (103号 read 108号, 1634室 read 1684室); an 8's loops reach the left edge
// of the glyph above and below its waist, where a 3 stays open. It also
// narrows a 6's opening until the classifier takes it for a 0, whose right
// side is closed all the way down.
#pragma once

#include <cstddef>
#include <cstdint>

#include "recognition/idcard/segmentation/segmentation_context.h"

namespace mirrit::idcard {

// The rows of the ink in columns left..right, rows top..bottom of a 0/1
// label image (row stride `width`) whose first ink lies right of the
// ink's middle column, counted above and below the ink's middle row.
struct LeftBays {
  int upper = 0;
  int lower = 0;
};
LeftBays LeftBayRows(const int16_t* labels, int32_t width, int left, int top, int right, int bottom);

// The rows of the ink in columns left..right, rows top..bottom of a 0/1
// label image (row stride `width`) whose last ink lies left of the ink's
// middle column, counted above and below the ink's middle row: a 6's stem
// below its hook leaves the upper right open, where a 0 is closed.
struct RightBays {
  int upper = 0;
  int lower = 0;
};
RightBays RightBayRows(const int16_t* labels, int32_t width, int left, int top, int right, int bottom);

// On an address line (ctx.line.address_line), or a line that may be a
// validity line (ctx.line.date_line: a kind-1 front's, a newer back's)
// holding a date's digits, from eight to fewer than a number's or two
// dates' sixteen, each record read as an 8 with a 3 next among its
// candidates becomes the 3 when its ink has left bays both above and below
// its middle, kLeastThreeBayRows rows or more together (2003 read 2008:
// the bench's cards are issued up to 2020, so the year alone settles
// nothing; a heavy 8's edge notched in a single row above and below is no
// 3's: 823室 read 323室). A sliver of the neighbour's ink at the box's
// left edge (a 0 touching the 3 after it: 12.03 read 12.08) is no ink of
// the record's, and where one stood the 3 may be among the first
// kThreeCandidates candidates, the ranking having weighed the bays it
// closed. On a date line holding an ID number's eighteen digits instead,
// whose check digit fails, the 8s of such ink become 3s only when that, and
// no other choice among them (kMostNumberThrees at most), makes the check
// hold (130102195904217393 read ...217898, both 3s read 8). A number of
// the old form, fifteen digits with no check digit, is settled by the bays
// as a date is (440304610225364 read ...864). Works on
// ctx.line.records over ctx.line.labels; answers the number of records
// changed.
inline constexpr int kLeastThreeBayRows = 3;
inline constexpr int kThreeCandidates = 5;
inline constexpr int kThreeArmInsetHundredths = 20;
inline constexpr std::size_t kMostNumberThrees = 4;
int SettleThreesReadAsEights(SegmentationContext& ctx);

// Whether the ink in columns left..right, rows top..bottom of a 0/1 label
// image (row stride `width`) is a 3's by the test above: left bays both
// above and below its middle, kLeastThreeBayRows rows or more together, or
// fewer with the middle arm standing kThreeArmInsetHundredths of the ink's
// width or more in from its left edge. A neighbour's sliver at the box's
// left edge is no ink of its own; `slivers`, when given, counts the rows
// that held one.
bool ThreeBays(const int16_t* labels, int32_t width, int left, int top, int right, int bottom, int* slivers = nullptr);

// The first row of the ink's counters in columns left..right, rows
// top..bottom of a 0/1 label image: the background the box's border cannot
// reach, stepping from pixel to pixel sideways or up and down. -1 when the
// ink holds no counter.
int FirstCounterRow(const int16_t* labels, int32_t width, int left, int top, int right, int bottom);

// On an address line, each record read as a 0 with a 6 among its
// candidates becomes the 6 when it is closed on the left below its middle
// (no left bay: a 5 is open there) and open above: on the right above its
// middle (at least kOpenSixRows rows), or, where heavy print left the
// opening a single row, with no counter above kSixCounterFrom hundredths
// of its height (a 0's ring encloses its upper half, a 6's hook does not:
// 649号 read 049号, the 6's only counter its loop from the middle down).
// Heavy print narrows the 6's opening until the classifier takes it for
// the ring (1164号 read 1104号). Answers the number of records changed.
inline constexpr int kOpenSixRows = 2;
inline constexpr int kSixCounterFrom = 35;
int SettleSixesReadAsZeros(SegmentationContext& ctx);

// The columns of the two plain stems (a 1's: a narrow run of ink, at most
// a quarter of the ink's height wide, in every row of the ink's middle band,
// from kStemBandFrom to kStemBandTo hundredths of its height, at columns
// that keep within kStemDrift of each other) that the ink in columns
// left..right, rows top..bottom holds side by side, and nothing else in
// that band but a sliver of a neighbour's ink at the box's edge. found is
// false for any other ink.
inline constexpr int kStemBandFrom = 40, kStemBandTo = 75, kStemDrift = 2;
struct TwoStems {
  bool found = false;
  int left_centre = 0, right_centre = 0;  // the stems' middle columns
};
TwoStems TwoStemsOf(const int16_t* labels, int32_t width, int left, int top, int right, int bottom);

// On an address line, a record read as a hanzi no better than a hanzi is
// read well (touching::kGoodHanziScore), just before what a number ends
// with (组 号 室 栋 幢 单 楼), becomes two 1s when its ink is two plain
// stems side by side about half its width apart (from kStemsApartFrom to
// kStemsApartTo hundredths of its width): two 1s set at the digits'
// pitch, their feet or flags joined by spread ink (石牛村11组 read
// 石牛村萱组, 萱 at 233; the stems cut apart read no better than the joined
// record, 226-293, so their shape decides). Answers the records changed.
inline constexpr int kStemsApartFrom = 30, kStemsApartTo = 70;
int SettleOnesReadAsHanzi(SegmentationContext& ctx);

}  // namespace mirrit::idcard
