// The workstation key: the computer name as several deliverables store it.
#pragma once

#include <cstddef>
#include <string>

namespace korvan::host {

// Size of the buffer the workstation key is read into, terminator included.
inline constexpr std::size_t kComputerNameBufferSize = 50;

// The computer name (host name) cut to fit a 50-byte buffer with its
// terminator; empty when it cannot be read.
std::string ComputerName();

}  // namespace korvan::host
