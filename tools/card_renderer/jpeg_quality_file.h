// JPEG files at a chosen quality: scanners save at many qualities, the
// engine's own writer at one.
#pragma once

#include <string>

#include "tools/card_renderer/canvas.h"

namespace mirrit::cardrender {

// Saves the engine image (8-bit grey or 24-bit BGR, rows bottom first) as a
// baseline JPEG at `quality` (1-100). 0 on success, -1 on failure.
int SaveJpegAtQuality(const std::string& path, const EngineImage& image, int quality);

}  // namespace mirrit::cardrender
