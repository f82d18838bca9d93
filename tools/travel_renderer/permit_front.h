// The front of a Hong Kong/Macao permit as the FS533 scanner delivers it
// (its window of scan type 6: 1050 x 660, 300 dpi, 8-bit grey): the
// document number in large print at the top right, ten lines of labels and values below it (Chinese name, Latin name,
// sex and birth date, place of birth, issue date, expiry date) and the
// holder's photo at the left, laid out where the permit finder looks for
// them: sex and birth date share a line, the Hong Kong identity card number
// has its own. Only what the engine reads is drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/card_renderer/canvas.h"
#include "tools/card_renderer/text_drawing.h"

namespace mirrit::travelrender {

struct PermitFrontField {
  int slot;          // the engine slot the field is read into
  std::string text;  // UTF-8, as printed (dates without separators: as the slot holds them)
  std::string expected;  // UTF-8, what the slot must hold
  cardrender::PixelBox box;  // ink box (picture rows)
};

struct PermitFront {
  cardrender::EngineImage image;
  std::vector<PermitFrontField> fields;
  cardrender::PixelBox photo;
  std::uint64_t seed = 0;
};

// A permit front with fields drawn from the seed; `size_shift` moves the
// print size (0 the usual 30 pixels) and `embolden_64` its weight.
PermitFront RenderPermitFront(cardrender::TextDrawer& drawer, std::uint64_t seed, int size_shift = 0,
                              int embolden_64 = 0);

// The truth as "key=value" lines.
std::string FormatPermitTruth(const PermitFront& front);

// Saves the image (format by extension) and the truth beside it as path +
// ".truth". 0 on success.
int SavePermitFront(const PermitFront& front, const std::string& path);

}  // namespace mirrit::travelrender
