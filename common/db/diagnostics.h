// ODBC diagnostic records and the error the database layer throws.
#pragma once

#include <sql.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace korvan::db {

// One diagnostic record of an ODBC handle.
struct Diagnostic {
  std::string sqlstate;  // five characters, e.g. "42S02"
  long native = 0;       // the server's own error number
  std::string message;   // UTF-8
};

// Every diagnostic record of `handle` (of ODBC handle type `type`), in order.
std::vector<Diagnostic> ReadDiagnostics(SQLSMALLINT type, SQLHANDLE handle);

// A failed database operation. what() is a readable one-line summary;
// diagnostics() holds every record the driver gave.
class DbError : public std::runtime_error {
 public:
  DbError(const std::string& summary, std::vector<Diagnostic> diagnostics = {});
  const std::vector<Diagnostic>& diagnostics() const { return diagnostics_; }
  // SQLSTATE of the first record, or "" when there is none.
  std::string sqlstate() const;

 private:
  std::vector<Diagnostic> diagnostics_;
};

}  // namespace korvan::db
