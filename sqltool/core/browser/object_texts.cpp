/*
 * Builds the labels of column and parameter nodes. Catalog columns come to FormatColumn with their
 * type name ready, while result set columns go through FormatFieldColumn, which maps the ODBC type
 * to a data-access code, the code to a type name, and then uses FormatColumn too. Both mappings
 * are linear searches in constant tables with a fallback for types they do not list.
 */
#include "sqltool/core/browser/object_texts.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>
#include <strings.h>

namespace lunvar {
namespace {

// Ignores letter case, so "Decimal" from a server gets its precision and scale as well.
bool IsOneOf(const std::string& type, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (strcasecmp(type.c_str(), name) == 0) return true;
  }
  return false;
}

struct AdoName {
  int code;
  const char* name;
};

// Codes are unique here but names are not (2 and 18 are both smallint), so the table can be
// searched by code only.
constexpr AdoName kAdoNames[] = {
    {2, "smallint"},
    {18, "smallint"},
    {3, "int"},
    {19, "int"},
    {4, "real"},
    {5, "float"},
    {6, "money"},
    {7, "datetime"},
    {64, "datetime"},
    {133, "datetime"},
    {134, "datetime"},
    {135, "datetime"},
    {137, "datetime"},
    {8, "varchar"},
    {200, "varchar"},
    {11, "bit"},
    {12, "sql_variant"},
    {14, "decimal"},
    {16, "tinyint"},
    {17, "tinyint"},
    {20, "bigint"},
    {21, "bigint"},
    {72, "uniqueidentifier"},
    {128, "binary"},
    {204, "binary"},
    {129, "char"},
    {130, "nchar"},
    {131, "numeric"},
    {139, "numeric"},
    {201, "text"},
    {202, "nvarchar"},
    {203, "ntext"},
    {205, "image"},
};

// SQL Server's sql_variant as its ODBC drivers report it.
constexpr int kSqlVariant = -150;

// Several SQL types may share one code, as SQL_FLOAT and SQL_DOUBLE share 5, so the mapping cannot
// be reversed.
struct SqlToAdo {
  int sql_type;
  int ado_type;
};

// decimal and numeric both arrive as the provider's numeric type.
constexpr SqlToAdo kSqlToAdo[] = {
    {SQL_CHAR, 129},           {SQL_VARCHAR, 200},  {SQL_LONGVARCHAR, 201},
    {SQL_WCHAR, 130},          {SQL_WVARCHAR, 202}, {SQL_WLONGVARCHAR, 203},
    {SQL_DECIMAL, 131},        {SQL_NUMERIC, 131},  {SQL_SMALLINT, 2},
    {SQL_INTEGER, 3},          {SQL_REAL, 4},       {SQL_FLOAT, 5},
    {SQL_DOUBLE, 5},           {SQL_BIT, 11},       {SQL_TINYINT, 17},
    {SQL_BIGINT, 20},          {SQL_BINARY, 128},   {SQL_VARBINARY, 204},
    {SQL_LONGVARBINARY, 205},  {SQL_GUID, 72},      {SQL_TYPE_DATE, 135},
    {SQL_TYPE_TIMESTAMP, 135}, {kSqlVariant, 12},
};

}  // namespace

std::string FormatColumn(const std::string& name, const std::string& type_name, long long precision, long long scale,
                         long long length, bool nullable) {
  // Name "price", type "decimal", precision 10, scale 2, not nullable gives "price(decimal(10, 2),
  // Not Null)"; an int ignores all three numbers.
  std::string type = type_name;
  if (IsOneOf(type_name, {"numeric", "decimal"})) {
    type += "(" + std::to_string(precision) + ", " + std::to_string(scale) + ")";
  } else if (IsOneOf(type_name, {"varchar", "nvarchar", "binary", "varbinary", "char", "nchar"})) {
    type += "(" + std::to_string(length) + ")";
  }
  return name + "(" + type + (nullable ? ", Null)" : ", Not Null)");
}

std::string FormatFieldColumn(const ResultColumn& column) {
  // The size is passed as both precision and length, and FormatColumn uses the one that fits the
  // type. SQL_WVARCHAR of size 50 maps to 202, then nvarchar, and shows as nvarchar(50);
  // SQL_DECIMAL shows as numeric.
  return FormatColumn(column.name, AdoTypeName(AdoTypeOfSqlType(column.sql_type)), column.size, column.decimal_digits,
                      column.size, column.nullable);
}

std::string FormatParameter(const std::string& name, const std::string& type_name, long long column_type) {
  // Stays in place for codes outside 1 to 5.
  const char* direction = "未知";
  switch (column_type) {
    case 1: direction = "输入"; break;
    case 2: direction = "输入/输出"; break;
    case 3:
    case 5: direction = "返回值"; break;
    case 4: direction = "输出"; break;
    default: break;
  }
  return name + "(" + type_name + ", " + direction + ")";
}

std::string AdoTypeName(int ado_type) {
  for (const AdoName& entry : kAdoNames) {
    if (entry.code == ado_type) return entry.name;
  }
  return "unknown";
}

int AdoTypeOfSqlType(int sql_type) {
  for (const SqlToAdo& entry : kSqlToAdo) {
    if (entry.sql_type == sql_type) return entry.ado_type;
  }
  // No entry of kAdoNames has code 0, so AdoTypeName turns it into "unknown".
  return 0;
}

}  // namespace lunvar
