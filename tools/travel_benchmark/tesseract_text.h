// Tesseract, run as a program on an image file for the benchmark's
// comparisons: one thread, as the engine is measured, no shell.
#pragma once

#include <string>
#include <vector>

namespace mirrit::travelbench {

// True when the tesseract program is on the path.
bool TesseractInstalled();

// Processor time of the finished child processes, in seconds.
double ChildSeconds();

// Runs tesseract on `image` with `options` and returns the text it wrote
// beside `output_base` (empty when it could not run).
std::string TesseractText(const std::string& image, const std::string& output_base, std::vector<const char*> options);

// Tesseract on code lines: English, one block, code-line characters only.
std::string Tesseract(const std::string& image, const std::string& output_base);

// Tesseract chi_sim+eng (page mode 3) on an image file; its text with the
// spaces dropped.
std::string TesseractChineseText(const std::string& image, const std::string& output_base);

// The non-empty lines of a text, their spaces dropped.
std::vector<std::string> TextLines(const std::string& text);

}  // namespace mirrit::travelbench
