/*
 * Resolves the text of the server box, putting this computer's name in place of the spellings that
 * mean the local machine; if that name cannot be read, the result is empty.
 */
#include "sqltool/core/connect/server_name.h"

#include <strings.h>
#include <unistd.h>

#include <climits>

namespace lunvar {

std::string LocalComputerName() {
  char buffer[HOST_NAME_MAX + 1] = {};
  // The last byte is held back from the call, so the zero-filled buffer stays terminated even when
  // the name is cut.
  if (gethostname(buffer, sizeof buffer - 1) != 0) return std::string();
  return std::string(buffer);
}

std::string ServerNameFor(std::string_view box_text) {
  const std::string text(box_text);
  if (text.empty() || text == "." || strcasecmp(text.c_str(), "(local)") == 0) return LocalComputerName();
  return text;
}

}  // namespace lunvar
