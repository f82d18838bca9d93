// Learning the reader's firmware version, which decides how the link works.
#pragma once

namespace ostrel {

// Asks the reader for its information block and takes the firmware version
// from its bytes 70-71; above 0x310 one exchange attempt is made from then
// on. Answers false when the reader could not be asked.
bool ProbeFirmware();

}  // namespace ostrel
