// ODBC connection strings for a server the user names in the connect dialog
// or picks in the object browser.
//
// The driver is named by LUNVAR_ODBC_DRIVER (default: the FreeTDS driver).
// Every value is written as the driver's grammar requires (in braces where
// the driver reads them), so a password such as "x;Database=other" stays a
// password; a value the driver cannot carry is refused. The string may hold a password: it is never logged
// or shown.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace lunvar {

// Application names the server sees for the query windows and for the
// object browser.
inline constexpr const char* kQueryApplicationName = "Tamblor";
inline constexpr const char* kBrowserApplicationName = "Tamblor-对象浏览器";

inline constexpr const char* kDefaultOdbcDriver = "FreeTDS";

// How a driver reads its connection string.
enum class DriverGrammar {
  kFreeTds,   // braced values end at "};", no escape
  kPostgres,  // braces (with "}" doubled) around the password only
};

struct ServerLogin {
  // "host", "host,port" or "host\\instance".
  std::string server;
  std::string user;
  std::string password;
  bool sql_auth = false;
};

// The value cannot be put into a connection string for the driver.
class ConnectionStringError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// LUNVAR_ODBC_DRIVER, or the default.
std::string OdbcDriverName();
// The grammar of a driver by its name: the PostgreSQL drivers, else FreeTDS.
DriverGrammar GrammarOf(std::string_view driver);

// One "key={value};" item. Throws ConnectionStringError when the driver
// cannot carry `value`.
std::string ConnectionItem(std::string_view key, std::string_view value, DriverGrammar grammar);

// The connection string for `login` through `driver`: SQL Server
// authentication gives the user and password, Windows authentication the
// driver's trusted (Kerberos) login; `application` goes into the driver's
// application-name attribute where it has one. A server "host,port" gives
// the port separately. Throws ConnectionStringError.
std::string BuildConnectionString(const ServerLogin& login, std::string_view application, std::string_view driver);

}  // namespace lunvar
