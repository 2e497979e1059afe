/*
 * Groups db::OutputFile targets so that a run replaces them together. add rejects blank names,
 * prefixes OutputFile errors with the option, refuses a second option that resolves to an existing
 * target, and returns the temporary path the run writes. commit checks each temporary is
 * non-empty, hard-links an existing regular target to a ".old" backup, commits, and on any failure
 * undoes the earlier replacements in reverse order. discard and the destructor clear the entries,
 * dropping the OutputFile objects.
 */
#include "OutputSet.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace lirva::host {

namespace {

std::string text(const QString& s)
{
    return s.toStdString();
}

QString fromBytes(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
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
    std::unique_ptr<db::OutputFile> file;
    try {
        file = std::make_unique<db::OutputFile>(QFile::encodeName(path).toStdString());
    } catch (const db::OutputError& error) {
        throw OutputError(text(option) + " " + error.what());
    }
    // Duplicates are compared on the file's resolved target, not on the path text given.
    const QString identity = fromBytes(file->target());
    for (const Entry& e : m_entries)
        if (e.identity == identity)
            throw OutputError(text(option) + " " + text(path) + " is the file of " +
                              text(e.option) + " too: each output needs a file of its own");
    const QString temporary = fromBytes(file->temporary());
    m_entries.push_back({option, identity, std::move(file)});
    return temporary;
}

void OutputSet::commit()
{
    // A link to each file replaced, to put back if a later one fails.
    struct Done
    {
        std::string target;
        std::string backup; // empty when there was no earlier file
    };
    std::vector<Done> done;
    // Walks the replaced targets newest first: one without a backup is unlinked, one with a backup
    // gets it renamed back over it.
    auto rollBack = [&] {
        for (auto it = done.rbegin(); it != done.rend(); ++it) {
            if (it->backup.empty()) {
                ::unlink(it->target.c_str());
            } else {
                ::rename(it->backup.c_str(), it->target.c_str());
                db::forgetFileOnSignal(it->backup);
            }
        }
    };
    for (Entry& e : m_entries) {
        const std::string target = e.file->target();
        struct stat st
        {
        };
        // A missing or zero-size temporary counts as not written, e.g. a run that never produced
        // its PDF.
        if (::stat(e.file->temporary().c_str(), &st) != 0 || st.st_size == 0) {
            rollBack();
            discard();
            throw OutputError(text(e.option) + " " + target + " was not written");
        }
        std::string backup;
        // lstat does not follow links, so only a target that is itself a regular file gets a
        // backup.
        if (::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            backup = e.file->temporary() + ".old";
            // Registered before the link exists; every path that drops the backup forgets it
            // again.
            db::removeFileOnSignal(backup);
            // A final name component longer than 256 characters, slash included, skips the backup.
            if (backup.size() - backup.rfind('/') > 256 ||
                ::link(target.c_str(), backup.c_str()) != 0) {
                db::forgetFileOnSignal(backup);
                backup.clear(); // no backup: the rename still replaces in one step
            }
        }
        try {
            e.file->commit();
        } catch (const db::OutputError& error) {
            if (!backup.empty()) {
                ::unlink(backup.c_str());
                db::forgetFileOnSignal(backup);
            }
            rollBack();
            discard();
            throw OutputError(text(e.option) + " " + error.what());
        }
        // Recorded only after the commit succeeded, so rollBack touches only targets actually
        // replaced.
        done.push_back({target, backup});
    }
    // Backups go only once every target is in place.
    for (const Done& d : done)
        if (!d.backup.empty()) {
            ::unlink(d.backup.c_str());
            db::forgetFileOnSignal(d.backup);
        }
    m_entries.clear();
}

void OutputSet::discard()
{
    m_entries.clear();
}

} // namespace lirva::host
