// The line commands the simulator program understands on its standard input.
#pragma once

#include <string>

#include "lockcard/simulator/pty_encoder.h"

namespace keslo::sim {

// Carries out one command line and returns the text to show (may be empty).
// Commands:
//   card 1k|4k [UID]     put a fresh card (UID: 8 hexadecimal digits) in the field
//   remove               take the card away
//   fault NAME [STATUS] [COUNT]
//                        misbehave for COUNT replies (default: until "fault none");
//                        NAME: none silent junk junk-then-reply empty bad-header
//                        bad-crc wrong-length length-mismatch long-data
//                        no-closing-flag status (STATUS: the status byte, decimal
//                        or 0x..)
//   version HEX          the version word the encoder reports
//   dump BLOCK           the 16 stored bytes of a block
//   log                  the requests received so far
//   help                 this list
std::string RunCommand(PtyEncoder& encoder, const std::string& line);

// Parses a fault name; false for an unknown one.
bool ParseFaultName(const std::string& name, Fault* fault);

// Parses "1k"/"4k" and an optional UID; false when malformed.
bool ParseCardKind(const std::string& type, const std::string& uid, CardType* card, std::array<uint8_t, 4>* uid_bytes);

}  // namespace keslo::sim
