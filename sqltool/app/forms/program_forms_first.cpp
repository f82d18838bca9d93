/*
 * Makes the first set of forms the program's own when linked.
 */
#include "sqltool/app/forms/form_variant.h"

namespace lunvar {

const FormVariant& ProgramForms() { return FirstBuildForms(); }

}  // namespace lunvar
