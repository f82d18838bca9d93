// The per-face layouts behind LayOutFace (internal to the renderer).
#pragma once

#include "tools/card_renderer/card_layout.h"

namespace mirrit::cardrender {

void LayOutKind1Front(TextDrawer& drawer, const CardContent& content, const ScanGeometry& scan,
                      const PrintOptions& options, CardDrawing& out);
void LayOutKind2Front(TextDrawer& drawer, const CardContent& content, const ScanGeometry& scan,
                      const PrintOptions& options, CardDrawing& out);
void LayOutKind2Back(TextDrawer& drawer, const CardContent& content, const ScanGeometry& scan,
                     const PrintOptions& options, CardDrawing& out);

// Shared drawing helpers.
// Draws a row of (text, style, x) pieces on one baseline and records it as
// one printed line.
struct LinePiece {
  std::string text;
  TextStyle style;
  int x = 0;  // pen start; below 0: right after the previous piece plus -x
};
LaidOutLine DrawLine(TextDrawer& drawer, Canvas& card, const std::string& field, int baseline,
                     const std::vector<LinePiece>& pieces, std::vector<DrawnText>* drawn = nullptr);

// A layout's value or label style with the card's own print variation.
TextStyle AsValue(TextStyle style, const PrintOptions& o);
TextStyle AsLabel(TextStyle style, const PrintOptions& o, CardDrawing& out);

// A dark head-and-shoulders silhouette filling `box`.
void PaintPortrait(Canvas& card, const PixelBox& box, float background, float figure);

std::string JoinLines(const std::vector<std::string>& lines);
std::string BirthText(const Date& d);  // "YYYY-MM-DD"

}  // namespace mirrit::cardrender
