/*
 * Collects the settings from the INI file and the environment: the two paths are trimmed,
 * environment values are taken as they stand, and data_link keeps its initial value.
 */
#include "guestbridge/core/settings.h"

#include <cstdlib>

#include "common/ini/ini_file.h"

namespace tavik {
namespace {

std::string EnvironmentOr(const char* name, std::string_view fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::string(fallback);
  return value;
}

// Surrounding spaces never belong to a folder or file name here.
std::string TrimSpaces(std::string text) {
  auto first = text.find_first_not_of(' ');
  // A text of spaces only ends here; substr would throw with npos as its start.
  if (first == std::string::npos) return {};
  auto last = text.find_last_not_of(' ');
  // For "  a b " first is 2 and last is 4, so three characters remain and the inner space is kept.
  return text.substr(first, last - first + 1);
}

}  // namespace

TavikSettings LoadSettings(const std::filesystem::path& program_folder, std::string_view default_police_password) {
  korvan::ini::IniFile ini = korvan::ini::IniFile::Load(program_folder / kSettingsFileName);
  TavikSettings settings;
  settings.export_prefix = TrimSpaces(ini.ReadString(kSettingsSection, "XMLPATH", ""));
  settings.police_path = TrimSpaces(ini.ReadString(kSettingsSection, "GaxtPath", ""));
  settings.police_driver = EnvironmentOr("TAVIK_POLICE_DRIVER", kDefaultPoliceDriver);
  settings.police_password = EnvironmentOr("TAVIK_POLICE_PASSWORD", default_police_password);
  settings.hotel_code = EnvironmentOr("TAVIK_HOTEL_CODE", kDefaultHotelCode);
  settings.package_serial = EnvironmentOr("TAVIK_PACKAGE_SERIAL", kDefaultPackageSerial);
  return settings;
}

}  // namespace tavik
