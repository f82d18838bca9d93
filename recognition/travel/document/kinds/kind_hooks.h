// The pieces a front end borrows from the finder and field-assembly code of
// its document kind, as one hook table per kind. A front end (kinds/<kind>.cpp)
// prepares the page, calls its kind's finder, retries in the other
// orientation, calls the kind's assembly and saves the images; the finders
// and assemblies only see the prepared grey page.
//
// The production hooks are the functions declared below, each defined in
// the finder or assembly file of its kind (regions/, assembly/,
// passport/). Tests hand a front end other hooks through its ...With variant.
#pragma once

#include <cstdint>

#include "recognition/travel/document/travel_doc_slots.h"

namespace mirrit::travel {

// Room of the region box array a finder fills: 16 boxes of left, right,
// first row, last row (rows as stored, row 0 lowest), zeroed before the
// finder runs.
inline constexpr int kRegionBoxRoom = 16;
using RegionBoxArray = int32_t[kRegionBoxRoom][4];

// Finds the regions of a deskewed grey page (engine image, 8 bits): the
// number of boxes filled, or -1 when the layout is not found.
using RegionFinder = int (*)(const uint8_t* grey, int width, int height, int32_t (*boxes)[4]);

// Reads `count` boxes of the page into the slots; 0 when assembled.
using FieldAssembly = int (*)(const uint8_t* grey, int width, int height, TravelDocSlots* slots, int32_t (*boxes)[4],
                              int count);

// Reads a whole passport data page (grey) into the slots: 0, 10 when the
// layout lies upside down, 12 with too many empty fields, -12 when the page
// cannot be straightened. Saves the photo box and the page when the paths
// are given.
using PassportPageReader = int (*)(const uint8_t* grey, int width, int height, TravelDocSlots* slots,
                                   const char* box_image_path, const char* page_image_path);

// The same on a page already deskewed (`input_height` the height of the
// image it was deskewed from, which the slots' rows count from): 0, 10 or
// 12. `code_lines` (may be null): the page's code lines as read before, in
// the slots of kind 1, taken for the page's own when all their checks hold.
using StraightPassportPageReader = int (*)(const uint8_t* page, int width, int height, int input_height,
                                           TravelDocSlots* slots, const char* box_image_path,
                                           const char* page_image_path, const TravelDocSlots* code_lines);

struct KindHooks {
  RegionFinder find = nullptr;
  FieldAssembly assemble = nullptr;
  PassportPageReader read_page = nullptr;
  StraightPassportPageReader read_straight_page = nullptr;
};

// Production pieces, one finder and one assembly per kind.
int ReadPassportPage(const uint8_t* grey, int width, int height, TravelDocSlots* slots, const char* box_image_path,
                     const char* page_image_path);
int ReadStraightPassportPage(const uint8_t* page, int width, int height, int input_height, TravelDocSlots* slots,
                             const char* box_image_path, const char* page_image_path, const TravelDocSlots* code_lines);

int FindHkMacaoPermitRegions(const uint8_t* grey, int width, int height, int32_t (*boxes)[4]);  // 9 boxes
int FindThreeLineCodeRegions(const uint8_t* grey, int width, int height, int32_t (*boxes)[4]);  // 3
int FindTaiwanPermitRegions(const uint8_t* grey, int width, int height, int32_t (*boxes)[4]);   // 8
int FindTenRegions(const uint8_t* grey, int width, int height, int32_t (*boxes)[4]);            // 10
int FindEightRegions(const uint8_t* grey, int width, int height, int32_t (*boxes)[4]);          // 8
int FindSixRegions(const uint8_t* grey, int width, int height, int32_t (*boxes)[4]);            // 6
int FindSevenRegions(const uint8_t* grey, int width, int height, int32_t (*boxes)[4]);          // 7 or 8

int AssembleHkMacaoPermit(const uint8_t* grey, int width, int height, TravelDocSlots* slots, int32_t (*boxes)[4],
                          int count);
int AssembleTaiwanPermit(const uint8_t* grey, int width, int height, TravelDocSlots* slots, int32_t (*boxes)[4],
                         int count);
int AssembleTenRegionCard(const uint8_t* grey, int width, int height, TravelDocSlots* slots, int32_t (*boxes)[4],
                          int count);
int AssembleEightRegionCard(const uint8_t* grey, int width, int height, TravelDocSlots* slots, int32_t (*boxes)[4],
                            int count);
int AssembleSixRegionCard(const uint8_t* grey, int width, int height, TravelDocSlots* slots, int32_t (*boxes)[4],
                          int count);
int AssembleSevenRegionCard(const uint8_t* grey, int width, int height, TravelDocSlots* slots, int32_t (*boxes)[4],
                            int count);

// Kind 4's assembly (built here): clears 18 slots, reads the three line
// boxes as a three-line code and repairs code line 1's misread zeros.
int AssembleThreeLineCode(const uint8_t* grey, int width, int height, TravelDocSlots* slots, int32_t (*boxes)[4],
                          int count);

}  // namespace mirrit::travel
