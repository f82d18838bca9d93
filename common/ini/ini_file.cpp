/*
 * Parses INI text into sections and entries kept in file order, and answers lookups over them.
 * Load reads the bytes and hands them to Parse. The typed readers go through Find, ReadBool by way
 * of ReadInteger, so they share its matching, which ignores ASCII case. Repeated sections stay
 * separate in the list and Find walks across them. A missing key or an unusable number gives the
 * caller's fallback.
 */
#include "common/ini/ini_file.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>

namespace korvan::ini {
namespace {

std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Removes one pair of matching quotes; a lone or mismatched quote stays in the value.
std::string_view Unquote(std::string_view s) {
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
    s.remove_prefix(1);
    s.remove_suffix(1);
  }
  return s;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// A file that cannot be opened is not an error here: the caller gets a default-constructed
// IniFile.
IniFile IniFile::Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return IniFile();
  std::ostringstream text;
  text << in.rdbuf();
  IniFile file = Parse(text.str());
  file.loaded_ = true;
  return file;
}

IniFile IniFile::Parse(std::string_view text) {
  IniFile file;
  file.loaded_ = true;
  // A UTF-8 byte-order mark is skipped; the rest is taken as bytes.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Section* current = nullptr;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Trimming also removes the '\r' that CRLF files leave before each '\n'.
    line = Trim(line);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      std::size_t close = line.find(']');
      // Text after ']' is ignored, and without a ']' the rest of the line is the name: "[Main"
      // opens section "Main".
      std::string_view name = Trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
      file.sections_.push_back(Section{std::string(name), {}});
      // Adding a section may move the vector's elements, so the pointer is taken anew after each
      // push_back.
      current = &file.sections_.back();
      continue;
    }
    std::size_t eq = line.find('=');
    // Entries before the first section header are dropped, as are lines without '='.
    if (current == nullptr || eq == std::string_view::npos) continue;
    std::string_view key = Trim(line.substr(0, eq));
    // Only the first '=' splits the line, so "Link=Server=x" keeps "Server=x" as its value.
    // Trimming comes before unquoting, so blanks inside quotes survive. A ';' later in the line is
    // part of the value.
    std::string_view value = Unquote(Trim(line.substr(eq + 1)));
    if (key.empty()) continue;
    current->entries.push_back(Entry{std::string(key), std::string(value)});
  }
  return file;
}

const IniFile::Section* IniFile::FindSection(std::string_view section) const {
  for (const Section& s : sections_) {
    if (EqualsIgnoringAsciiCase(s.name, section)) return &s;
  }
  return nullptr;
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
  // Windows merges repeated sections; the first matching key wins.
  for (const Section& s : sections_) {
    if (!EqualsIgnoringAsciiCase(s.name, section)) continue;
    for (const Entry& e : s.entries) {
      if (EqualsIgnoringAsciiCase(e.key, key)) return e.value;
    }
  }
  return std::nullopt;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
  auto value = Find(section, key);
  return value ? *value : std::string(fallback);
}

// Accepts an optional sign, then decimal digits or hexadecimal after "0x" or "$": "$1F" gives 31
// and "-0x10" gives -16.
long long IniFile::ReadInteger(std::string_view section, std::string_view key, long long fallback) const {
  auto value = Find(section, key);
  if (!value) return fallback;
  std::string_view s = *value;
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  auto hex_digit_at = [&s](std::size_t i) { return i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i])); };
  int base = 10;
  // The prefix counts only when a hex digit follows; otherwise "0x" is read as decimal and gives
  // 0.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && hex_digit_at(2)) {
    base = 16;
    s.remove_prefix(2);
  } else if (!s.empty() && s[0] == '$' && hex_digit_at(1)) {
    base = 16;
    s.remove_prefix(1);
  }
  // The magnitude is unsigned: a second sign is no digit.
  unsigned long long magnitude = 0;
  // Only the error code is checked, not where parsing stopped, so "12abc" gives 12, while text
  // without a leading digit or too large for 64 bits gives the fallback.
  if (std::from_chars(s.data(), s.data() + s.size(), magnitude, base).ec != std::errc()) return fallback;
  constexpr auto kMax = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
  if (!negative) return magnitude <= kMax ? static_cast<long long>(magnitude) : fallback;
  if (magnitude > kMax + 1) return fallback;
  // The lowest long long has magnitude kMax + 1, which does not fit the signed type, so it is
  // returned directly instead of being negated.
  return magnitude == kMax + 1 ? std::numeric_limits<long long>::min() : -static_cast<long long>(magnitude);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  // This value stands for "no usable number", so a missing key and text such as "yes" both lead to
  // the fallback. A file that holds this very number gets the fallback too.
  constexpr long long kAbsent = -0x7fffffffffffffffLL;
  long long v = ReadInteger(section, key, kAbsent);
  return v == kAbsent ? fallback : v != 0;
}

bool IniFile::HasSection(std::string_view section) const { return FindSection(section) != nullptr; }

// Collects keys from all sections of that name in file order; a repeated key is listed each time,
// although Find returns only its first value.
std::vector<std::string> IniFile::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  for (const Section& s : sections_) {
    if (!EqualsIgnoringAsciiCase(s.name, section)) continue;
    for (const Entry& e : s.entries) keys.push_back(e.key);
  }
  return keys;
}

}  // namespace korvan::ini
