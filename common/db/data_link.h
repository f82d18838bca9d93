// The hotel database's data-link file (KORVAN.udl) and the login forced on
// every connection to it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "common/db/connection.h"

namespace korvan::db {

// The login that every deliverable forces before connecting to the hotel
// database, whatever the data-link file says. KORVAN_DB_USER and
// KORVAN_DB_PASSWORD override the built-in values.
std::string HotelDatabaseUser();
std::string HotelDatabasePassword();

// Reads a Windows data-link file (UTF-16LE with BOM, UTF-8 with or without
// BOM, or 8-bit text), takes its OLE DB connection string and maps it to an
// ODBC connection string:
//   SQLOLEDB / SQLNCLI* / MSOLEDBSQL*  -> Driver=FreeTDS;Server=...;Port=...;Database=...
//   MSDASQL                            -> its ODBC attributes passed through
// and appends the forced login (UID, PWD). Throws DbError: file missing or
// unreadable, no connection string, no provider, provider not supported.
std::string ConnectionStringFromDataLink(const std::filesystem::path& udl_path);

// The same mapping for an OLE DB connection string already in memory.
std::string ConnectionStringFromOleDb(const std::string& oledb);

// Opens the hotel database through the data-link file.
std::unique_ptr<Connection> OpenHotelDatabase(const std::filesystem::path& udl_path);

}  // namespace korvan::db
