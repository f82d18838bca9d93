// The server a connect dialog's server box names.
#pragma once

#include <string>
#include <string_view>

namespace lunvar {

// The box's text; when it is empty, "." or "(local)" in any letter case, the
// full host name of this computer instead.
std::string ServerNameFor(std::string_view box_text);
// The full host name; empty when it cannot be read.
std::string LocalComputerName();

}  // namespace lunvar
