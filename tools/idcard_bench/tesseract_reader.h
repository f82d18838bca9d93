// The comparison reader: Tesseract with its simplified-Chinese data, run as
// a program on one thread (OMP_THREAD_LIMIT=1, no shell), its text taken
// apart by the card's printed labels into the same slots the engine fills.
#pragma once

#include <array>
#include <string>

namespace mirrit::idcardbench {

// Whether `tesseract` is on the PATH and lists chi_sim.
bool TesseractAvailable();

// Tesseract's text of the image (UTF-8); empty when it cannot run.
std::string RunTesseract(const std::string& image_path);

// Slots 1-9 (GBK) taken from Tesseract's text of a face: "kind1",
// "kind2-front" or "kind2-back".
std::array<std::string, 10> FieldsFromText(const std::string& utf8_text, const std::string& face);

}  // namespace mirrit::idcardbench
