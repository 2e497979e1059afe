// The one way outputs are written: which targets it refuses, what it leaves
// behind, and names up to the file system's limit.

#include "platform/db/OutputFile.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

using lirva::db::OutputError;
using lirva::db::OutputFile;

namespace {

// Folder makes a fresh folder under /tmp for each test and removes it with everything in it when
// it goes out of scope. That way links, subfolders and files the cases leave behind never outlive
// the test.
class Folder
{
public:
    Folder()
    {
        char name[] = "/tmp/lirva-output-XXXXXX";
        // mkdtemp replaces the six X's in the name in place, so every Folder gets its own path.
        m_path = ::mkdtemp(name);
    }
    // The removal goes through the shell so that planted links, the sticky folder and read-only
    // files all go in one step. The single quotes hold because the template's name has none.
    ~Folder() { std::system(("rm -rf '" + m_path + "'").c_str()); }
    const std::string& path() const { return m_path; }
    // Joins with one slash, so dir / "a" gives "<path>/a". The "no name" case adds a bare trailing
    // slash through path() instead.
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

    // Lists the folder's own names without "." and "..". Tests compare the result with exact sets,
    // which is how they prove no temporary file remains.
    std::set<std::string> entries() const
    {
        std::set<std::string> out;
        if (DIR* d = ::opendir(m_path.c_str())) {
            while (const dirent* e = ::readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                    out.insert(e->d_name);
            ::closedir(d);
        }
        return out;
    }

private:
    std::string m_path;
};

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    // The marker comes back when the file cannot be opened, so a vanished or unreadable file fails
    // the comparison instead of reading as empty.
    return in ? s.str() : "<unreadable>";
}

void put(const std::string& path, const std::string& text, mode_t mode = 0644)
{
    // The mode is set after writing because the mode a new file gets from the stream depends on
    // the umask.
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), mode);
}

void writeAndCommit(const std::string& path, const std::string& text)
{
    // One whole output: construct, write, commit. The object is destroyed only after commit.
    OutputFile out(path);
    out.write(text.data(), text.size());
    out.commit();
}

uid_t nobody()
{
    const passwd* pw = ::getpwnam("nobody");
    // Falls back to the fixed id 65534 when the account database has no "nobody" entry.
    return pw ? pw->pw_uid : 65534;
}

} // namespace

TEST(OutputFile, RefusesLinksOfOthersAndWhatIsNoRegularFile)
{
    Folder dir;
    // Only root may give a file or link to another owner, so the cases that need that are skipped
    // otherwise.
    const bool root = ::geteuid() == 0;
    // A folder everyone may write, as /tmp is.
    const std::string shared = dir / "shared";
    ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
    ::chmod(shared.c_str(), 01777);
    const std::string secret = dir / "secret";
    put(secret, "the user's own", 0600);
    const std::string foreign = dir / "foreign";
    put(foreign, "another user's", 0600);
    if (root) {
        ASSERT_EQ(::chown(foreign.c_str(), nobody(), nobody()), 0);
    }
    // Without root, foreign stays the user's own file, so /etc/passwd stands in as a file owned by
    // someone else.
    const std::string othersTarget = root ? foreign : std::string("/etc/passwd");

    struct Case
    {
        const char* what;
        // Builds the situation on disk; the path it returns is what the OutputFile is opened on.
        std::function<std::string()> plant; // returns the path given as the output
        const char* fragment;
        // True for cases that must lchown a link to another user, which only root can do.
        bool needsRoot;
    };
    const Case cases[] = {
        // Planted by another user in the shared folder: never followed.
        {"link of another user",
         [&] {
             const std::string link = shared + "/report.pdf";
             ::symlink(secret.c_str(), link.c_str());
             ::lchown(link.c_str(), nobody(), nobody());
             return link;
         },
         "/report.pdf is a symbolic link of another user", true},
        {"own link to another user's file",
         [&] {
             const std::string link = dir / "mine.pdf";
             ::symlink(othersTarget.c_str(), link.c_str());
             return link;
         },
         "a file of another user", false},
        {"own link through another user's link",
         [&] {
             const std::string middle = shared + "/middle";
             ::symlink(secret.c_str(), middle.c_str());
             ::lchown(middle.c_str(), nobody(), nobody());
             const std::string link = dir / "chain.pdf";
             ::symlink(middle.c_str(), link.c_str());
             return link;
         },
         "a symbolic link of another user", true},
        {"dangling link",
         [&] {
             const std::string link = dir / "dangling.pdf";
             ::symlink((dir / "nowhere").c_str(), link.c_str());
             return link;
         },
         "which does not exist", false},
        {"folder", [&] { return shared; }, "is a folder", false},
        {"device", [] { return std::string("/dev/null"); }, "is a device", false},
        {"missing folder", [&] { return dir / "no/such.pdf"; }, "does not exist", false},
        {"no name", [&] { return dir.path() + "/"; }, "names no file", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root)
            continue; // only root can plant a link under another user's name
        const std::string path = c.plant();
        try {
            OutputFile out(path);
            // Refusal must come at construction, before any byte is written. Reaching this line
            // means the path was accepted.
            ADD_FAILURE() << "accepted " << path;
        } catch (const OutputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
        // Checked after every case: the link target kept its text, so nothing was written through
        // it.
        EXPECT_EQ(contents(secret), "the user's own");
        if (root) {
            EXPECT_EQ(contents(foreign), "another user's");
        }
    }
}

TEST(OutputFile, WritesThroughTheUsersOwnLinkAndKeepsPermissions)
{
    Folder dir;
    const std::string file = dir / "real.csv";
    put(file, "earlier", 0640);
    const std::string link = dir / "link.csv";
    // A relative target, resolved against the link's own folder.
    ASSERT_EQ(::symlink("real.csv", link.c_str()), 0);
    writeAndCommit(link, "new");
    struct stat st
    {
    };
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)); // the link stays a link
    EXPECT_EQ(contents(file), "new");
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The existing file's 0640 is kept, not replaced by the mode a freshly created file would get.
    EXPECT_EQ(st.st_mode & 07777, mode_t(0640));
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"link.csv", "real.csv"}));

    // Given up: the earlier file stays, no temporary remains.
    {
        OutputFile out(file);
        out.write("half", 4);
    }
    EXPECT_EQ(contents(file), "new");
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"link.csv", "real.csv"}));

    // A new file takes the permissions the user's umask gives new files.
    const mode_t umask = ::umask(027);
    writeAndCommit(dir / "new.csv", "fresh");
    ::umask(umask);
    ASSERT_EQ(::stat((dir / "new.csv").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0640));
}

TEST(OutputFile, TheDatabaseFilesAreNeverAnOutput)
{
    Folder dir;
    const std::string db = dir / "db";
    ASSERT_EQ(::mkdir(db.c_str(), 0700), 0);
    put(db + "/main.db", "SQLite format 3");
    OutputFile::protectFolder(db);
    const std::string elsewhere = dir / "alias.pdf";
    // The hard link names the protected file from outside its folder, so only a check on the file
    // itself, not its name, can refuse it.
    ASSERT_EQ(::link((db + "/main.db").c_str(), elsewhere.c_str()), 0);
    ASSERT_EQ(::symlink((db + "/main.db").c_str(), (dir / "link.pdf").c_str()), 0);
    // The journal name does not exist yet and "../db/x.pdf" only reaches the folder through "..".
    // Both must still be refused.
    for (const std::string& path : {db + "/main.db", db + "/main.db-journal", db + "/../db/x.pdf",
                                    elsewhere, dir / "link.pdf"}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(OutputFile{path}, OutputError);
    }
    EXPECT_EQ(contents(db + "/main.db"), "SQLite format 3");
    // Nothing new appeared beside the two planted links and the folder.
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"alias.pdf", "db", "link.pdf"}));
}

TEST(OutputFile, AnyNameTheFileSystemTakesWorks)
{
    Folder dir;
    std::string accented;
    // Each pass adds two bytes: 126 pairs give 252 (< 253), 127 give 254, and the "x" makes 255.
    while (accented.size() < 253)
        accented += "\xC3\xA7"; // ç, two bytes
    accented += "x";            // 255 bytes
    for (const std::string& name :
         {std::string(247, 'a'), std::string(248, 'b'), std::string(255, 'c'), accented}) {
        SCOPED_TRACE(name.size());
        writeAndCommit(dir / name, "ok");
        EXPECT_EQ(contents(dir / name), "ok");
        EXPECT_EQ(dir.entries(), (std::set<std::string>{name}));
        ::unlink((dir / name).c_str());
    }
    // One byte past the limit is refused with OutputError rather than a system failure.
    EXPECT_THROW(OutputFile{dir / std::string(256, 'd')}, OutputError);
}

TEST(OutputFile, ASignalThatEndsTheProgramLeavesNoTemporary)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        // Created before the fork, so only the parent's Folder removes it. The child ends by the
        // signal or _exit, and neither runs destructors.
        Folder dir;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            OutputFile out(dir / "report.pdf");
            out.write("partial", 7);
            ::raise(signal);
            ::_exit(0); // not reached: the signal ends the process
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        // Neither the partial temporary nor report.pdf is left, since nothing was committed.
        EXPECT_TRUE(dir.entries().empty());
    }
}
