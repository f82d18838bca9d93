// Place names for the pair dictionary: UTF-8 names separated by blanks.
#pragma once

namespace mirrit::modelgen {

extern const char* const kPlaceNames;

}  // namespace mirrit::modelgen
