// Steps the front ends share: owned working images, deskewing into one,
// running a finder on a cleared box array, and saving the page and box
// images.
#pragma once

#include <cstdint>
#include <memory>

#include "recognition/travel/document/kinds/document_kind_ops.h"

namespace mirrit::travel {

// A working image of the front end, freed when it goes.
struct WorkImage {
  std::unique_ptr<uint8_t, BufferRelease> pixels;
  int width = 0;
  int height = 0;
};

// Deskews `grey` into `work` (restrict_turn as DeskewImage); 0, or -12.
int DeskewInto(uint8_t* grey, int width, int height, int restrict_turn, WorkImage* work);

// A copy of an image of `depth` bits into `work`; false when out of memory.
bool CopyInto(const uint8_t* pixels, int width, int height, int depth, WorkImage* work);

// Kind 1's reading of a grey page already deskewed: the page turned as
// the code-line region's reading takes it, its code lines located and read
// (either way up, in the window search when needed). The image may be
// cropped and turned in place. 0, or -80 when the lines are not located or
// their checks do not vouch for the reading.
int ReadStraightCodeRegion(WorkImage& grey, TravelDocSlots* slots);

// Saves the page and the photo box beside the code lines of an image read
// by ReadStraightCodeRegion (which may be turned in place).
void SaveCodeRegionImages(WorkImage& grey, const KindPage& page);

// Clears the box array and runs the finder on the grey image.
int FindRegions(RegionFinder find, const WorkImage& grey, RegionBoxArray& boxes);

// Saves the whole image when a path is given.
void SavePageImage(const char* path, const uint8_t* pixels, int width, int height, int depth);

// Saves box `box` (left, right, first row, last row) of the image.
void SaveRegionBox(const char* path, const uint8_t* pixels, int width, int height, const int32_t box[4], int depth);

}  // namespace mirrit::travel
