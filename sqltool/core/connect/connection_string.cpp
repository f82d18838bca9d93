/*
 * Builds an ODBC connection string item by item. BuildConnectionString takes the grammar from the
 * driver's name, splits the port off the server and passes the values through ConnectionItem,
 * which writes each in a form that the driver reads back as one value, or throws. A throw from any
 * item ends the whole build, so the caller never gets a partial string.
 */
#include "sqltool/core/connect/connection_string.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace lunvar {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// "host,port" → host and port; anything else is the host alone.
std::pair<std::string, std::string> SplitPort(std::string_view server) {
  // The last comma splits: "db1,1433" gives "db1" and "1433". "db1," gives an empty port, for
  // which no Port item is written.
  std::size_t comma = server.rfind(',');
  if (comma == std::string_view::npos) return {std::string(server), std::string()};
  return {std::string(server.substr(0, comma)), std::string(server.substr(comma + 1))};
}

}  // namespace

std::string OdbcDriverName() {
  const char* value = std::getenv("LUNVAR_ODBC_DRIVER");
  // A variable that is set but empty counts as not set.
  return value != nullptr && *value != '\0' ? std::string(value) : std::string(kDefaultOdbcDriver);
}

DriverGrammar GrammarOf(std::string_view driver) {
  // The match is a substring in any letter case, so "PostgreSQL Unicode" gives kPostgres; every
  // name without "postgres" in it is taken as FreeTDS.
  return Lower(driver).find("postgres") != std::string::npos ? DriverGrammar::kPostgres : DriverGrammar::kFreeTds;
}

std::string ConnectionItem(std::string_view key, std::string_view value, DriverGrammar grammar) {
  // Makes the exception but leaves the throw to the caller. The text names the key and the reason,
  // not the value, so a refused password does not end up in an error message.
  auto refuse = [&](const char* why) { return ConnectionStringError(std::string(key) + "：" + why); };
  // A zero character would end the string early wherever it is read as a C string.
  if (value.find('\0') != std::string_view::npos) throw refuse("值中含有零字符");
  std::string braced;
  if (grammar == DriverGrammar::kFreeTds) {
    // The driver ends a braced value at the first "};" and knows no escape.
    if (value.find("};") != std::string_view::npos) throw refuse("驱动程序不能接受含有“};”的值");
    braced = value;
  } else if (key == "PWD" || key == "Driver") {
    // Each "}" is doubled so that the driver can tell it from the closing one: the password
    // "a}b;c" becomes "PWD={a}}b;c};".
    for (char c : value) {
      braced += c;
      if (c == '}') braced += '}';
    }
  } else {
    // The PostgreSQL driver reads braces around the password only; other
    // values run to the next ";".
    if (value.find(';') != std::string_view::npos) throw refuse("驱动程序不能接受含有“;”的值");
    if (!value.empty() && value.front() == '{') throw refuse("驱动程序不能接受以“{”开头的值");
    return std::string(key) + "=" + std::string(value) + ";";
  }
  return std::string(key) + "={" + braced + "};";
}

std::string BuildConnectionString(const ServerLogin& login, std::string_view application, std::string_view driver) {
  const DriverGrammar grammar = GrammarOf(driver);
  auto [host, port] = SplitPort(login.server);
  std::string text = ConnectionItem("Driver", driver, grammar);
  text += ConnectionItem("Server", host, grammar);
  if (!port.empty()) text += ConnectionItem("Port", port, grammar);
  if (grammar == DriverGrammar::kFreeTds) {
    if (login.sql_auth) {
      text += ConnectionItem("UID", login.user, grammar);
      text += ConnectionItem("PWD", login.password, grammar);
    } else {
      // The login's user and password are left out on this path, even when they are filled in.
      text += "Trusted_Connection=Yes;";
    }
    text += ConnectionItem("APP", application, grammar);
  } else {
    // PostgreSQL: the login's own database; a trusted login goes without a
    // password.
    if (login.sql_auth) {
      text += ConnectionItem("UID", login.user, grammar);
      text += ConnectionItem("PWD", login.password, grammar);
    }
  }
  return text;
}

}  // namespace lunvar
