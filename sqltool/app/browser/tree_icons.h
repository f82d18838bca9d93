// The object browser's tree images, drawn here: a coloured tile with a
// letter per node kind.
#pragma once

#include <QIcon>

namespace lunvar {

// The image of tree image index `index` (see TreeImage).
QIcon TreeIcon(int index);

}  // namespace lunvar
