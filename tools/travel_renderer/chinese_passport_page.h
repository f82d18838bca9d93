// The data page of a Chinese passport as the FS533 delivers it (1500 x
// 900, 300 dpi, 8-bit grey): the holder's photo at the left, bilingual
// labels and values in thirteen lines beside it, two OCR-B code lines of 44
// at the foot. Read from the foot upwards, the lines give the line boxes
// the page locator maps to its fields: place of birth (line box 1), dates
// of issue and expiry (3, 4), date of birth and place of issue (7, 8), sex
// (the box at the middle of the line after box 10), personal number (12),
// given name (15) and surname (17). Only what the engine reads is drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/card_renderer/canvas.h"
#include "tools/card_renderer/text_drawing.h"

namespace mirrit::travelrender {

struct PassportPageField {
  int slot;              // the engine slot of the passport page the field is read into
  std::string expected;  // UTF-8, what the slot must hold (dates YYYY-MM-DD)
  cardrender::PixelBox box;  // ink box (picture rows, before any turn)
};

struct PassportPageOptions {
  int size_shift = 0;    // print size away from the usual
  int embolden_64 = 0;   // print weight
  double skew_degrees = 0;  // positive: lines rise to the right
  bool upside_down = false;
};

struct ChinesePassportPage {
  cardrender::EngineImage image;
  std::vector<PassportPageField> fields;  // slots 0-16 of the page
  cardrender::PixelBox photo;
  std::vector<std::string> code_lines;
  PassportPageOptions options;
  std::uint64_t seed = 0;
};

// A page with a holder drawn from the seed.
ChinesePassportPage RenderChinesePassportPage(cardrender::TextDrawer& drawer, std::uint64_t seed,
                                              const PassportPageOptions& options = {});

// The personal number's check character (ISO 7064 MOD 11-2) of its first 17 digits.
char PersonalNumberCheck(const std::string& first17);

// "15 MAR 1985".
std::string PrintedDate(int year, int month, int day);

// The truth as "key=value" lines: every field's text (true dates) and box.
std::string FormatPassportPageTruth(const ChinesePassportPage& page);

// Saves the image (format by extension) and the truth beside it as path +
// ".truth". 0 on success.
int SaveChinesePassportPage(const ChinesePassportPage& page, const std::string& path);

}  // namespace mirrit::travelrender
