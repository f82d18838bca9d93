// INI files read the way Windows profile functions read them.
//
// Sections and keys are matched byte for byte, with ASCII letters compared
// without case (GBK bytes are never folded, so GBK keys work); the first
// matching section and key win; values are trimmed of blanks and one pair of
// surrounding quotes; lines starting with ';' or '#' are comments. A missing
// or unreadable file behaves as an empty one, so every read gives its default.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvan::ini {

class IniFile {
 public:
  IniFile() = default;

  // Reads `path`; a missing or unreadable file yields an empty IniFile whose
  // Loaded() is false.
  static IniFile Load(const std::filesystem::path& path);
  // Parses text already in memory.
  static IniFile Parse(std::string_view text);

  bool Loaded() const { return loaded_; }

  // The value of `key` in `section`, or nullopt when either is absent.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

  std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
  // One optional sign, then decimal digits, or hexadecimal ones after "0x"
  // or "$". As Windows reads numbers, what follows the leading digits is
  // ignored; a value without them, or beyond a long long, gives the fallback.
  long long ReadInteger(std::string_view section, std::string_view key, long long fallback) const;
  // An integer value: nonzero is true. Anything else gives the fallback.
  bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

  bool HasSection(std::string_view section) const;
  std::vector<std::string> Keys(std::string_view section) const;

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  const Section* FindSection(std::string_view section) const;

  std::vector<Section> sections_;
  bool loaded_ = false;
};

// ASCII case-insensitive byte comparison (bytes >= 0x80 compare exactly).
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace korvan::ini
