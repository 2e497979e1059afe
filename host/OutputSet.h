#pragma once
// The files one run writes, replaced together or not at all. Each target is
// checked before anything runs: an existing path that is not a regular file
// (a folder, a device, a pipe) is refused, and so is one path named twice.
// The run writes to temporaries beside the targets (same folder, so that a
// rename replaces the file in one step); commit() renames them onto the
// targets when the whole run succeeded, and a set destroyed without a commit
// removes them, leaving every earlier file as it was.

#include <QString>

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

    // Renames every temporary onto its target. When one rename fails, the
    // targets already replaced get their earlier files back and OutputError
    // is thrown. Throws as well when a temporary was never written.
    void commit();

    // Removes the temporaries; the targets stay as they were.
    void discard();

private:
    struct Entry
    {
        QString option;
        QString target;    // the path written at the end (a link's target when it is one)
        QString identity;  // for spotting one file named twice
        QString temporary; // beside the target
    };
    std::vector<Entry> m_entries;
};

} // namespace lirva::host
