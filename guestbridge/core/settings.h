// The bridge's settings: Tavik.INF beside the program, and the few values
// that live in the environment because they belong to the installation
// rather than to the settings file.
//
//   Tavik.INF [Tavik] XMLPATH   prefix of every package file name (the police
//                               drop folder with its trailing '/'); empty: no
//                               export
//   Tavik.INF [Tavik] GaxtPath  path of the police database file
//   TAVIK_POLICE_DRIVER         ODBC driver of the police database
//                               (default "MDBTools")
//   TAVIK_POLICE_PASSWORD       police database password (default: the one
//                               the program was built with)
//   TAVIK_HOTEL_CODE            hotel code in every package head
//   TAVIK_PACKAGE_SERIAL        package serial in every package head
//
// An unset or empty variable gives the default. Texts read from Tavik.INF are
// kept as the file's bytes (GBK).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tavik {

inline constexpr char kSettingsFileName[] = "Tavik.INF";
inline constexpr char kSettingsSection[] = "Tavik";
inline constexpr char kDataLinkFileName[] = "KORVAN.udl";
inline constexpr char kDefaultPoliceDriver[] = "MDBTools";
inline constexpr char kDefaultHotelCode[] = "0000000000";
inline constexpr char kDefaultPackageSerial[] = "0000000000000000000000";

struct TavikSettings {
  std::string export_prefix;  // XMLPATH, trimmed
  std::string police_path;    // GaxtPath, trimmed
  std::string police_driver = kDefaultPoliceDriver;
  std::string police_password;  // never logged or shown
  std::string hotel_code = kDefaultHotelCode;
  std::string package_serial = kDefaultPackageSerial;
  // The hotel database's data-link file, resolved against the current
  // directory as the front desk's installation expects.
  std::filesystem::path data_link = kDataLinkFileName;
};

// Reads Tavik.INF in `program_folder` (a missing or unreadable file gives
// empty values) and the environment. `default_police_password` is the
// build's own value.
TavikSettings LoadSettings(const std::filesystem::path& program_folder, std::string_view default_police_password);

}  // namespace tavik
