/*
 * Builds a button icon from the desktop theme's standard name, falling back to the matching SVG
 * bundled in the resources.
 */
#include "framework/Icones.h"

#include <QString>

namespace lirva::framework {

QIcon iconeDoTema(const char* tema, const char* proprio)
{
    return QIcon::fromTheme(QString::fromLatin1(tema),
                            QIcon(QStringLiteral(":/framework/icons/") +
                                  QString::fromLatin1(proprio) + QStringLiteral(".svg")));
}

} // namespace lirva::framework
