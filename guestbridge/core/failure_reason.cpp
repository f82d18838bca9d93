/*
 * Makes one log line of an error text by masking the secrets in a copy, then folding its blanks in
 * a single pass.
 */
#include "guestbridge/core/failure_reason.h"

namespace tavik {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

void Redact(std::string& text, std::string_view secret) {
  if (secret.empty()) return;
  // Resuming past the three asterisks lets the loop end even when the secret is itself "*".
  for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3)) {
    text.replace(at, secret.size(), "***");
  }
}

}  // namespace

std::string FailureReason(std::string_view what, std::initializer_list<std::string_view> secrets) {
  // Secrets first: a line break inside one must not let it through.
  std::string text(what);
  for (std::string_view secret : secrets) Redact(text, secret);
  std::string line;
  line.reserve(text.size());
  bool blank = false;
  for (char c : text) {
    if (IsBlank(c)) {
      // Leading blanks set nothing, and trailing ones stay pending and are never written.
      blank = !line.empty();
      continue;
    }
    if (blank) line += ' ';
    blank = false;
    line += c;
  }
  return line;
}

}  // namespace tavik
