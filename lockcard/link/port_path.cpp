/*
 * Finds the device path for a port number by walking the comma-separated setting once. A matching
 * COMn item ends the walk at once, while a pattern is only remembered, so a named port wins
 * wherever its item stands.
 */
#include "lockcard/link/port_path.h"

#include <cctype>
#include <charconv>

namespace keslo {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// "COMn" -> n, or nullopt when `name` is not of that form.
std::optional<int32_t> ComNumber(std::string_view name) {
  name = Trim(name);
  if (name.size() < 4) return std::nullopt;
  for (std::size_t i = 0; i < 3; ++i) {
    if (std::toupper(static_cast<unsigned char>(name[i])) != "COM"[i]) return std::nullopt;
  }
  int32_t n = 0;
  const char* first = name.data() + 3;
  const char* last = name.data() + name.size();
  auto [ptr, ec] = std::from_chars(first, last, n);
  // The whole rest must be a number that fits: "COM3x", "COM 3" and overflowing digits are all
  // refused.
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return n;
}

void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  // The search resumes behind the inserted text, so a replacement is not scanned again.
  for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + with.size())) {
    text.replace(pos, what.size(), with);
  }
}

std::string ExpandPattern(std::string_view pattern, int32_t port) {
  std::string path(pattern);
  ReplaceAll(path, "{n-1}", std::to_string(port - 1));
  ReplaceAll(path, "{n}", std::to_string(port));
  return path;
}

}  // namespace

std::optional<std::string> PortDevicePath(int32_t port, std::string_view setting) {
  if (port < 1) return std::nullopt;
  std::optional<std::string> from_pattern;
  while (!setting.empty()) {
    const std::size_t comma = setting.find(',');
    const std::string_view item = Trim(setting.substr(0, comma));
    setting = comma == std::string_view::npos ? std::string_view() : setting.substr(comma + 1);
    if (item.empty()) continue;
    const std::size_t eq = item.find('=');
    // An item with '=' is never used as a pattern, even if its left side is no COMn name or its
    // path is empty.
    if (eq != std::string_view::npos) {
      const auto n = ComNumber(item.substr(0, eq));
      const std::string_view path = Trim(item.substr(eq + 1));
      if (n && *n == port && !path.empty()) return std::string(path);
      continue;
    }
    // A later pattern overwrites an earlier one. For port 2, "/dev/ttyS{n-1}" gives "/dev/ttyS1".
    from_pattern = ExpandPattern(item, port);
  }
  return from_pattern;
}

}  // namespace keslo
