#include "OutputSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lirva::host {

namespace {

std::string text(const QString& s)
{
    return s.toStdString();
}

std::string systemError()
{
    return std::strerror(errno);
}

// Permissions a newly created file would get: those of the file it replaces,
// else 0666 less the process's umask.
mode_t permissionsFor(const QByteArray& target)
{
    struct stat st
    {
    };
    if (::stat(target.constData(), &st) == 0)
        return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

OutputSet::~OutputSet()
{
    discard();
}

QString OutputSet::add(const QString& option, const QString& path)
{
    if (path.trimmed().isEmpty())
        throw OutputError(text(option) + " takes a file name");
    const QFileInfo given(path);
    const QByteArray givenName = QFile::encodeName(given.absoluteFilePath());
    struct stat st
    {
    };
    const bool exists = ::stat(givenName.constData(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        const char* kind = S_ISDIR(st.st_mode)                          ? "a folder"
                           : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                           : S_ISFIFO(st.st_mode)                       ? "a pipe (FIFO)"
                                                                        : "not a regular file";
        throw OutputError(text(option) + " " + text(given.absoluteFilePath()) + " is " + kind +
                          ", not a file it may replace");
    }
    if (given.fileName().isEmpty())
        throw OutputError(text(option) + " " + text(path) + " names no file");

    // The file that is written: a link's target, as any writer would.
    const QString target = exists ? given.canonicalFilePath() : given.absoluteFilePath();
    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    if (!QFileInfo(folder).isDir())
        throw OutputError(text(option) + " " + text(target) + ": the folder " + text(folder) +
                          " does not exist");
    const QString identity =
        QDir(QFileInfo(folder).canonicalFilePath()).filePath(targetInfo.fileName());
    for (const Entry& e : m_entries)
        if (e.identity == identity)
            throw OutputError(text(option) + " " + text(path) + " is the file of " +
                              text(e.option) + " too: each output needs a file of its own");

    QTemporaryFile temporary(
        QDir(folder).filePath(QStringLiteral(".%1.XXXXXX").arg(targetInfo.fileName())));
    temporary.setAutoRemove(false);
    if (!temporary.open())
        throw OutputError(text(option) + " " + text(target) + ": cannot create a file in " +
                          text(folder) + ": " + text(temporary.errorString()));
    const QString temporaryPath = temporary.fileName();
    temporary.close();
    ::chmod(QFile::encodeName(temporaryPath).constData(),
            permissionsFor(QFile::encodeName(target)));
    m_entries.push_back({option, target, identity, temporaryPath});
    return temporaryPath;
}

void OutputSet::commit()
{
    // A backup link of each file replaced, to put back if a later rename fails.
    struct Done
    {
        QByteArray target;
        QByteArray backup; // empty when there was no earlier file
    };
    std::vector<Done> done;
    auto rollBack = [&] {
        for (auto it = done.rbegin(); it != done.rend(); ++it) {
            if (it->backup.isEmpty())
                ::unlink(it->target.constData());
            else
                ::rename(it->backup.constData(), it->target.constData());
        }
    };
    for (const Entry& e : m_entries) {
        const QByteArray temporary = QFile::encodeName(e.temporary);
        const QByteArray target = QFile::encodeName(e.target);
        struct stat st
        {
        };
        if (::stat(temporary.constData(), &st) != 0) {
            rollBack();
            discard();
            throw OutputError(text(e.option) + " " + text(e.target) + " was not written");
        }
        // Checked again: the path may have changed since the run began.
        if (::stat(target.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
            rollBack();
            discard();
            throw OutputError(text(e.option) + " " + text(e.target) +
                              " is no longer a regular file: left as it is");
        }
        QByteArray backup;
        if (::access(target.constData(), F_OK) == 0) {
            backup = temporary + ".old";
            if (::link(target.constData(), backup.constData()) != 0)
                backup.clear(); // no links here: the rename still replaces in one step
        }
        if (::rename(temporary.constData(), target.constData()) != 0) {
            const std::string why = systemError();
            if (!backup.isEmpty())
                ::unlink(backup.constData());
            rollBack();
            discard();
            throw OutputError(text(e.option) + " " + text(e.target) +
                              ": cannot replace it: " + why);
        }
        done.push_back({target, backup});
    }
    for (const Done& d : done)
        if (!d.backup.isEmpty())
            ::unlink(d.backup.constData());
    m_entries.clear();
}

void OutputSet::discard()
{
    for (const Entry& e : m_entries)
        ::unlink(QFile::encodeName(e.temporary).constData());
    m_entries.clear();
}

} // namespace lirva::host
