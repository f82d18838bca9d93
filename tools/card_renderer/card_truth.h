// The truth file written beside every rendered image: what the image shows
// and what the engine must read from it. One "key=value" pair a line, UTF-8.
//
//   file=..., kind=1|2, side=front|back|line, scanner=FS533|IDA3,
//   variant=..., width=..., height=...,
//   skew_degrees=... and skew_radians=... in the engine's sign convention
//   (positive: text lines rise to the right; the engine straightens by
//   turning through this angle), centre=x,y (engine coordinates of the
//   turning point), upside_down=0|1,
//   portrait=left,right,top,bottom (kind 1 portrait or kind 2 photo box),
//   line=field|left,right,top,bottom|text (one per printed line),
//   slotN=text (N = 1..9, what the engine must deliver).
//
// Boxes are engine coordinates (rows from the bottom; top = lowest buffer
// row) of the upright card before any skew; a test maps them through the
// skew and the engine's own straightening.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "tools/card_renderer/card_layout.h"

namespace mirrit::cardrender {

struct TruthLine {
  std::string field;
  EngineBox box;
  std::string text;
};

struct CardTruth {
  std::string file;
  int kind = 1;
  std::string side = "front";
  std::string scanner = "FS533";
  std::string variant = "straight";
  int width = 0;
  int height = 0;
  double skew_degrees = 0.0;
  double skew_radians = 0.0;
  double centre_x = 0.0;
  double centre_y = 0.0;
  bool upside_down = false;
  EngineBox portrait;
  std::vector<TruthLine> lines;
  std::array<std::string, 10> slots;
};

std::string FormatTruth(const CardTruth& truth);
std::optional<CardTruth> ParseTruth(const std::string& text);
bool WriteTruthFile(const std::string& path, const CardTruth& truth);
std::optional<CardTruth> ReadTruthFile(const std::string& path);

// Where an upright, unskewed engine point of the truth lands in the image
// as rendered (skew turned about the centre, half turn when upside down).
void MapTruthPoint(const CardTruth& truth, double x, double y, double* out_x, double* out_y);

}  // namespace mirrit::cardrender
