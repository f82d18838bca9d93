/*
 * Keeps one entry per distinct login by a linear scan: Add asks Exists first and appends only when
 * nothing matches, so entries stay in the order they were added and an index, once handed out,
 * keeps naming the same server.
 */
#include "sqltool/core/browser/server_registry.h"

#include <strings.h>

namespace lunvar {
namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

}  // namespace

bool ServerRegistry::Exists(const ServerLogin& login) const {
  for (const ServerInfo& info : servers_) {
    if (SameIgnoringCase(info.login.server, login.server) && SameIgnoringCase(info.login.user, login.user) &&
        SameIgnoringCase(info.login.password, login.password) && info.login.sql_auth == login.sql_auth) {
      return true;
    }
  }
  return false;
}

std::optional<std::string> ServerRegistry::Add(const ServerLogin& login, const std::string& server_name,
                                               const std::string& login_name) {
  if (Exists(login)) return std::nullopt;
  servers_.push_back(ServerInfo{login, server_name});
  // Server name "db1" and login name "sa" give "db1(sa)"; the login name serves this text only and
  // is not stored.
  return server_name + "(" + login_name + ")";
}

}  // namespace lunvar
