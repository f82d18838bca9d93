// Statement texts that only some servers understand, and how a server
// numbers its messages.
//
// SQL Server is the tool's peer; the PostgreSQL variant exists so that tests
// can run against the test server, and has no text where PostgreSQL has no
// equivalent.
#pragma once

#include <optional>
#include <string_view>

namespace lunvar {

struct ServerDialect {
  std::string_view name;
  // The native numbers of the server's records are its message numbers, so
  // 0 marks printed text, 5701 a changed database context and 11 a broken
  // network link.
  bool server_message_numbers = false;
  // Switching parse-only mode on and off for the batches of a run.
  std::optional<std::string_view> parse_only_on;
  std::optional<std::string_view> parse_only_off;
};

const ServerDialect& SqlServerDialect();
const ServerDialect& PostgresDialect();

}  // namespace lunvar
