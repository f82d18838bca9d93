/*
 * Asks the ODBC driver manager for its version over a connection handle that is never connected,
 * and shortens such a text to its first two parts. The handles live for one call, and a failure at
 * any checked step gives an empty text.
 */
#include "sqltool/app/main/driver_manager.h"

#include <sql.h>
#include <sqlext.h>

namespace lunvar {
namespace {

// Environment and connection handles, allocated for one question.
class Handles {
 public:
  Handles() {
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_))) return;
    // ODBC wants the version declared before a connection handle is allocated from the
    // environment.
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_))) dbc_ = SQL_NULL_HDBC;
  }
  ~Handles() {
    // An environment cannot be freed while a connection handle still hangs on it.
    if (dbc_ != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    if (env_ != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }
  Handles(const Handles&) = delete;
  Handles& operator=(const Handles&) = delete;
  SQLHDBC dbc() const { return dbc_; }

 private:
  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
};

}  // namespace

std::string DriverManagerVersion() {
  Handles handles;
  if (handles.dbc() == SQL_NULL_HDBC) return std::string();
  char text[64] = {};
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(SQLGetInfo(handles.dbc(), SQL_DM_VER, text, sizeof text, &length))) return std::string();
  text[sizeof text - 1] = '\0';
  return std::string(text);
}

std::string MajorMinor(const std::string& version) {
  std::size_t first = version.find('.');
  if (first == std::string::npos) return version;
  std::size_t second = version.find('.', first + 1);
  // "03.52.0017.0000" gives "03.52"; a text with fewer than two dots comes back whole.
  return second == std::string::npos ? version : version.substr(0, second);
}

}  // namespace lunvar
