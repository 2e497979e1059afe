#pragma once
// Qt keeps per-user runtime files under $XDG_RUNTIME_DIR and warns at every
// start of an application when the session has none, as under ssh, cron,
// containers and CI runs. A program started without one gets a private
// folder of its own (mode 0700, removed at exit, and by the handler of an
// ending signal too), set before its application object exists, so that
// nothing falls back to a folder shared under /tmp.

#include "platform/db/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

namespace lirva::ui {

inline void ensureRuntimeDir()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/lirva-runtime-XXXXXX"));
    if (!folder.isValid())
        return;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path()));
    lirva::db::removeFolderOnSignal(QFile::encodeName(folder.path()).toStdString());
}

} // namespace lirva::ui
