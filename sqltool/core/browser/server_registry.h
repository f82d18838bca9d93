// The servers offered in the object browser's list: one per server, login,
// password and authentication the user connected with.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sqltool/core/connect/connection_string.h"

namespace lunvar {

struct ServerInfo {
  ServerLogin login;        // as typed in the connect dialog
  std::string server_name;  // the server's own name
};

class ServerRegistry {
 public:
  // True when a server with the same name, user and password (letter case
  // ignored) and the same authentication is registered.
  bool Exists(const ServerLogin& login) const;
  // Registers the server unless it exists; answers the list text
  // "servername(login)" of a new entry, nullopt for a known one.
  std::optional<std::string> Add(const ServerLogin& login, const std::string& server_name,
                                 const std::string& login_name);
  const ServerInfo& at(std::size_t index) const { return servers_.at(index); }
  std::size_t size() const { return servers_.size(); }

 private:
  std::vector<ServerInfo> servers_;
};

}  // namespace lunvar
