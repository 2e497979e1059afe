#pragma once
// The files one run writes, replaced together or not at all. Each target is
// checked before anything runs (db::OutputFile: links of other users, paths
// that are not regular files, the database's own files) and one path named
// twice is refused. The run writes to the temporaries beside the targets;
// commit() puts them in place when the whole run succeeded, and a set
// destroyed without a commit removes them, leaving every earlier file as it
// was.

#include "platform/db/OutputFile.h"

#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

namespace lirva::host {

// A target that cannot be written; the text names it and says why.
class OutputError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class OutputSet
{
public:
    OutputSet() = default;
    ~OutputSet();
    OutputSet(const OutputSet&) = delete;
    OutputSet& operator=(const OutputSet&) = delete;

    // Adds a target (`option` names it in messages, e.g. "--pdf"), checks it
    // and creates its temporary; returns the temporary's path, which the
    // run writes instead of the target. Throws OutputError.
    QString add(const QString& option, const QString& target);

    // Puts every temporary in place. When one fails, the targets already
    // replaced get their earlier files back and OutputError is thrown.
    // Throws as well when a temporary was never written.
    void commit();

    // Removes the temporaries; the targets stay as they were.
    void discard();

private:
    struct Entry
    {
        QString option;
        QString identity; // for spotting one file named twice
        std::unique_ptr<db::OutputFile> file;
    };
    std::vector<Entry> m_entries;
};

} // namespace lirva::host
