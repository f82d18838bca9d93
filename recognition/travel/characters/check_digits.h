// The check-digit rule of the code lines, shared by the line reader (which
// lets a check choose between readings) and the code-line decoding.
#pragma once

namespace mirrit::travel {

// Weights 7, 3, 1 repeating from the first character; "<" counts 0,
// "0"-"9" their value, any other character its code minus 55 ("A" = 10 ...
// "Z" = 35). The check character ("0"-"9") of the `length` characters.
char CodeCheckDigit(const char* text, int length);

}  // namespace mirrit::travel
