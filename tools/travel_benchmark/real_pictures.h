// The travel benchmark's --folder mode on real pictures: a folder written
// by ../shared/realdata/mrz/prepare.py (index.json beside NAME_page.jpg and
// NAME_strip.jpg per picture). Every picture with certain truth is read
// twice, as the host's exports read it: its code-line strip through the
// code-line region (RecogPassPortOnlyALL_Region, kind 1) and its whole page
// through the passport page (RecogPassPortOnlyALL, kind 2). A picture
// counts when every code-line character is exact. Tesseract (eng, one
// block, code-line characters only) reads the same files for comparison
// when it is installed: a picture counts for it when every code line
// appears as a line of its text.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mirrit::travelbench {

// One entry of index.json.
struct RealPicture {
  std::string page;   // file name in the folder
  std::string strip;
  std::string kind;   // TD1, TD3, MRVA, MRVB, FRA_CNI
  std::vector<std::string> lines;
  bool certain = false;
};

// The entries of an index.json text; nullopt when it is not a list of
// objects with the keys above (strings within 1000 bytes, at most 8 lines).
std::optional<std::vector<RealPicture>> ParseRealPictureIndex(const std::string& json);

// True when `folder` holds an index.json.
bool IsRealPictureFolder(const std::string& folder);

// Reads the folder's pictures and prints, per export, each picture's
// answer (exact, or the lines read against the truth), the share exact
// with its 95 % interval, the median time and the same for Tesseract.
// Answers 0, or 1 when the index cannot be read.
int RunRealPictures(const std::string& folder, bool tesseract);

}  // namespace mirrit::travelbench
