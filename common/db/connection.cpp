/*
 * Opens ODBC connections, sends SQL with bound parameters and copies result sets into plain
 * values. Execute and Query create a statement handle for the one call and pass it to Run; Execute
 * then asks for the row count, while Query has FetchAll describe the columns and read the rows by
 * their described type. ServerClock and AppendRow are built on those two. A checked ODBC call that
 * fails throws DbError with diagnostics read from the handle concerned, so they must be read
 * before that handle is freed or used again. Transaction state is one flag on the connection,
 * which changes along with the driver's autocommit attribute.
 */
#include "common/db/connection.h"

#include <sqlext.h>
#include <sqlucode.h>

#include <cctype>
#include <cstring>
#include <mutex>

#include "common/db/wide_text.h"
#include "common/ini/ini_file.h"

namespace korvan::db {
namespace {

using internal::FromWide;
using internal::ToWide;
using internal::WideString;

// Warnings count as success, and so does a truncated read, which arrives as SQL_SUCCESS_WITH_INFO.
// SQL_NO_DATA does not, so callers that expect it test for it first.
bool Succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// Owns one statement handle.
class StatementHandle {
 public:
  StatementHandle(SQLHDBC dbc, std::chrono::seconds timeout) {
    if (!Succeeded(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt_))) {
      // The destructor does not run when a constructor throws, and there is no statement to ask
      // for details, so the diagnostics come from the connection.
      stmt_ = SQL_NULL_HSTMT;
      throw DbError("cannot allocate an ODBC statement", ReadDiagnostics(SQL_HANDLE_DBC, dbc));
    }
    if (timeout.count() > 0) {
      // ODBC takes integer attributes inside the pointer argument itself: 30 seconds is passed as
      // the pointer value 30, not as the address of a 30.
      SQLSetStmtAttr(stmt_, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeout.count())),
                     0);
    }
  }
  ~StatementHandle() {
    if (stmt_ != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
  }
  // A copy would free the same handle a second time.
  StatementHandle(const StatementHandle&) = delete;
  StatementHandle& operator=(const StatementHandle&) = delete;
  SQLHSTMT get() const { return stmt_; }

  // SQL_NO_DATA passes because an ODBC 3 driver returns it from execution when an update or delete
  // touched no row, which is not an error. The read loops look for it before they call this.
  void Check(SQLRETURN rc, const char* what) const {
    if (!Succeeded(rc) && rc != SQL_NO_DATA) throw DbError(what, ReadDiagnostics(SQL_HANDLE_STMT, stmt_));
  }

 private:
  SQLHSTMT stmt_ = SQL_NULL_HSTMT;
};

// Parameter buffers must stay put from binding until execution.
struct BoundParameter {
  WideString text;
  std::int64_t integer = 0;
  double floating = 0;
  unsigned char bit = 0;
  SQL_TIMESTAMP_STRUCT timestamp{};
  std::string bytes;
  // Byte length of `text` or `bytes`, or SQL_NULL_DATA. The number, bit and timestamp branches
  // pass no indicator and leave this at 0.
  SQLLEN indicator = 0;
};

// SQLBindParameter records addresses, not values; the driver reads through them during SQLExecute.
// That is why the caller owns `bound` and has to keep it unchanged until execution is over.
void BindParameters(const StatementHandle& stmt, const Params& params, std::vector<BoundParameter>& bound) {
  // Sized once, before the first address is taken. Growing the vector inside the loop could move
  // earlier elements and leave the driver with dangling pointers.
  bound.resize(params.size());
  for (std::size_t i = 0; i < params.size(); ++i) {
    BoundParameter& b = bound[i];
    // ODBC numbers parameters from 1, so params[0] fills the first `?`.
    SQLUSMALLINT number = static_cast<SQLUSMALLINT>(i + 1);
    // Stays SQL_ERROR when no branch matches, so an alternative added to Value without a branch
    // here throws instead of running unbound.
    SQLRETURN rc = SQL_ERROR;
    const Value::Variant& v = params[i].variant();
    if (std::holds_alternative<Null>(v)) {
      // For NULL the indicator alone carries the value and the data pointer is null. VARCHAR(1) is
      // only a nominal type, since a Null does not say which type it stands in for.
      b.indicator = SQL_NULL_DATA;
      rc = SQLBindParameter(stmt.get(), number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0,
                            &b.indicator);
    } else if (auto* s = std::get_if<std::string>(&v)) {
      b.text = ToWide(*s);
      // The indicator counts bytes while the column size below counts UTF-16 units: "abc" gives 6
      // and 3.
      b.indicator = static_cast<SQLLEN>(b.text.size() * sizeof(SQLWCHAR));
      // A column size of 0 can be refused by a driver, so empty text is declared with size 1. The
      // indicator remains 0, and an empty string is what gets sent.
      SQLULEN size = b.text.empty() ? 1 : b.text.size();
      // SQL Server's nvarchar(n) ends at 4000 units, so a text of 4001 goes as the long type.
      SQLSMALLINT sql_type = size > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
      rc = SQLBindParameter(stmt.get(), number, SQL_PARAM_INPUT, SQL_C_WCHAR, sql_type, size, 0, b.text.data(),
                            b.indicator, &b.indicator);
    } else if (auto* n = std::get_if<std::int64_t>(&v)) {
      b.integer = *n;
      rc = SQLBindParameter(stmt.get(), number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &b.integer, 0,
                            nullptr);
    } else if (auto* d = std::get_if<double>(&v)) {
      b.floating = *d;
      rc = SQLBindParameter(stmt.get(), number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &b.floating, 0,
                            nullptr);
    } else if (auto* flag = std::get_if<bool>(&v)) {
      b.bit = *flag ? 1 : 0;
      rc = SQLBindParameter(stmt.get(), number, SQL_PARAM_INPUT, SQL_C_BIT, SQL_BIT, 1, 0, &b.bit, 0, nullptr);
    } else if (auto* t = std::get_if<Timestamp>(&v)) {
      b.timestamp.year = static_cast<SQLSMALLINT>(t->year);
      b.timestamp.month = static_cast<SQLUSMALLINT>(t->month);
      b.timestamp.day = static_cast<SQLUSMALLINT>(t->day);
      b.timestamp.hour = static_cast<SQLUSMALLINT>(t->hour);
      b.timestamp.minute = static_cast<SQLUSMALLINT>(t->minute);
      b.timestamp.second = static_cast<SQLUSMALLINT>(t->second);
      // ODBC counts the fraction in nanoseconds: 7 ms becomes 7000000.
      b.timestamp.fraction = static_cast<SQLUINTEGER>(t->millisecond) * 1000000u;
      // 23 is the length of yyyy-mm-dd hh:mm:ss.fff, and 3 the number of fraction digits.
      rc = SQLBindParameter(stmt.get(), number, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 23, 3,
                            &b.timestamp, sizeof b.timestamp, nullptr);
    } else if (auto* raw = std::get_if<Bytes>(&v)) {
      b.bytes = raw->data;
      b.indicator = static_cast<SQLLEN>(b.bytes.size());
      // As with text, empty data is declared with size 1 but sent with length 0.
      SQLULEN size = b.bytes.empty() ? 1 : b.bytes.size();
      rc = SQLBindParameter(stmt.get(), number, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_VARBINARY, size, 0, b.bytes.data(),
                            b.indicator, &b.indicator);
    }
    stmt.Check(rc, "cannot bind a statement parameter");
  }
}

// Runs `sql` with its parameters on a fresh statement.
void Run(const StatementHandle& stmt, std::string_view sql, const Params& params) {
  WideString text = ToWide(sql);
  // The bound addresses point into this local and die with it on return. The caller may fetch from
  // the statement afterwards but must not execute it again.
  std::vector<BoundParameter> bound;
  // Without parameters there is nothing to bind, so the separate prepare step is skipped.
  if (params.empty()) {
    stmt.Check(SQLExecDirectW(stmt.get(), text.data(), static_cast<SQLINTEGER>(text.size())), "statement failed");
    return;
  }
  stmt.Check(SQLPrepareW(stmt.get(), text.data(), static_cast<SQLINTEGER>(text.size())), "cannot prepare statement");
  BindParameters(stmt, params, bound);
  stmt.Check(SQLExecute(stmt.get()), "statement failed");
}

// Reads one column piece by piece: each SQLGetData call goes on where the last one stopped.
// SQL_SUCCESS marks the final piece, SQL_SUCCESS_WITH_INFO means more is waiting, and SQL_NO_DATA
// means everything has been delivered.
Value ReadWideText(const StatementHandle& stmt, SQLUSMALLINT column) {
  // Collected as UTF-16 and converted once: a character outside the BMP may
  // have its two halves in different pieces.
  WideString result;
  SQLWCHAR chunk[2048];
  bool any = false;
  while (true) {
    SQLLEN indicator = 0;
    SQLRETURN rc = SQLGetData(stmt.get(), column, SQL_C_WCHAR, chunk, sizeof chunk, &indicator);
    if (rc == SQL_NO_DATA) break;
    stmt.Check(rc, "cannot read a text column");
    if (indicator == SQL_NULL_DATA) return Value();
    any = true;
    std::size_t units;
    // The indicator tells how many bytes were left before this call, not how many were copied.
    // With a 4096-byte chunk, a text of 3000 units first reports 6000 and yields 2047 units, then
    // reports 1906 and yields the other 953. Exactly 4096 also counts as cut off, because the
    // terminator needs room too.
    if (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof chunk)) {
      units = sizeof chunk / sizeof chunk[0] - 1;  // the chunk is full but for its terminator
    } else {
      units = static_cast<std::size_t>(indicator) / sizeof(SQLWCHAR);
    }
    result.append(chunk, units);
    if (rc == SQL_SUCCESS) break;
  }
  // `any` is false when the first call already found no data; the result is then empty text, not
  // NULL.
  return any ? Value(FromWide(result.data(), result.size())) : Value(std::string());
}

// Works like ReadWideText, but binary pieces have no terminator, so a chunk is filled completely.
// 20000 bytes arrive as 8192, 8192 and 3616.
Value ReadBinary(const StatementHandle& stmt, SQLUSMALLINT column) {
  std::string result;
  char chunk[8192];
  while (true) {
    SQLLEN indicator = 0;
    SQLRETURN rc = SQLGetData(stmt.get(), column, SQL_C_BINARY, chunk, sizeof chunk, &indicator);
    if (rc == SQL_NO_DATA) break;
    stmt.Check(rc, "cannot read a binary column");
    if (indicator == SQL_NULL_DATA) return Value();
    // The comparison is strict because a remainder of exactly 8192 bytes fits the chunk whole.
    std::size_t n = (indicator == SQL_NO_TOTAL || indicator > static_cast<SQLLEN>(sizeof chunk))
                        ? sizeof chunk
                        : static_cast<std::size_t>(indicator);
    result.append(chunk, n);
    if (rc == SQL_SUCCESS) break;
  }
  return Value(Bytes{std::move(result)});
}

// Picks the C type to fetch from the SQL type the driver described. In every branch a NULL column
// becomes an empty Value, recognised by the indicator and not by the buffer, which would otherwise
// look like 0 or false.
Value ReadColumn(const StatementHandle& stmt, SQLUSMALLINT column, SQLSMALLINT type) {
  SQLLEN indicator = 0;
  switch (type) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT: {
      std::int64_t n = 0;
      stmt.Check(SQLGetData(stmt.get(), column, SQL_C_SBIGINT, &n, 0, &indicator), "cannot read a column");
      return indicator == SQL_NULL_DATA ? Value() : Value(static_cast<long long>(n));
    }
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: {
      double d = 0;
      stmt.Check(SQLGetData(stmt.get(), column, SQL_C_DOUBLE, &d, 0, &indicator), "cannot read a column");
      return indicator == SQL_NULL_DATA ? Value() : Value(d);
    }
    case SQL_BIT: {
      unsigned char bit = 0;
      stmt.Check(SQLGetData(stmt.get(), column, SQL_C_BIT, &bit, 0, &indicator), "cannot read a column");
      return indicator == SQL_NULL_DATA ? Value() : Value(bit != 0);
    }
    // Both the ODBC 3 codes and the older ODBC 2 ones are accepted. A pure date is fetched as a
    // timestamp too, and its time part comes back as zero.
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_DATE: {
      SQL_TIMESTAMP_STRUCT ts{};
      stmt.Check(SQLGetData(stmt.get(), column, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &indicator),
                 "cannot read a date-time column");
      if (indicator == SQL_NULL_DATA) return Value();
      Timestamp t;
      t.year = ts.year;
      t.month = ts.month;
      t.day = ts.day;
      t.hour = ts.hour;
      t.minute = ts.minute;
      t.second = ts.second;
      // Nanoseconds are cut down to milliseconds, not rounded: 123999999 gives 123.
      t.millisecond = static_cast<int>(ts.fraction / 1000000u);
      return Value(t);
    }
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return ReadBinary(stmt, column);
    // Types not listed above are converted to text by the driver. Decimal and numeric columns land
    // here, which keeps their digits exact where a double might not.
    default: return ReadWideText(stmt, column);
  }
}

Rows FetchAll(const StatementHandle& stmt) {
  Rows rows;
  SQLSMALLINT count = 0;
  stmt.Check(SQLNumResultCols(stmt.get(), &count), "cannot count result columns");
  // A statement that produces no result set has no columns, so the answer is an empty list, not an
  // error.
  if (count <= 0) return rows;
  // One list of names is shared by all rows, so it costs nothing per row and lives as long as the
  // last row that uses it.
  auto names = std::make_shared<std::vector<std::string>>();
  std::vector<SQLSMALLINT> types;
  for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(count); ++c) {
    SQLWCHAR name[256] = {};
    SQLSMALLINT name_length = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    stmt.Check(SQLDescribeColW(stmt.get(), c, name, 256, &name_length, &type, &size, &digits, &nullable),
               "cannot describe a result column");
    // The driver reports the full name length even when it had to cut the name, so a 300-character
    // name is limited to the 255 units the buffer holds before its terminator.
    std::size_t n = name_length < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(name_length), 255);
    names->push_back(FromWide(name, n));
    types.push_back(type);
  }
  while (true) {
    SQLRETURN rc = SQLFetch(stmt.get());
    if (rc == SQL_NO_DATA) break;
    stmt.Check(rc, "cannot fetch a row");
    std::vector<Value> values;
    values.reserve(types.size());
    // Columns are read from left to right, once each. ODBC drivers need not support SQLGetData in
    // another order.
    for (std::size_t c = 0; c < types.size(); ++c) {
      values.push_back(ReadColumn(stmt, static_cast<SQLUSMALLINT>(c + 1), types[c]));
    }
    rows.emplace_back(names, std::move(values));
  }
  return rows;
}

// AppendRow puts table and column names straight into the SQL, because names cannot be bound as
// parameters, and this check limits what gets there. "room_no" passes; "", "2nd", "dbo.room" and
// names over 128 characters do not.
bool IsPlainIdentifier(std::string_view name) {
  if (name.empty() || name.size() > 128) return false;
  for (char c : name) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  }
  return !std::isdigit(static_cast<unsigned char>(name.front()));
}

// Looks for a known word anywhere in the upper-cased name, so "Microsoft SQL Server" gives
// kSqlServer. An empty or unknown name gives kOther.
Dialect DialectFromName(const std::string& dbms) {
  auto contains = [&](const char* word) {
    std::string upper = dbms;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper.find(word) != std::string::npos;
  };
  if (contains("SQL SERVER")) return Dialect::kSqlServer;
  if (contains("POSTGRES")) return Dialect::kPostgreSql;
  if (contains("SQLITE")) return Dialect::kSqlite;
  if (contains("ACCESS") || contains("MDB")) return Dialect::kAccess;
  return Dialect::kOther;
}

std::string OpenFailureSummary(const std::vector<Diagnostic>& diagnostics) {
  // Starts from the first record's state; the loop then lets a missing-driver record at any
  // position override it, since that record names the actual cause.
  std::string state = diagnostics.empty() ? std::string() : diagnostics.front().sqlstate;
  for (const Diagnostic& d : diagnostics) {
    // unixODBC reports a driver it cannot load as 01000 "Can't open lib".
    if (d.sqlstate == "IM002" || d.message.find("Can't open lib") != std::string::npos) state = "IM002";
  }
  if (state == "IM002")
    return "the ODBC driver named in the connection string is not installed or not registered with unixODBC";
  // 28000 is the standard state for a refused login, 28P01 PostgreSQL's own for a wrong password.
  if (state == "28000" || state == "28P01") return "the database refused the login";
  // Class 08 covers connection errors, so 08001 and 08S01 both match by prefix.
  if (state.rfind("08", 0) == 0) return "cannot reach the database server";
  return "cannot connect to the database";
}

}  // namespace

SQLHENV Environment() {
  // A local static is initialised once, even if several threads get here together. A failed
  // allocation is remembered as a null handle, so later calls throw as well and do not retry.
  static SQLHENV env = [] {
    SQLHENV handle = SQL_NULL_HENV;
    if (!Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handle))) return SQLHENV(SQL_NULL_HENV);
    // The ODBC version has to be set before a connection handle can be allocated from this
    // environment.
    SQLSetEnvAttr(handle, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    return handle;
  }();
  if (env == SQL_NULL_HENV) throw DbError("cannot create the ODBC environment");
  return env;
}

const Value& Row::operator[](std::string_view column) const {
  for (std::size_t i = 0; i < columns_->size(); ++i) {
    // With duplicate column names the first one wins; the others can be reached by index only.
    if (ini::EqualsIgnoringAsciiCase((*columns_)[i], column)) return values_[i];
  }
  throw DbError("result has no column " + std::string(column));
}

bool Row::Has(std::string_view column) const {
  for (const std::string& name : *columns_) {
    if (ini::EqualsIgnoringAsciiCase(name, column)) return true;
  }
  return false;
}

std::unique_ptr<Connection> Connection::Open(const std::string& connection_string, std::chrono::seconds login_timeout) {
  SQLHENV env = Environment();
  // The object exists before its handle, so an exception further down lets the destructor clean
  // up. The failure branches below reset dbc_ to null to keep it from touching a handle that is
  // not there.
  std::unique_ptr<Connection> connection(new Connection());
  if (!Succeeded(SQLAllocHandle(SQL_HANDLE_DBC, env, &connection->dbc_))) {
    connection->dbc_ = SQL_NULL_HDBC;
    throw DbError("cannot allocate an ODBC connection", ReadDiagnostics(SQL_HANDLE_ENV, env));
  }
  // A login timeout takes effect only if set before connecting.
  SQLSetConnectAttr(connection->dbc_, SQL_ATTR_LOGIN_TIMEOUT,
                    reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(login_timeout.count())), 0);
  WideString text = ToWide(connection_string);
  SQLWCHAR out[1024];
  SQLSMALLINT out_length = 0;
  SQLRETURN rc = SQLDriverConnectW(connection->dbc_, nullptr, text.data(), static_cast<SQLSMALLINT>(text.size()), out,
                                   1024, &out_length, SQL_DRIVER_NOPROMPT);
  if (!Succeeded(rc)) {
    // Diagnostics belong to the handle and have to be copied out before it is freed.
    auto diagnostics = ReadDiagnostics(SQL_HANDLE_DBC, connection->dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, connection->dbc_);
    connection->dbc_ = SQL_NULL_HDBC;
    // Computed in a statement of its own because the next line moves `diagnostics` away, and the
    // order in which arguments are evaluated is not fixed.
    std::string summary = OpenFailureSummary(diagnostics);
    throw DbError(summary, std::move(diagnostics));
  }
  SQLWCHAR name[256] = {};
  SQLSMALLINT name_bytes = 0;
  if (Succeeded(SQLGetInfoW(connection->dbc_, SQL_DBMS_NAME, name, sizeof name, &name_bytes))) {
    // SQLGetInfoW measures in bytes: 20 bytes are 10 units. If the call fails the name stays empty
    // and the dialect becomes kOther.
    std::size_t units = std::min<std::size_t>(static_cast<std::size_t>(name_bytes) / sizeof(SQLWCHAR), 255);
    connection->dbms_name_ = FromWide(name, units);
  }
  connection->dialect_ = DialectFromName(connection->dbms_name_);
  return connection;
}

Connection::~Connection() {
  if (dbc_ == SQL_NULL_HDBC) return;
  // ODBC refuses to disconnect while a transaction is open, so the rollback has to come first.
  // Results are ignored because a destructor must not throw.
  if (in_transaction_) {
    SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
  }
  SQLDisconnect(dbc_);
  SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
}

long long Connection::Execute(std::string_view sql, const Params& params) {
  StatementHandle stmt(dbc_, command_timeout_);
  Run(stmt, sql, params);
  SQLLEN count = -1;
  // Not every driver can tell the row count; a failed call is answered with -1 as well.
  if (!Succeeded(SQLRowCount(stmt.get(), &count))) count = -1;
  return count;
}

Rows Connection::Query(std::string_view sql, const Params& params) {
  StatementHandle stmt(dbc_, command_timeout_);
  Run(stmt, sql, params);
  return FetchAll(stmt);
}

// Picks the query for the dialect found at Open and runs it through Query, then takes the first
// column of the first row. An empty result or a value that is not a date-time throws.
Timestamp Connection::ServerClock() {
  const char* sql = "select current_timestamp";
  switch (dialect_) {
    case Dialect::kSqlServer: sql = "select getdate()"; break;
    // localtimestamp has no time zone, and (3) limits it to the milliseconds that Timestamp holds.
    case Dialect::kPostgreSql: sql = "select localtimestamp(3)"; break;
    // SQLite has no date-time type, so strftime returns text; %f supplies seconds with three
    // decimals.
    case Dialect::kSqlite: sql = "select strftime('%Y-%m-%d %H:%M:%f','now','localtime')"; break;
    case Dialect::kAccess: sql = "select now()"; break;
    case Dialect::kOther: break;
  }
  Rows rows = Query(sql);
  if (rows.empty() || rows.front().size() == 0) throw DbError("the server clock query returned no row");
  auto t = rows.front()[0].AsTimestamp();
  if (!t) throw DbError("the server clock query returned no date-time: " + rows.front()[0].AsText());
  return *t;
}

void Connection::AppendRow(std::string_view table, const std::vector<std::pair<std::string, Value>>& columns) {
  if (!IsPlainIdentifier(table)) throw DbError("not a plain table name: " + std::string(table));
  if (columns.empty()) throw DbError("no column to append to " + std::string(table));
  std::string names, markers;
  Params params;
  // Names, markers and parameters grow together, so the n-th `?` matches the n-th name. Columns
  // name and age of table guest give "insert into guest (name, age) values (?, ?)".
  for (const auto& [name, value] : columns) {
    if (!IsPlainIdentifier(name)) throw DbError("not a plain column name: " + name);
    if (!names.empty()) {
      names += ", ";
      markers += ", ";
    }
    names += name;
    markers += "?";
    params.push_back(value);
  }
  Execute("insert into " + std::string(table) + " (" + names + ") values (" + markers + ")", params);
}

void Connection::BeginTransaction() {
  if (in_transaction_) throw DbError("a transaction is already open");
  // ODBC has no call to begin a transaction: with autocommit off, the next statement opens one.
  // The flag is set only once this has worked.
  SQLRETURN rc = SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
  if (!Succeeded(rc)) throw DbError("cannot start a transaction", ReadDiagnostics(SQL_HANDLE_DBC, dbc_));
  in_transaction_ = true;
}

void Connection::EndTransaction(SQLSMALLINT completion) {
  if (!in_transaction_) throw DbError("no transaction is open");
  // Cleared before the outcome is known, so after a failed commit or rollback a second call throws
  // "no transaction is open".
  in_transaction_ = false;
  SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc_, completion);
  // The next call on this handle discards its diagnostics, so they are saved before autocommit is
  // switched back on.
  auto diagnostics = Succeeded(rc) ? std::vector<Diagnostic>{} : ReadDiagnostics(SQL_HANDLE_DBC, dbc_);
  SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
  if (!Succeeded(rc)) {
    throw DbError(completion == SQL_COMMIT ? "commit failed" : "rollback failed", std::move(diagnostics));
  }
}

void Connection::Commit() { EndTransaction(SQL_COMMIT); }
void Connection::Rollback() { EndTransaction(SQL_ROLLBACK); }

bool Connection::Alive() const {
  SQLUINTEGER dead = SQL_CD_FALSE;
  SQLRETURN rc = SQLGetConnectAttr(dbc_, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
  // A driver that cannot answer the question counts as alive; only an explicit "dead" gives false.
  return !Succeeded(rc) || dead != SQL_CD_TRUE;
}

}  // namespace korvan::db
