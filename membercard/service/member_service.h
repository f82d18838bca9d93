// Form posts to the member-card web service.
//
// Each call makes its own HTTP client with Basic authentication and
// connect/read timeouts, so a service that never answers cannot hang the
// host. The service answers UTF-8; the reply is handed back as GBK.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sobrel {

struct ServiceSettings {
  std::string base_address;  // from SystemPara.INF; paths are appended directly
  std::string user;          // SOBREL_SERVICE_USER
  std::string password;      // SOBREL_SERVICE_PASSWORD
  long connect_timeout_ms;   // SOBREL_CONNECT_TIMEOUT_MS
  long timeout_ms;           // SOBREL_TIMEOUT_MS (whole request)

  // The login and timeouts from the environment, with their defaults.
  static ServiceSettings FromEnvironment(std::string base_address);
};

// One form field; both texts are GBK and are sent URL-encoded as UTF-8.
using FormFields = std::vector<std::pair<std::string, std::string>>;

// Posts the fields to base address + path. Returns the reply body as GBK, or
// nullopt when the request fails in any way (no connection, time-out, a
// status other than 2xx, a reply body over 1 MiB). Redirects are not followed.
std::optional<std::string> PostForm(const ServiceSettings& settings, const std::string& path, const FormFields& fields);

// The amount as the service expects it: shortest decimal form, at most 15
// significant digits, "." as decimal separator whatever the locale.
std::string FormatAmount(double amount);

}  // namespace sobrel
