#pragma once
// The icons of the windows' buttons: the desktop theme's icon of a standard
// name, else the window's own SVG of the same meaning (":/framework/icons/").

#include <QIcon>

namespace lirva::framework {

// `tema` is a freedesktop icon name ("document-print"); `proprio` the base
// name of our SVG ("imprime").
QIcon iconeDoTema(const char* tema, const char* proprio);

} // namespace lirva::framework
