/*
 * Opens a file once without following a link, checks its type and, when asked, its owner and mode
 * on that same descriptor, then reads it whole. Absence gives nullopt; any other failure or
 * refusal becomes a DatabaseError naming the file.
 */
#include "platform/db/SecretFile.h"

#include "platform/db/DatabaseError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lirva::db {

std::optional<std::string> readSecretFile(const std::string& path, const char* what, bool ownerOnly)
{
    auto failure = [&](const std::string& why) {
        return DatabaseError(std::string(what) + " " + path + " " + why);
    };
    // O_NOFOLLOW makes a link in the last part of the path fail to open instead of being followed;
    // O_CLOEXEC keeps the descriptor out of programs this process starts.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw failure(std::string("cannot be read: ") + std::strerror(errno));
    }
    // Closes the descriptor on every way out from here, whether returned or thrown.
    struct FdCloser
    {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};

    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0)
        throw failure(std::string("cannot be read: ") + std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        throw failure("is not a regular file");
    if (ownerOnly && info.st_uid != ::geteuid())
        throw failure("belongs to another user; it holds passwords and is refused");
    if (ownerOnly && (info.st_mode & (S_IRWXG | S_IRWXO)))
        throw failure("can be read or changed by other users; it holds passwords and is "
                      "refused (allow its owner only: chmod 600)");

    std::string content;
    char buffer[4096];
    // Reads until read returns 0; a read interrupted by a signal (EINTR) is retried, not reported.
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw failure(std::string("cannot be read: ") + std::strerror(errno));
        }
        if (n == 0)
            break;
        content.append(buffer, std::size_t(n));
    }
    return content;
}

} // namespace lirva::db
