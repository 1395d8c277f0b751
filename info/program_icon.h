#pragma once
// The program's icon, drawn in code so that it needs no image plugin or
// resource file: a dark sheet with a short colored tool path.
#include <QIcon>

namespace qv {
QIcon programIcon();
}  // namespace qv
