// Scratch databases for tests: a fresh SQLite file or a fresh PostgreSQL
// database on the test server started by scripts/test.sh.
//
// Every scratch database is empty when made and removed when the object
// goes, so tests running in parallel never see each other's tables.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/db/connection.h"
#include "common/testing/temp_dir.h"

namespace korvan::db::testing {

enum class Engine { kSqlite, kPostgres };

// "SQLite" or "PostgreSQL", for test names.
std::string EngineName(Engine engine);

// True when KORVAN_REQUIRE_PG=1: a PostgreSQL test must fail, not skip,
// when the test server is missing.
bool PostgresRequired();

class ScratchDatabase {
 public:
  // Null when the engine is PostgreSQL and no test server is configured
  // (KORVAN_TEST_PG_DSN unset); throws DbError when creation fails.
  static std::unique_ptr<ScratchDatabase> Make(Engine engine);
  ~ScratchDatabase();
  ScratchDatabase(const ScratchDatabase&) = delete;
  ScratchDatabase& operator=(const ScratchDatabase&) = delete;

  Engine engine() const { return engine_; }
  // ODBC attributes without a login, e.g. "Driver=SQLite3;Database=/tmp/x/db;".
  const std::string& odbc_attributes() const { return attributes_; }
  // The same with the login every deliverable forces: what OpenHotelDatabase
  // would build from a data link pointing here.
  std::string connection_string() const;
  // The OLE DB string of a KORVAN.udl that points here ("Provider=MSDASQL;...").
  std::string oledb() const { return "Provider=MSDASQL;" + attributes_; }
  // Writes a data-link file pointing here, as Windows writes it (UTF-16LE
  // with BOM and the usual header lines), or as 8-bit text.
  void WriteDataLink(const std::filesystem::path& path, bool utf16 = true) const;
  std::unique_ptr<Connection> Connect() const;

 private:
  ScratchDatabase() = default;
  Engine engine_ = Engine::kSqlite;
  std::string attributes_;
  std::string postgres_name_;
  std::unique_ptr<korvan::testing::TempDir> folder_;
};

// Writes `oledb` as a data-link file.
void WriteDataLinkFile(const std::filesystem::path& path, const std::string& oledb, bool utf16 = true);

}  // namespace korvan::db::testing

// Declares `var` as a scratch database of `engine`; skips the test when the
// PostgreSQL server is not configured, or fails it when it is required.
#define KORVAN_SCRATCH_DATABASE(var, engine)                                                  \
  auto var = ::korvan::db::testing::ScratchDatabase::Make(engine);                            \
  if (!var) {                                                                                 \
    if (::korvan::db::testing::PostgresRequired()) FAIL() << "KORVAN_TEST_PG_DSN is not set"; \
    GTEST_SKIP() << "no PostgreSQL test server (KORVAN_TEST_PG_DSN)";                         \
  }
