// The "_result.txt" text file written beside an image on request.
#pragma once

#include <string>

namespace mirrit {

// The text file's name: the last four characters of the image path replaced
// by "_result.txt" ("a.bmp" -> "a_result.txt", "a.jpeg" -> "a._result.txt").
// Empty when the path is shorter than four characters or the name would not
// fit 255 bytes.
std::string ResultTextPath(const char* image_path);

// Writes the record's non-empty fields, in the order 0, 40, 50, 70, 120,
// 320, 420, 370, 460, 560, 816, each followed by the bytes CR CR LF (the
// line end the host's text files carry); an existing file is replaced. With
// every field empty the file is empty. 0 written; 1 the path is empty, the
// text would not fit 1024 bytes (with CR LF line ends), or the file cannot
// be created or written.
int WriteResultTextFile(const std::string& text_path, const char* record);

}  // namespace mirrit
