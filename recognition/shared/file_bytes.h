// Whole-file reads and writes with a size bound, for the data files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mirrit::shared {

// Reads the file at `path` whole. Returns nullopt when it cannot be opened or
// read, or when it is longer than `max_size` bytes (detected without reading
// more than max_size + 1 bytes).
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path, std::size_t max_size);

// Writes `bytes` to `path`, replacing the file. Returns false when the file
// cannot be created or written completely.
bool WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes);

// folder + "/" + name; a folder that already ends in "/" gets no second one.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace mirrit::shared
