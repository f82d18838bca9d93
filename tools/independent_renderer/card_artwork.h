// What every card and page carries besides its text: paper of some tint,
// the card's edge on the scanner lid, a faint guilloche behind the print, a
// holder's photo and the national emblem of the newer card's back.
#pragma once

#include "tools/independent_renderer/random_source.h"
#include "tools/independent_renderer/sheet.h"

namespace mirrit::indep {

// Paper from white through grey to tinted.
Rgb RandomPaper(RandomSource& random);
// A lid or background colour around the document.
Rgb RandomLid(RandomSource& random);

// The document's paper, corners rounded by `corner` pixels.
void DrawPaper(Sheet& sheet, int left, int top, int width, int height, int corner, Rgb paper);
// Fine wavy lines of pale ink over the box (`strength` 0-1 of their cover).
void DrawGuilloche(Sheet& sheet, int left, int top, int width, int height, Rgb ink, double strength,
                   RandomSource& random);
// A portrait: background, shoulders, head and hair. `dark` draws the heavy
// monochrome photo of old cards.
void DrawPortrait(Sheet& sheet, int left, int top, int width, int height, bool dark, RandomSource& random);
// The emblem: rings and stars in red (grey once scanned grey).
void DrawEmblem(Sheet& sheet, int cx, int cy, int radius);

}  // namespace mirrit::indep
