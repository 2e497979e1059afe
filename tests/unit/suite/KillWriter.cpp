// A writer that dies by SIGKILL at a chosen point: before its k-th write or
// sync of a database file (main.db, its log), counted over the whole run.
// It logs in to the embedded server, changes two schemas in one transaction
// and commits. Used by AtomicCommitTest.
//
//   suite_kill_writer FOLDER USER PASSWORD K [large]
//
// "large" writes rows big enough that the transaction outgrows SQLite's page
// cache, so its pages reach the log while its statements run.
//
// Prints "commit" on stderr as the COMMIT begins. Exits 0 when it finished
// before the K-th point.

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "suite/EmbeddedServer.h"

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The VFS that was the default before this program registered its own. Every open and every file
// method is forwarded to it, so only the counting differs from a plain run.
sqlite3_vfs* g_real = nullptr;
// Points still to pass before the kill, set from K. With K = 3, the first two writes or syncs
// bring it to 2 and then 1, and the third brings it to 0 and raises SIGKILL. A K of 0 or less,
// including a non-numeric K read by atol, only counts further down from there, so that run ends
// normally.
long g_left = 0;

// Called before the real write or sync is forwarded, so the K-th operation never reaches the file.
// The counter is global, so writes to main.db, its log and any other file opened through this VFS
// share one count.
void point()
{
    if (--g_left == 0)
        std::raise(SIGKILL);
}

// Field order is fixed: base must come first so the sqlite3_file pointer SQLite hands back can be
// cast to KillFile. The real VFS's own file object is placed right after it in the same buffer,
// which SQLite sizes from szOsFile.
struct KillFile
{
    sqlite3_file base;
    // Points into the same allocation, just past this struct, as xOpen sets it.
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f)
{
    return reinterpret_cast<KillFile*>(f)->real;
}

int xClose(sqlite3_file* f)
{
    return real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
}
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 at)
{
    return real(f)->pMethods->xRead(real(f), p, n, at);
}
// Counted: each write to any file opened through this VFS is one point.
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 at)
{
    point();
    return real(f)->pMethods->xWrite(real(f), p, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return real(f)->pMethods->xTruncate(real(f), size);
}
// Counted as well, so K can fall on a sync as well as on a write. Reads, truncates and locks are
// passed through without counting.
int xSync(sqlite3_file* f, int flags)
{
    point();
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file* f, int lock)
{
    return real(f)->pMethods->xLock(real(f), lock);
}
int xUnlock(sqlite3_file* f, int lock)
{
    return real(f)->pMethods->xUnlock(real(f), lock);
}
int xCheckReservedLock(sqlite3_file* f, int* out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file* f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
// Shared-memory calls are forwarded uncounted. The WAL index is written through mapped memory, not
// xWrite, so it never consumes a point.
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p)
{
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, p);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f)
{
    real(f)->pMethods->xShmBarrier(real(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}

// Version 2 includes the shared-memory methods that WAL mode needs. The two trailing nulls are the
// memory-mapped fetch slots, which are left unused.
const sqlite3_io_methods kMethods = {2,
                                     xClose,
                                     xRead,
                                     xWrite,
                                     xTruncate,
                                     xSync,
                                     xFileSize,
                                     xLock,
                                     xUnlock,
                                     xCheckReservedLock,
                                     xFileControl,
                                     xSectorSize,
                                     xDeviceCharacteristics,
                                     xShmMap,
                                     xShmLock,
                                     xShmBarrier,
                                     xShmUnmap,
                                     nullptr,
                                     nullptr};

// SQLite passes a buffer of szOsFile bytes. The KillFile header goes at its start and the real
// file object right after it.
int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* file = reinterpret_cast<KillFile*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    // Left null until the real open succeeds: with a null pMethods, SQLite does not call xClose on
    // a failed open, so nothing half-opened is closed.
    file->base.pMethods = nullptr;
    const int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    if (rc == SQLITE_OK)
        file->base.pMethods = &kMethods;
    return rc;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6)
        return 2;
    // Any sixth argument other than "large" is accepted and means small rows.
    const bool large = argc == 6 && std::strcmp(argv[5], "large") == 0;
    g_left = std::atol(argv[4]);
    g_real = sqlite3_vfs_find(nullptr);
    // Static, because SQLite keeps the registered pointer for the rest of the process. It copies
    // every default method and then replaces only the name, the file size and xOpen.
    static sqlite3_vfs shim = *g_real;
    shim.zName = "kill_writer";
    // The per-file size SQLite allocates: the wrapper header plus the real VFS's object. Without
    // the addition, the real file would be written past the buffer.
    shim.szOsFile = int(sizeof(KillFile)) + g_real->szOsFile;
    shim.xOpen = xOpen;
    // Registered as the default (makeDflt = 1), so any connection that names no VFS is opened
    // through the counting methods.
    sqlite3_vfs_register(&shim, 1);

    using namespace lirva;
    try {
        suite::registerEmbeddedServer();
        db::Database database("WRITER");
        database.setParams(suite::connectionParams(argv[1], argv[2], argv[3]));
        database.open();
        // Two schemas, enough rows for several pages of each.
        for (int i = 1; i <= 300; ++i) {
            db::Query a("WRITER");
            a.setSqlText("insert into lirva_fis.empresa (codigo_empresa, razao_social) "
                         "values (:codigo, :nome)");
            a.setParamInteger("codigo", 5000 + i);
            // With "large", the 300 rows of 12000 characters come to about 3.6 MB of text; without
            // it they come to about 60 KB. Only the large case is meant to spill pages to the log
            // before COMMIT.
            a.setParamString("nome", std::string(large ? 12000 : 200, char('A' + i % 26)));
            a.execSql();
            db::Query b("WRITER");
            b.setSqlText("insert into lirva_mat.familia (codigo_familia, nome) values (:codigo, "
                         ":nome)");
            b.setParamInteger("codigo", 5000 + i);
            // Rows in a second schema, so that the commit covers changes to both.
            b.setParamString("nome", std::string(40, char('a' + i % 26)));
            b.execSql();
        }
        // stderr is unbuffered, so the parent sees this line before a kill that lands inside the
        // commit. That lets it tell a death during the statements from one during the COMMIT.
        std::fputs("commit\n", stderr);
        // If K falls here, the process dies partway through the commit's writes and syncs.
        database.connection().commit();
        database.close();
    } catch (const std::exception& e) {
        // A failure exits with 1, apart from 0 for a finished run and from death by signal.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
