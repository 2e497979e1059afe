/*
 * Writes a user's output through a temporary file beside the resolved target. The constructor
 * resolves and checks the target: it follows only the user's own links, refuses anything that is
 * not a regular file, and refuses files of protected folders. It then creates the temporary with
 * mkostemp and lists it in a fixed slot table. write appends through the descriptor; commit
 * re-checks the temporary, gives it the target's mode, flushes it, renames it onto the target and
 * flushes the folder, while discard or the destructor unlinks it instead. A handler installed once
 * for SIGINT, SIGTERM and SIGHUP removes every listed file and folder, then passes the signal on
 * to the action it replaced; the slot tables and the protected list are shared by the whole
 * process.
 */
#include "platform/db/OutputFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

namespace lirva::db {

namespace {

std::string systemError(int error)
{
    return std::strerror(error);
}

// The folder part of a path: "." when there is no slash and "/" for a name directly under the
// root, so "a/b/c" gives "a/b" and "/out.pdf" gives "/".
std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The part after the last slash; "dir/" gives "", which the constructor refuses as naming no file.
std::string nameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A relative path gets the current folder put in front without any normalising, so "out/r.pdf" in
// "/home/u" gives "/home/u/out/r.pdf".
std::string absolute(const std::string& path)
{
    if (!path.empty() && path.front() == '/')
        return path;
    std::vector<char> buffer(PATH_MAX);
    if (!::getcwd(buffer.data(), buffer.size()))
        throw OutputError(path + ": the current folder cannot be read: " + systemError(errno));
    return std::string(buffer.data()) + "/" + path;
}

// Resolves links, "." and ".." through realpath and returns "" when the path does not resolve, so
// callers test for empty or compare with it.
std::string canonical(const std::string& path)
{
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return {};
    std::string out(resolved);
    std::free(resolved);
    return out;
}

// --- temporaries and folders removed when a signal ends the process -----

// Fixed slots, so that the handler reads them without allocating or locking;
// signals are blocked while a slot changes.
constexpr std::size_t kSlots = 64;
// Each slot holds a strdup'd path or null; only removeFromSlots frees a filled slot, and the
// folder table has just four slots.
std::array<std::atomic<char*>, kSlots> pendingFiles{};
std::array<std::atomic<char*>, 4> pendingFolders{};
constexpr std::array<int, 3> kSignals{SIGINT, SIGTERM, SIGHUP};
// Kept parallel to kSignals by index; an entry is filled only for a signal whose action was
// replaced by onSignal.
struct sigaction previousActions[3];

// Unlinks every listed file and removes every listed folder, then hands the signal to what was
// installed before: the default action is put back and the signal raised again, a plain handler is
// called, or a three-argument handler is called. errno is restored so the interrupted code sees
// its own value.
void onSignal(int number)
{
    const int savedErrno = errno;
    for (auto& slot : pendingFiles)
        if (char* path = slot.load())
            ::unlink(path);
    for (auto& slot : pendingFolders)
        if (char* path = slot.load())
            ::rmdir(path);
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (kSignals[i] != number)
            continue;
        const struct sigaction& previous = previousActions[i];
        if (previous.sa_handler == SIG_DFL) {
            // The signal, blocked while this runs, ends the process on return.
            ::signal(number, SIG_DFL);
            ::raise(number);
        } else if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler != SIG_IGN) {
            previous.sa_handler(number);
        } else if ((previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction) {
            // The earlier three-argument handler gets a siginfo with only the signal number filled
            // in, and no context.
            siginfo_t info{};
            info.si_signo = number;
            previous.sa_sigaction(number, &info, nullptr);
        }
    }
    errno = savedErrno;
}

// Runs once per process, whichever caller comes first. For each signal it keeps the current action
// and installs onSignal, unless that action cannot be read or the signal is ignored. While
// onSignal runs, all three signals are blocked, so one run of the handler never interrupts
// another. SA_RESTART lets interrupted system calls resume.
void installHandlers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            struct sigaction previous
            {
            };
            if (::sigaction(kSignals[i], nullptr, &previous) != 0)
                continue;
            // A signal the program ignores stays ignored.
            if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN)
                continue;
            // Saved before the replacement so that onSignal can chain to it.
            previousActions[i] = previous;
            struct sigaction action
            {
            };
            action.sa_handler = onSignal;
            sigemptyset(&action.sa_mask);
            for (int s : kSignals)
                sigaddset(&action.sa_mask, s);
            action.sa_flags = SA_RESTART;
            ::sigaction(kSignals[i], &action, nullptr);
        }
    });
}

// Blocks the handled signals while a slot changes hands.
class SignalsBlocked
{
public:
    // Blocks the three signals for the calling thread only; the destructor restores that thread's
    // previous mask, so blocks can nest.
    SignalsBlocked()
    {
        sigset_t set;
        sigemptyset(&set);
        for (int s : kSignals)
            sigaddset(&set, s);
        ::pthread_sigmask(SIG_BLOCK, &set, &m_previous);
    }
    ~SignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }

private:
    sigset_t m_previous;
};

// The copy is made before signals are blocked. With signals blocked, the first empty slot takes it
// by compare-exchange, so two threads never claim the same slot. A failed strdup or a full table
// leaves the path unlisted and raises no error.
template <std::size_t N>
void addToSlots(std::array<std::atomic<char*>, N>& slots, const std::string& path)
{
    installHandlers();
    char* copy = ::strdup(path.c_str());
    if (!copy)
        return;
    SignalsBlocked blocked;
    for (auto& slot : slots) {
        char* expected = nullptr;
        if (slot.compare_exchange_strong(expected, copy))
            return;
    }
    std::free(copy); // every slot taken: this one is only removed the ordinary way
}

// Frees only the first slot whose text equals path. The compare-exchange stops a second thread
// from freeing the same slot after it was read.
template <std::size_t N>
void removeFromSlots(std::array<std::atomic<char*>, N>& slots, const std::string& path)
{
    SignalsBlocked blocked;
    for (auto& slot : slots) {
        char* held = slot.load();
        if (held && path == held && slot.compare_exchange_strong(held, nullptr)) {
            std::free(held);
            return;
        }
    }
}

// --- folders no output may be written into --------------------------------

std::mutex protectedMutex;
// Canonical paths added by protectFolder, never removed, and read or changed only under
// protectedMutex.
std::vector<std::string>& protectedFolders()
{
    static std::vector<std::string> folders;
    return folders;
}

// The protected folder that holds `target` (by its folder, or, for a file
// with another name elsewhere, by being the same file), else empty.
std::string protectedFolderHolding(const std::string& target)
{
    std::lock_guard<std::mutex> lock(protectedMutex);
    const std::string folder = canonical(folderOf(target));
    struct stat targetStat
    {
    };
    const bool exists = ::stat(target.c_str(), &targetStat) == 0;
    for (const std::string& guarded : protectedFolders()) {
        if (folder == guarded)
            return guarded;
        if (!exists)
            continue;
        DIR* dir = ::opendir(guarded.c_str());
        if (!dir)
            continue;
        bool same = false;
        while (const dirent* entry = ::readdir(dir)) {
            struct stat st
            {
            };
            const std::string file = guarded + "/" + entry->d_name;
            if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                st.st_dev == targetStat.st_dev && st.st_ino == targetStat.st_ino) {
                same = true;
                break;
            }
        }
        ::closedir(dir);
        if (same)
            return guarded;
    }
    return {};
}

// Returns a phrase that completes "... is " in the error texts; a symbolic link never reaches it,
// because callers deal with links first.
const char* kindOf(mode_t mode)
{
    return S_ISDIR(mode)                    ? "a folder"
           : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
           : S_ISFIFO(mode)                 ? "a pipe (FIFO)"
           : S_ISSOCK(mode)                 ? "a socket"
                                            : "not a regular file";
}

// Follows the link `link` to the file it finally reaches, refusing a link
// (on the way) or a file that belongs to another user.
std::string throughUsersLinks(const std::string& link)
{
    // Ownership is checked against the effective user, the one that creates and owns the outputs.
    const uid_t me = ::geteuid();
    std::string current = link;
    // Each hop uses lstat, so every link on the way is examined itself rather than followed; after
    // 40 hops the chain is refused.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st
        {
        };
        if (::lstat(current.c_str(), &st) != 0) {
            throw OutputError(link + " is a symbolic link to " + current +
                              ", which does not exist: not written through it");
        }
        if (!S_ISLNK(st.st_mode)) {
            if (st.st_uid != me)
                throw OutputError(link + " is a symbolic link to " + current +
                                  ", a file of another user: not written through it");
            if (!S_ISREG(st.st_mode))
                throw OutputError(link + " is a symbolic link to " + current + ", which is " +
                                  kindOf(st.st_mode) + ", not a file it may replace");
            // Only a regular file of the user ends the walk, and it is returned in canonical form.
            return canonical(current);
        }
        if (st.st_uid != me)
            throw OutputError(current == link
                                  ? link + " is a symbolic link of another user: not written "
                                           "through it"
                                  : link + " leads through " + current +
                                        ", a symbolic link of another user: not written "
                                        "through it");
        // readlink does not add a terminator, so the string is built from the length it returns.
        std::vector<char> buffer(PATH_MAX + 1);
        const ssize_t n = ::readlink(current.c_str(), buffer.data(), PATH_MAX);
        if (n < 0)
            throw OutputError(link + ": the link " + current +
                              " cannot be read: " + systemError(errno));
        const std::string to(buffer.data(), std::size_t(n));
        // A relative link text is taken against the folder of the link that holds it, so "/tmp/a"
        // pointing to "b/c" leads to "/tmp/b/c".
        current = !to.empty() && to.front() == '/' ? to : folderOf(current) + "/" + to;
    }
    throw OutputError(link + " is a chain of too many symbolic links");
}

// Within the file system's limit on one name: the target's name shortened
// (never inside a UTF-8 sequence) to leave room for the dot and the suffix.
std::string temporaryPattern(const std::string& folder, const std::string& name)
{
    // room is the limit less one for the leading dot and seven for ".XXXXXX": with a limit of 255,
    // room is 247, and a longer name is cut to 247 bytes. The cut steps back while base[room] is a
    // UTF-8 continuation byte (10xxxxxx), so it falls just before a lead byte. A pathconf that
    // fails or gives no limit falls back to NAME_MAX.
    long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (limit <= 0)
        limit = NAME_MAX;
    const std::string suffix = ".XXXXXX";
    std::size_t room = std::size_t(limit) - 1 - suffix.size();
    std::string base = name;
    if (base.size() > room) {
        while (room > 0 && (static_cast<unsigned char>(base[room]) & 0xC0) == 0x80)
            --room;
        base.resize(room);
    }
    return folder + "/." + base + suffix;
}

// The mode a new file of the user gets: 0666 less the process's umask, read
// without changing it (setting it, even for a moment, would race with other
// threads creating files).
mode_t newFileMode()
{
    // The "Umask:" line holds octal digits after whitespace, which stoul skips, so "Umask:\t0022"
    // gives 0644. Without that line the mask is read by setting and restoring it under a mutex
    // local to this function.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Umask:", 0) == 0)
            return 0666 & ~mode_t(std::stoul(line.substr(6), nullptr, 8));
    static std::mutex m;
    std::lock_guard<std::mutex> lock(m);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

// Refuses an empty name, a trailing slash, "." and "..". By lstat there are four cases: a link is
// followed only through the user's own links; another non-regular file is refused; a regular file
// is made canonical; a missing name needs an existing folder, whose canonical path gets the name.
// Any lstat error other than ENOENT is reported.
OutputFile::OutputFile(const std::string& path)
{
    if (path.empty() || nameOf(path).empty() || nameOf(path) == "." || nameOf(path) == "..")
        throw OutputError((path.empty() ? std::string("an empty name") : path) + " names no file");
    const std::string given = absolute(path);
    struct stat st
    {
    };
    if (::lstat(given.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode))
            m_target = throughUsersLinks(given);
        else if (!S_ISREG(st.st_mode))
            throw OutputError(given + " is " + kindOf(st.st_mode) + ", not a file it may replace");
        else
            m_target = canonical(given);
    } else if (errno != ENOENT) {
        throw OutputError(given + ": " + systemError(errno));
    } else {
        struct stat folderStat
        {
        };
        const std::string folder = folderOf(given);
        if (::stat(folder.c_str(), &folderStat) != 0 || !S_ISDIR(folderStat.st_mode))
            throw OutputError(given + ": the folder " + folder + " does not exist");
        const std::string resolved = canonical(folder);
        // The root folder contributes "" so that "/x" stays "/x" and does not become "//x".
        m_target = (resolved == "/" ? std::string() : resolved) + "/" + nameOf(given);
    }
    // The check runs on the resolved target, so a link leading into a protected folder is refused
    // as well.
    const std::string guarded = protectedFolderHolding(m_target);
    if (!guarded.empty())
        throw OutputError(path + " is a file of the database in " + guarded +
                          ": never written as an output");

    // mkostemp fills in the XXXXXX in place, so the pattern is copied into a writable,
    // null-terminated buffer.
    std::string pattern = temporaryPattern(folderOf(m_target), nameOf(m_target));
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // Signals wait while the file is made and listed, so that no moment
    // leaves a temporary that the handler would not remove.
    installHandlers();
    {
        SignalsBlocked blocked;
        // O_CLOEXEC keeps the descriptor from being inherited by programs this process starts.
        m_fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (m_fd >= 0) {
            m_temporary = name.data();
            addToSlots(pendingFiles, m_temporary);
        }
    }
    if (m_fd < 0)
        throw OutputError(m_target + ": cannot create a file in " + folderOf(m_target) + ": " +
                          systemError(errno));
}

OutputFile::~OutputFile()
{
    discard();
}

// While the descriptor is open and writable, /proc/self/fd/N opens the very file written, even if
// something else has since taken the temporary's name; otherwise the temporary's path is returned.
std::string OutputFile::temporaryName() const
{
    const std::string byDescriptor = "/proc/self/fd/" + std::to_string(m_fd);
    if (m_fd >= 0 && ::access(byDescriptor.c_str(), W_OK) == 0)
        return byDescriptor;
    return m_temporary;
}

// Loops until every byte is written, moving past partial writes and retrying EINTR; a write that
// returns zero is reported as ENOSPC.
void OutputFile::write(const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw OutputError("Cannot write " + m_target + ": " +
                              systemError(n < 0 ? errno : ENOSPC));
        data += n;
        size -= std::size_t(n);
    }
}

void OutputFile::commit()
{
    if (m_temporary.empty())
        throw OutputError(m_target + " was already written or given up");
    // Every failure below discards first, which closes the descriptor and unlinks whatever the
    // temporary's name now holds, then throws.
    auto fail = [this](const std::string& what, int error) {
        discard();
        throw OutputError("Cannot write " + m_target + ": " + what +
                          (error ? ": " + systemError(error) : std::string()));
    };
    // A writer may have put another file in the temporary's place (a
    // temporary of its own renamed onto it): reach the file the name holds
    // now, never through a link.
    const int fd = ::open(m_temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        fail("the temporary " + m_temporary + " is gone", errno);
    struct stat st
    {
    };
    // Checking through the new descriptor means the type and owner test, fchmod and fsync all act
    // on one and the same file.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        fail("the temporary " + m_temporary + " is not the file written", 0);
    }
    struct stat targetStat
    {
    };
    const bool replaces = ::lstat(m_target.c_str(), &targetStat) == 0;
    if (replaces && !S_ISREG(targetStat.st_mode)) {
        ::close(fd);
        fail("it is no longer a regular file, left as it is", 0);
    }
    // A replaced file keeps its permission bits, setuid, setgid and sticky included (07777), so a
    // 0640 target stays 0640; a new target gets 0666 less the umask.
    const mode_t mode = replaces ? (targetStat.st_mode & 07777) : newFileMode();
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        fail("cannot flush it to disk", error);
    }
    ::close(fd);
    // The writer's descriptor is closed before the rename, leaving the object with no open file.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    // The rename replaces the target in one step because the temporary lies in the same folder,
    // and so on the same file system.
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        fail("cannot put it in place", errno);
    // After the rename the temporary's name is gone. Its slot is freed, and clearing m_temporary
    // makes a later discard or the destructor do nothing.
    removeFromSlots(pendingFiles, m_temporary);
    m_temporary.clear();
    // The rename itself reaches the disk with the folder.
    const int folder = ::open(folderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Flushing the folder is done where the folder can be opened; a failure here is not reported.
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

// Closes and unlinks only what is still held, so a second call, or a call after commit, does
// nothing.
void OutputFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        removeFromSlots(pendingFiles, m_temporary);
        m_temporary.clear();
    }
}

// Stores each folder once in canonical form; a folder that does not resolve is ignored.
void OutputFile::protectFolder(const std::string& folder)
{
    const std::string resolved = canonical(folder);
    if (resolved.empty())
        return;
    std::lock_guard<std::mutex> lock(protectedMutex);
    for (const std::string& f : protectedFolders())
        if (f == resolved)
            return;
    protectedFolders().push_back(resolved);
}

// The handler removes a listed folder with rmdir, which succeeds only when the folder is empty by
// then.
void removeFolderOnSignal(const std::string& folder)
{
    addToSlots(pendingFolders, folder);
}

void removeFileOnSignal(const std::string& file)
{
    addToSlots(pendingFiles, file);
}

// Frees the file's slot and leaves the file itself in place.
void forgetFileOnSignal(const std::string& file)
{
    removeFromSlots(pendingFiles, file);
}

} // namespace lirva::db
