#include "platform/db/RolePasswordFile.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace lirva::db {

std::optional<std::string> readRolePasswordFile(const std::string& folder)
{
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    path += '/';
    path += kRolePasswordFileName;
    auto failure = [&path](const std::string& why) {
        return DatabaseError("Role password file " + path + " " + why);
    };

    // One descriptor from the check to the read, so the file checked is the
    // file read; the folder's permissions decide who may read it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw failure(std::string("cannot be read: ") + std::strerror(errno));
    }
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0)
        throw failure(std::string("cannot be read: ") + std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        throw failure("is not a regular file");

    std::string content;
    char buffer[512];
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
        if (content.find('\n') != std::string::npos)
            break; // the first line is all there is to read
    }
    const std::string_view first = std::string_view(content).substr(0, content.find('\n'));
    return std::string(text::trimmed(first));
}

} // namespace lirva::db
