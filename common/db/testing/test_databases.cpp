/*
 * Creates throwaway databases for tests and builds the strings that reach them. Make prepares
 * either a SQLite path in a temporary folder or a newly created PostgreSQL database, and stores
 * its ODBC attributes without a login. The login is added only when a connection string is asked
 * for, so the OLE DB text written to a data-link file does not get it from here. For PostgreSQL,
 * the server's own connection string is used both to create the database and, in the destructor,
 * to drop it.
 */
#include "common/db/testing/test_databases.h"

#include <cstdlib>
#include <fstream>

#include "common/db/data_link.h"
#include "common/db/wide_text.h"
#include "common/ini/ini_file.h"
#include "common/testing/unique_name.h"

namespace korvan::db::testing {
namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// Replaces (or adds) the Database attribute of an ODBC connection string.
std::string WithDatabase(const std::string& dsn, const std::string& database) {
  // Rebuilds the string attribute by attribute: "Driver=X;database=a" with "b" gives
  // "Driver=X;Database=b;". Empty parts are dropped, and each part kept ends in a semicolon.
  std::string result;
  std::size_t start = 0;
  bool replaced = false;
  while (start < dsn.size()) {
    std::size_t end = dsn.find(';', start);
    if (end == std::string::npos) end = dsn.size();
    std::string part = dsn.substr(start, end - start);
    std::size_t eq = part.find('=');
    std::string key = eq == std::string::npos ? part : part.substr(0, eq);
    if (ini::EqualsIgnoringAsciiCase(key, "Database")) {
      part = "Database=" + database;
      replaced = true;
    }
    if (!part.empty()) result += part + ";";
    start = end + 1;
  }
  if (!replaced) result += "Database=" + database + ";";
  return result;
}

std::string WithLogin(const std::string& attributes) {
  return attributes + (attributes.empty() || attributes.back() == ';' ? "" : ";") + "UID=" + HotelDatabaseUser() +
         ";PWD=" + HotelDatabasePassword() + ";";
}

}  // namespace

std::string EngineName(Engine engine) { return engine == Engine::kSqlite ? "SQLite" : "PostgreSQL"; }

bool PostgresRequired() { return Env("KORVAN_REQUIRE_PG") == "1"; }

std::unique_ptr<ScratchDatabase> ScratchDatabase::Make(Engine engine) {
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<ScratchDatabase> db(new ScratchDatabase());
  db->engine_ = engine;
  if (engine == Engine::kSqlite) {
    db->folder_ = std::make_unique<korvan::testing::TempDir>("korvan-db");
    db->attributes_ = "Driver=SQLite3;Database=" + (db->folder_->path() / "hotel.db").string() + ";";
    return db;
  }
  std::string admin = Env("KORVAN_TEST_PG_DSN");
  if (admin.empty()) return nullptr;
  // The name is stored before the database exists, so if a later step throws, the destructor still
  // tries the drop; "if exists" covers a database that was never created.
  db->postgres_name_ = korvan::testing::UniqueName("korvan_scratch");
  auto connection = Connection::Open(WithLogin(admin));
  connection->Execute("create database " + db->postgres_name_);
  db->attributes_ = WithDatabase(admin, db->postgres_name_);
  if (db->attributes_.back() != ';') db->attributes_ += ';';
  return db;
}

// An empty postgres_name_ marks a SQLite database, which has nothing to drop on a server.
// PostgreSQL refuses to drop the database a session is connected to, hence the server's own string
// here, and "with (force)" ends sessions a test left open. Exceptions must not leave a destructor,
// as that would terminate the test program.
ScratchDatabase::~ScratchDatabase() {
  if (postgres_name_.empty()) return;
  try {
    auto connection = Connection::Open(WithLogin(Env("KORVAN_TEST_PG_DSN")));
    connection->Execute("drop database if exists " + postgres_name_ + " with (force)");
  } catch (const std::exception&) {
    // The harness removes the whole cluster at the end of the run anyway.
  }
}

std::string ScratchDatabase::connection_string() const { return WithLogin(attributes_); }

std::unique_ptr<Connection> ScratchDatabase::Connect() const { return Connection::Open(connection_string()); }

void ScratchDatabase::WriteDataLink(const std::filesystem::path& path, bool utf16) const {
  WriteDataLinkFile(path, oledb(), utf16);
}

void WriteDataLinkFile(const std::filesystem::path& path, const std::string& oledb, bool utf16) {
  std::string text = "[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n" + oledb + "\r\n";
  std::ofstream out(path, std::ios::binary);
  if (!utf16) {
    out << text;
    return;
  }
  // The byte-order mark FF FE announces little-endian units, so the low byte goes first below: 'A'
  // (0x0041) is written as 41 00.
  out << '\xFF' << '\xFE';
  for (SQLWCHAR unit : internal::ToWide(text)) {
    out << static_cast<char>(unit & 0xFF) << static_cast<char>(unit >> 8);
  }
}

}  // namespace korvan::db::testing
