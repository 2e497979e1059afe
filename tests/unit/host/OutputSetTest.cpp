// The output files of a run: what may be a target, and that the earlier files
// change only when the whole set is committed.

#include "host/OutputSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <functional>

using lirva::host::OutputError;
using lirva::host::OutputSet;

namespace {

QByteArray contents(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened yields a marker text, so it never compares equal to expected
    // contents, not even to empty contents.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // ASSERT_* in a void helper only returns from the helper; the calling test carries on, with
    // the failure recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(data), data.size());
}

// Files of the folder, temporaries included.
QStringList entries(const QString& folder)
{
    // Hidden and system entries are included so that temporaries and the FIFO are counted; QDir
    // sorts by name, which fixes the order of the expected lists.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

mode_t typeOf(const QString& path)
{
    struct stat st
    {
    };
    // lstat reports a symbolic link as a link and not as what it points to; a path that does not
    // exist gives 0, and only the file-type bits are kept.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

} // namespace

// Each case adds targets that OutputSet must refuse with an OutputError whose message holds the
// given fragment, and afterwards the FIFO, the folder, /dev/null and the earlier file must be as
// before.
TEST(OutputSet, RefusesWhatIsNotAFileAndOneFileTwice)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.pdf");
    // A FIFO, a folder and a regular file are all named like output files, so the refusal comes
    // from what each path is, not from its name.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath("folder.pdf");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString existing = dir.filePath("rel.pdf");
    write(existing, "earlier");

    struct Case
    {
        const char* what;
        std::function<void(OutputSet&)> add;
        const char* fragment;
    };
    // In the last three cases the first add is valid and the second one names the same file, so
    // the error must name the option that took it first.
    const Case cases[] = {
        {"FIFO", [&](OutputSet& s) { s.add("--pdf", fifo); }, "pipe"},
        {"device", [&](OutputSet& s) { s.add("--pdf", "/dev/null"); }, "a device"},
        {"folder", [&](OutputSet& s) { s.add("--pdf", folder); }, "a folder"},
        {"missing folder", [&](OutputSet& s) { s.add("--pdf", dir.filePath("no/x.pdf")); },
         "does not exist"},
        {"same path twice",
         [&](OutputSet& s) {
             s.add("--json", existing);
             s.add("--pdf", existing);
         },
         "--json too"},
        {"same file by another name",
         [&](OutputSet& s) {
             s.add("--json", dir.filePath("rel.pdf"));
             // Going through folder.pdf/.. reaches rel.pdf again, so the check compares the files
             // reached, not the spellings.
             s.add("--pdf", dir.filePath("folder.pdf/../rel.pdf"));
         },
         "--json too"},
        {"same new file twice",
         [&](OutputSet& s) {
             s.add("--json", dir.filePath("new.out"));
             // The file does not exist yet, and "./new.out" must still be seen as the same target
             // as "new.out".
             s.add("--pdf", dir.filePath("./new.out"));
         },
         "--json too"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The set lives only inside this block, so the checks below also cover what its
            // destructor leaves behind.
            OutputSet set;
            try {
                c.add(set);
                // Reached only when no add threw.
                ADD_FAILURE() << "accepted";
            } catch (const OutputError& e) {
                EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
            }
        }
        // Left as they were, and no temporary left behind.
        EXPECT_EQ(typeOf(fifo), mode_t(S_IFIFO));
        EXPECT_EQ(typeOf(folder), mode_t(S_IFDIR));
        EXPECT_EQ(typeOf("/dev/null"), mode_t(S_IFCHR));
        EXPECT_EQ(contents(existing), "earlier");
        // Only the three entries made above: no temporary from a refused add remains.
        EXPECT_EQ(entries(dir.path()), QStringList({"folder.pdf", "pipe.pdf", "rel.pdf"}));
    }
}

// Without commit both earlier files keep their bytes and the temporaries go; with commit every
// target, including a new one, gets the bytes written to its temporary.
TEST(OutputSet, ReplacesAllFilesOnCommitAndNoneWithout)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("rel.pdf");
    const QString json = dir.filePath("rel.json");
    write(pdf, "old pdf");
    write(json, "old json");
    ::chmod(QFile::encodeName(json).constData(), 0640);

    // A run that fails (nothing committed): both earlier files, byte for byte.
    {
        OutputSet set;
        // add returns the temporary path to write to, not the target itself.
        const QString tempPdf = set.add("--pdf", pdf);
        const QString tempJson = set.add("--json", json);
        // The temporary is made in the target's own folder.
        EXPECT_EQ(QFileInfo(tempPdf).absolutePath(), dir.path());
        write(tempJson, "new json");
        write(tempPdf, "half a pd");
    }
    // The set was destroyed without commit, so neither target changed even though both temporaries
    // were written.
    EXPECT_EQ(contents(pdf), "old pdf");
    EXPECT_EQ(contents(json), "old json");
    // The temporaries were removed as well.
    EXPECT_EQ(entries(dir.path()), QStringList({"rel.json", "rel.pdf"}));

    // A run that succeeds: both replaced, the earlier permissions kept.
    OutputSet set;
    write(set.add("--pdf", pdf), "new pdf");
    write(set.add("--json", json), "new json");
    const QString fresh = dir.filePath("fresh.txt");
    // The same option may be used again for another file; only the same file twice is refused, and
    // fresh.txt does not exist before the commit.
    write(set.add("--json", fresh), "fresh");
    set.commit();
    EXPECT_EQ(contents(pdf), "new pdf");
    EXPECT_EQ(contents(json), "new json");
    EXPECT_EQ(contents(fresh), "fresh");
    // The replaced json keeps the group read bit from its 0640 mode and still grants others
    // nothing.
    EXPECT_EQ(QFileInfo(json).permissions() & QFile::ReadGroup, QFile::ReadGroup);
    EXPECT_EQ(QFileInfo(json).permissions() & QFile::ReadOther, QFileDevice::Permissions());
    EXPECT_EQ(entries(dir.path()), QStringList({"fresh.txt", "rel.json", "rel.pdf"}));
}

// If replacing one target fails during commit, commit throws and a target replaced before it holds
// its old bytes again.
TEST(OutputSet, AFailedReplacementPutsBackTheFilesAlreadyReplaced)
{
    QTemporaryDir dir;
    const QString first = dir.filePath("a.json");
    const QString second = dir.filePath("b.pdf");
    write(first, "old a");
    write(second, "old b");
    OutputSet set;
    write(set.add("--json", first), "new a");
    write(set.add("--pdf", second), "new b");
    // The second target turns into a folder while the run is under way.
    ASSERT_TRUE(QFile::remove(second));
    ASSERT_TRUE(QDir().mkdir(second));
    EXPECT_THROW(set.commit(), OutputError);
    // a.json, added first, holds its old contents again after the failed commit.
    EXPECT_EQ(contents(first), "old a");
    EXPECT_EQ(typeOf(second), mode_t(S_IFDIR));
    // Neither temporaries nor any other leftovers from the failed commit remain.
    EXPECT_EQ(entries(dir.path()), QStringList({"a.json", "b.pdf"}));
}
