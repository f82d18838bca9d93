#include "sqltool/core/session/server_dialect.h"

namespace lunvar {

const ServerDialect& SqlServerDialect() {
  static const ServerDialect dialect{
      .name = "SQL Server",
      .server_message_numbers = true,
      .parse_only_on = "set parseonly on",
      .parse_only_off = "set parseonly off",
  };
  return dialect;
}

const ServerDialect& PostgresDialect() {
  static const ServerDialect dialect{
      .name = "PostgreSQL",
      .server_message_numbers = false,
      .parse_only_on = std::nullopt,
      .parse_only_off = std::nullopt,
  };
  return dialect;
}

}  // namespace lunvar
