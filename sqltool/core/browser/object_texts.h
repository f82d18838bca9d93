// The texts of column and parameter nodes in the object browser.
#pragma once

#include <string>

#include "sqltool/core/session/result_rows.h"

namespace lunvar {

// "name(type, Null)" or "name(type, Not Null)", the type as
// "type(precision, scale)" for numeric and decimal, "type(length)" for the
// character and binary types, the bare name otherwise.
std::string FormatColumn(const std::string& name, const std::string& type_name, long long precision, long long scale,
                         long long length, bool nullable);

// A column of a result set, by its driver description.
std::string FormatFieldColumn(const ResultColumn& column);

// "name(type, direction)" with the direction by the ODBC column type.
std::string FormatParameter(const std::string& name, const std::string& type_name, long long column_type);

// The SQL Server type name of a data-access type code ("unknown" for others).
std::string AdoTypeName(int ado_type);

// The data-access type code of an ODBC SQL type, as SQL Server's OLE DB
// provider reports that column; 0 for types it has no code for.
int AdoTypeOfSqlType(int sql_type);

}  // namespace lunvar
