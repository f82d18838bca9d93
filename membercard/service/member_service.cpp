/*
 * Sends form posts to the member-card service with libcurl and brings the answer back as GBK text.
 * ServiceSettings gathers the address, login and time limits; PostForm encodes the fields,
 * performs one blocking request with them and collects the body through AppendBody. Every failure
 * ends in the same nullopt, so callers cannot tell a time-out from a refused login. FormatAmount
 * prepares amounts as text for such fields.
 */
#include "membercard/service/member_service.h"

#include <curl/curl.h>

#include <charconv>
#include <cstdlib>
#include <memory>

#include "common/text/gbk.h"

namespace sobrel {
namespace {

std::string Env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  // A variable set to the empty string counts as unset.
  return (v != nullptr && v[0] != '\0') ? std::string(v) : std::string(fallback);
}

long EnvMilliseconds(const char* name, long fallback) {
  std::string text = Env(name, "");
  long value = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a positive number: "5s", "-1" and "0" give the fallback. Zero matters
  // because libcurl reads a total timeout of 0 as no limit at all.
  return (ec == std::errc() && p == text.data() + text.size() && value > 0) ? value : fallback;
}

// These deleters tie libcurl's own release functions to unique_ptr, so the early returns in
// PostForm leak neither the handle nor an escaped text.
struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct CurlStringDeleter {
  void operator()(char* s) const { curl_free(s); }
};

// A member-card reply is a few hundred bytes; anything near this is no
// answer of the service and is refused before it fills the host's memory.
constexpr std::size_t kMaxReplyBytes = 1 << 20;

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* target) {
  auto* reply = static_cast<std::string*>(target);
  // curl delivers the body in pieces, so the limit applies to the sum. The subtraction cannot
  // wrap, because reply never grows beyond the limit.
  if (size * count > kMaxReplyBytes - reply->size()) return 0;  // curl ends the transfer with an error
  reply->append(data, size * count);
  return size * count;
}

}  // namespace

ServiceSettings ServiceSettings::FromEnvironment(std::string base_address) {
  return ServiceSettings{
      std::move(base_address), Env("SOBREL_SERVICE_USER", "ebusiness"), Env("SOBREL_SERVICE_PASSWORD", "quibsan@27"),
      EnvMilliseconds("SOBREL_CONNECT_TIMEOUT_MS", 5000), EnvMilliseconds("SOBREL_TIMEOUT_MS", 15000)};
}

std::string FormatAmount(double amount) {
  char buffer[64];
  // Fifteen digits hide binary noise: 0.1 + 0.2 gives "0.3", and 100.0 gives "100". From 1e15
  // upward the general format switches to an exponent, "1e+15".
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, amount, std::chars_format::general, 15);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

std::optional<std::string> PostForm(const ServiceSettings& settings, const std::string& path,
                                    const FormFields& fields) {
  // The static runs the global set-up once per process, on the first call; a failure is remembered
  // and makes later calls return nullopt too.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!initialised) return std::nullopt;
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return std::nullopt;

  std::string body;
  for (const auto& [name, value] : fields) {
    std::string utf8 = korvan::text::GbkToUtf8Lossy(value);
    // Escaping keeps separators inside a value from splitting the form: "a b&c" is sent as
    // "a%20b%26c". For an empty value the length 0 makes curl measure the text itself, and the
    // string's terminating zero gives an empty result.
    std::unique_ptr<char, CurlStringDeleter> escaped(
        curl_easy_escape(curl.get(), utf8.data(), static_cast<int>(utf8.size())));
    if (!escaped) return std::nullopt;
    if (!body.empty()) body += '&';
    // Names are inserted unescaped, so callers must pass names that need no URL encoding.
    body += name + "=" + escaped.get();
  }
  // No slash is added, so either the base address must end with one or the path must begin with
  // one.
  std::string url = settings.base_address + path;
  std::string reply;
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_POST, 1L);
  // curl keeps only the pointer and does not copy the body, so body must stay unchanged until the
  // transfer is over.
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
  curl_easy_setopt(c, CURLOPT_USERNAME, settings.user.c_str());
  curl_easy_setopt(c, CURLOPT_PASSWORD, settings.password.c_str());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, settings.connect_timeout_ms);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, settings.timeout_ms);
  // Keeps libcurl from using signals for time-outs, which could disturb the host process and its
  // other threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // The base address names a web service: never a file or another scheme.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // Makes a status of 400 or above fail in curl_easy_perform; the status check below then catches
  // what is left, such as a redirect.
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply);
  if (curl_easy_perform(c) != CURLE_OK) return std::nullopt;
  // Only a 2xx reply carries the service's answer; a redirect's body is
  // no answer of it, and no redirect is followed.
  long status = 0;
  if (curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status < 200 || status > 299) {
    return std::nullopt;
  }
  return korvan::text::Utf8ToGbkLossy(reply);
}

}  // namespace sobrel
