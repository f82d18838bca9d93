// Helpers shared by the fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvan::fuzzing {

// A folder of this process's own under $TMPDIR (else /tmp), made on first
// use and removed when the process exits normally. Targets whose reader takes
// a path write their input here.
const std::string& ScratchFolder();

// Writes `size` bytes to ScratchFolder()/name, replacing the file, and
// answers its path. Aborts when the file cannot be written: a fuzz run on a
// full disk would otherwise test nothing.
std::string WriteScratchFile(std::string_view name, const uint8_t* data, std::size_t size);
std::string WriteScratchFile(std::string_view name, std::string_view text);

}  // namespace korvan::fuzzing
