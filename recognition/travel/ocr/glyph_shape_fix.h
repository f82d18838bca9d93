// The shape fix of a classified cell: a best class that the glyph's
// proportions contradict (a dash as tall as an "I", a bar as wide as a dash,
// a dot that is a stroke) is replaced by the class those proportions show.
// Class numbers carry the Latin offset (8831 + Latin class); hanzi classes
// are plain.
#pragma once

namespace mirrit::travel {

// The new best class for `classes` (best, runner-up, third; offset class
// numbers) of a cell width x height pixels; the best class when no rule
// applies.
int ShapeFixedClass(const int* classes, int width, int height);

}  // namespace mirrit::travel
