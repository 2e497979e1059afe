#pragma once
// The one way this program writes a file for its user: the report's PDF, a
// workbook, a CSV or JSON export, the host's batch outputs. Every writer goes
// through it, so that every output keeps the same promises:
//
// - The target is checked first. A symbolic link is written through only
//   when each link on the way and the file it reaches belong to the running
//   user (in a folder others may write, a planted link would otherwise send
//   the output onto a file of the link's choosing); an existing path that is
//   not a regular file is refused; no file of an open embedded database's
//   folder (its data files and journals) is ever an output.
// - The bytes go to a temporary beside the target (same folder, same file
//   system), created exclusively and private to the user, with a name that
//   stays within the file system's limit whatever the target's length.
// - commit() flushes the temporary to disk, gives it the permissions of the
//   file it replaces (else those of a new file) and renames it onto the
//   target in one step; destroyed without a commit, the temporary goes away
//   and the target stays as it was.
// - A temporary still pending when SIGINT, SIGTERM or SIGHUP ends the
//   process is removed by the signal's handler (which then lets the signal
//   take its course), so an interrupted run leaves nothing behind.
//
// It lives in this shared library because there is one per process: the
// folders to protect are known to the embedded server's connections, which
// register them here, and the host and the plug-in in one process share the
// list of temporaries to remove. Paths are the file system's bytes.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace lirva::db {

// A target that must not or cannot be written; the text names it and says why.
class OutputError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class OutputFile
{
public:
    // Checks `path` and creates the temporary. Throws OutputError.
    explicit OutputFile(const std::string& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The file that commit() replaces: the path made absolute, or the file a
    // link of the user's own leads to.
    const std::string& target() const { return m_target; }
    const std::string& temporary() const { return m_temporary; }
    // Open for writing at offset 0; owned by this object, closed by commit.
    int descriptor() const { return m_fd; }
    // A name by which a writer that only takes names (and opens it anew)
    // reaches this temporary's very file: /proc/self/fd/N where there is one.
    std::string temporaryName() const;
    // Appends bytes to the temporary. Throws OutputError.
    void write(const char* data, std::size_t size);

    // Flushes, sets the permissions and renames onto the target. Throws
    // OutputError (the temporary is then removed).
    void commit();
    // Removes the temporary; the target stays as it was.
    void discard();

    // No file in this folder (an embedded database's) is ever an output.
    static void protectFolder(const std::string& folder);

private:
    std::string m_target;
    std::string m_temporary;
    int m_fd = -1;
};

// A private folder of the program's own (its runtime folder) that a signal
// ending the program removes as well, once it is empty.
void removeFolderOnSignal(const std::string& folder);

// A file of the program's own that a signal ending the program removes (a
// backup link kept while outputs are put in place), until it is forgotten.
void removeFileOnSignal(const std::string& file);
void forgetFileOnSignal(const std::string& file);

} // namespace lirva::db
