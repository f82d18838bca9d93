// INI files read the way the Windows profile functions read them (Tavik.INF,
// SystemPara.INF and the other settings files), with every lookup kind run
// over every section and key the file holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/ini/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using korvan::ini::IniFile;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const IniFile file = IniFile::Parse(text);
  // Section names are not listed by the reader: try the lines that look
  // like section heads, plus one that is surely absent.
  std::size_t start = 0;
  int heads = 0;
  while (start < text.size() && heads < 64) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    const std::size_t open = line.find('[');
    const std::size_t close = line.find(']');
    if (open != std::string_view::npos && close != std::string_view::npos && open < close) {
      ++heads;
      const std::string_view section = line.substr(open + 1, close - open - 1);
      file.HasSection(section);
      for (const std::string& key : file.Keys(section)) {
        file.ReadString(section, key, "");
        file.ReadInteger(section, key, -1);
        file.ReadBool(section, key, false);
      }
    }
    start = end + 1;
  }
  file.Find("no such section", "no such key");
  return 0;
}
