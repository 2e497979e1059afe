// lirva-sql end to end: the built program on a fresh embedded database.

#include "RunProgram.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using ToolRun = lirva::test::TextRun;

using lirva::test::readFile;

// Runs lirva-sql with `args`; LIRVA_PASSWORD and LIRVA_ROLE_PASSWORD are set
// in its environment when `password` and `rolePassword` are given, and
// unset otherwise.
ToolRun lirvaSql(const std::vector<std::string>& args, const char* password = nullptr,
                 const char* rolePassword = nullptr)
{
    const auto setting = [](const char* value) {
        return value ? std::optional(QString::fromUtf8(value)) : std::nullopt;
    };
    lirva::test::ProgramOptions options;
    options.env = {{QStringLiteral("LIRVA_PASSWORD"), setting(password)},
                   {QStringLiteral("LIRVA_ROLE_PASSWORD"), setting(rolePassword)}};
    // Keeps standard error apart from standard output, so tests can compare out byte for byte and
    // look for messages in err.
    options.mergeErrors = false;
    return lirva::test::runTextProgram(lirva::test::builtProgram(QStringLiteral("lirva-sql")), args,
                                       options);
}

class LirvaSql : public ::testing::Test
{
protected:
    // All TEST_F cases share one database that is created once here. The folder name carries the
    // process id so concurrent test binaries do not collide. Any leftover folder is removed first,
    // because --create refuses an existing database (see CreateRefusesAnExistingDatabase).
    static void SetUpTestSuite()
    {
        folder = new fs::path(fs::temp_directory_path() /
                              ("lirva-sql-db-" + std::to_string(::getpid())));
        fs::remove_all(*folder);
        const ToolRun created = lirvaSql(
            {"--db", folder->string(), "--create", "--user", "ana", "--password", "Segredo-1"});
        ASSERT_EQ(created.status, 0) << created.err;
    }
    static void TearDownTestSuite()
    {
        // The folder pointer is set only in SetUpTestSuite and freed here after the files are
        // gone.
        fs::remove_all(*folder);
        delete folder;
    }

    // A run as the database's user, the password from the environment.
    static ToolRun as(std::vector<std::string> args)
    {
        // The fixed options go first, so each test's own arguments follow them. The password comes
        // through the environment, not the command line.
        args.insert(args.begin(), {"--db", folder->string(), "--user", "ana"});
        return lirvaSql(args, "Segredo-1");
    }

    // Because every TEST_F uses this one database, tests that add rows or users (701, bea, caio,
    // 77) remove them again. This keeps later tests, in any order, on the same data.
    static fs::path* folder;
};

fs::path* LirvaSql::folder = nullptr;

TEST_F(LirvaSql, CreateRefusesAnExistingDatabase)
{
    // The modification time is taken before the refused --create, so the last check proves the
    // existing file was not rewritten.
    const auto before = fs::last_write_time(*folder / "main.db");
    const ToolRun again =
        lirvaSql({"--db", folder->string(), "--create", "--user", "outro", "--password", "x"});
    EXPECT_NE(again.status, 0);
    EXPECT_FALSE(again.err.empty());
    EXPECT_EQ(fs::last_write_time(*folder / "main.db"), before);
    // The original user still logs in with the original password, so the first database was not
    // replaced by the refused one.
    EXPECT_EQ(as({"-c", "select 1 x from dual"}).status, 0); // still there, same login
}

// A damaged file is an Oracle error, not SQLite's bare text.
TEST_F(LirvaSql, ADamagedDatabaseFileIsAnOracleError)
{
    // The damage is done to a copy of the whole folder, so the shared database stays intact for
    // the other tests.
    const fs::path copy =
        fs::temp_directory_path() / ("lirva-sql-bad-" + std::to_string(::getpid()));
    fs::remove_all(copy);
    fs::copy(*folder, copy);
    {
        // Every page after the first (its header and catalogue) overwritten.
        std::fstream file(copy / "main.db", std::ios::in | std::ios::out | std::ios::binary);
        unsigned char header[18] = {};
        file.read(reinterpret_cast<char*>(header), sizeof header);
        // The SQLite file header stores the page size big-endian at bytes 16 and 17, and a value
        // of 1 means 65536. For example, bytes 0x10 0x00 give 4096, so everything from offset 4096
        // on is overwritten and page one is left intact.
        std::size_t page = std::size_t(header[16]) << 8 | header[17];
        if (page == 1)
            page = 65536;
        const auto size = fs::file_size(copy / "main.db");
        // The file needs more than one page; otherwise nothing past page one would be damaged and
        // the test would prove nothing.
        ASSERT_GT(size, page);
        file.seekp(std::streamoff(page));
        // Writes exactly size - page bytes from the seek position, so the file keeps its length
        // and only its contents change.
        file << std::string(size - page, '\xAB');
    }
    const ToolRun r = lirvaSql({"--db", copy.string(), "--user", "ana", "-c",
                                "select count(*) n from lirva_fin.titulo_receber"},
                               "Segredo-1");
    fs::remove_all(copy);
    // Status 1 is the failed-statement exit. The error must carry both the Oracle code and
    // SQLite's own message text.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("ORA-01578"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("malformed"), std::string::npos) << r.err; // the server's text
}

// A new database's folder is its creator's alone, also one that existed
// open to everybody; a folder of another user is refused and left as it was.
TEST(LirvaSqlCreate, TheFolderBecomesPrivateOrIsRefused)
{
    const fs::path base =
        fs::temp_directory_path() / ("lirva-sql-folder-" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base);
    const fs::path open = base / "aberta";
    fs::create_directory(open);
    // Starts from a folder open to everybody, so the check below shows the tool replaced the
    // permissions rather than finding them already private.
    fs::permissions(open, fs::perms::all, fs::perm_options::replace);
    const ToolRun made =
        lirvaSql({"--db", open.string(), "--create", "--user", "ana", "--password", "Segredo-1"});
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(fs::status(open).permissions(), fs::perms::owner_all);

    // chown to another owner needs root, so non-root runs stop here. The private-folder
    // expectations above are already recorded, and base is removed first because the skip returns
    // at once.
    if (::geteuid() != 0) {
        fs::remove_all(base);
        GTEST_SKIP() << "a folder of another user needs root to make";
    }
    fs::permissions(base, fs::perms::all, fs::perm_options::replace);
    const fs::path foreign = base / "alheia";
    fs::create_directory(foreign);
    fs::permissions(foreign, fs::perms::all, fs::perm_options::replace);
    // The folder is handed to a user other than the one running the test, which is root at this
    // point.
    ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0); // nobody
    const ToolRun refused = lirvaSql(
        {"--db", foreign.string(), "--create", "--user", "ana", "--password", "Segredo-1"});
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.err.find("belongs to another user"), std::string::npos) << refused.err;
    // The folder is still empty and keeps its open permissions, so the refusal came before any
    // file was written or any chmod was done.
    EXPECT_TRUE(fs::is_empty(foreign));
    EXPECT_EQ(fs::status(foreign).permissions(), fs::perms::all);
    fs::remove_all(base);
}

// A backup runs while another session holds a write transaction, waits for
// nobody and copies what was committed; the copy is a database of its own,
// as private as the original. Only the administrator backs up.
TEST_F(LirvaSql, BackupCopiesTheCommittedDataWhileAWriterWorks)
{
    // Row 701 is committed through the tool first; it is the row the backup must contain.
    ASSERT_EQ(as({"-c", "insert into lirva_fis.empresa (codigo_empresa, razao_social) values "
                        "(701, 'Copiada')"})
                  .status,
              0);
    // A raw SQLite connection opens main.db directly, outside the tool.
    sqlite3* writer = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2((*folder / "main.db").c_str(), &writer, SQLITE_OPEN_READWRITE, nullptr),
        SQLITE_OK);
    // BEGIN plus an INSERT takes the write lock and leaves row 702 uncommitted for as long as the
    // backup runs. The quoted name shows that a schema-qualified table is one table name inside
    // main.db.
    ASSERT_EQ(sqlite3_exec(writer,
                           "BEGIN; INSERT INTO \"lirva_fis.EMPRESA\" (CODIGO_EMPRESA, "
                           "RAZAO_SOCIAL) VALUES (702, 'Pendente')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    const fs::path copy = folder->parent_path() / (folder->filename().string() + "-copia");
    fs::remove_all(copy);
    // The backup runs while the writer still holds its transaction. If the backup waited for that
    // lock, this call would not return successfully before the rollback below.
    const ToolRun backup = as({"--backup", copy.string()});
    // Row 702 is rolled back only after the backup finished, so it existed uncommitted during the
    // copy and must not appear in it.
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    ASSERT_EQ(backup.status, 0) << backup.err;
    // The copy folder must be owner-only (0700) and each file in it owner read/write (0600),
    // matching the original's privacy.
    EXPECT_EQ(fs::status(copy).permissions(), fs::perms::owner_all);
    for (const auto& entry : fs::directory_iterator(copy))
        EXPECT_EQ(entry.status().permissions(), fs::perms::owner_read | fs::perms::owner_write)
            << entry.path();
    // The copy is opened as a database of its own, with the same login, to show it works without
    // the original.
    const ToolRun read = lirvaSql({"--db", copy.string(), "--user", "ana", "--csv", "-c",
                                   "select codigo_empresa from lirva_fis.empresa "
                                   "where codigo_empresa > 700 order by 1",
                                   "-c", "select count(*) n from lirva.dual"},
                                  "Segredo-1");
    ASSERT_EQ(read.status, 0) << read.err;
    // The filter codigo_empresa > 700 would match both 701 and 702, so seeing only 701 proves the
    // uncommitted row was left out. Each -c prints its own CSV header, and CSV lines end with
    // \r\n.
    EXPECT_EQ(read.out, "CODIGO_EMPRESA\r\n701\r\nN\r\n1\r\n");

    // Into a folder that holds files, or by an ordinary user: refused, nothing written.
    const ToolRun again = as({"--backup", copy.string()});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("not empty"), std::string::npos) << again.err;
    // bea is an ordinary user with no administrator rights; it exists only to show that a backup
    // by such a user is refused.
    ASSERT_EQ(as({"-c", "create user bea identified by \"Bea-senha-1\""}).status, 0);
    const fs::path other = copy.string() + "2";
    const ToolRun refused = lirvaSql(
        {"--db", folder->string(), "--user", "bea", "--backup", other.string()}, "Bea-senha-1");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("ORA-01031"), std::string::npos) << refused.err;
    // The refusal happens before the target folder is made.
    EXPECT_FALSE(fs::exists(other));
    // Removes the user and row 701 so the shared database is back to what the other tests expect.
    EXPECT_EQ(as({"-c", "drop user bea", "-c",
                  "delete from lirva_fis.empresa where codigo_empresa = 701"})
                  .status,
              0);
    fs::remove_all(copy);
}

// A database of the earlier layout (a file per schema, the rollback journal)
// is refused at login, pointing to --upgrade, which moves every row into the
// one file, the administrator's own tables too.
TEST(LirvaSqlUpgrade, AFolderOfTheEarlierLayoutKeepsEveryRow)
{
    // This test uses a folder of its own because it rewrites the database's layout by hand.
    const fs::path folder =
        fs::temp_directory_path() / ("lirva-sql-upgrade-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    ASSERT_EQ(lirvaSql({"--db", folder.string(), "--create", "--user", "ana", "--password",
                        "Segredo-1", "-c",
                        "insert into lirva_fis.empresa (codigo_empresa, razao_social) "
                        "values (501, 'Antiga')"})
                  .status,
              0);
    // Back to the earlier layout: each schema's tables in <schema>.db under
    // their own names, main.db with the catalog alone.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "main.db").c_str(), &db), SQLITE_OK);
    auto exec = [&](const std::string& sql) {
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << ": " << sql;
        sqlite3_free(error);
    };
    // Switches main.db to the rollback journal, as the earlier layout had; the later check expects
    // wal after --upgrade.
    exec("PRAGMA journal_mode=DELETE");
    std::vector<std::pair<std::string, std::string>> tables; // one-file name, CREATE text
    sqlite3_stmt* list = nullptr;
    // Lists the tables stored under one-file names of the form schema.table, together with their
    // CREATE text, before any of them is moved.
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND "
                                 "name LIKE 'lirva%.%'",
                                 -1, &list, nullptr),
              SQLITE_OK);
    while (sqlite3_step(list) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)),
                            reinterpret_cast<const char*>(sqlite3_column_text(list, 1)));
    sqlite3_finalize(list);
    ASSERT_FALSE(tables.empty());
    // Attaching a file that does not exist makes SQLite create it, so this produces one file per
    // schema, named <schema>.db.
    for (const char* schema :
         {"lirva", "lirva_fis", "lirva_fin", "lirva_mat", "lirva_ger", "lirva_ven", "lirva_nfe"})
        exec("ATTACH '" + (folder / (std::string(schema) + ".db")).string() + "' AS " + schema);
    for (const auto& [name, create] : tables) {
        const std::string schema = name.substr(0, name.find('.'));
        const std::string table = name.substr(name.find('.') + 1);
        std::string sql = create;
        // Swaps the quoted one-file name in the CREATE text for schema.table, so the table is made
        // inside the attached schema file. For example, "lirva_fis.EMPRESA" becomes
        // lirva_fis.EMPRESA.
        sql.replace(sql.find("\"" + name + "\""), name.size() + 2, schema + "." + table);
        exec(sql);
        // Rows are copied before the original is dropped, so main.db ends up with the catalog
        // alone and no row is lost.
        exec("INSERT INTO " + schema + "." + table + " SELECT * FROM main.\"" + name + "\"");
        exec("DROP TABLE main.\"" + name + "\"");
    }
    // Adds what the administrator could have made in the old layout: a new table with an index and
    // one row. It also adds one row in INCONSISTENCIA_CONTABILIZACAO. The later read still expects
    // a count of 0 for that table, while EXTRA keeps its row.
    exec("CREATE TABLE lirva_mat.EXTRA (ID INTEGER PRIMARY KEY, NOME TEXT);"
         "CREATE INDEX lirva_mat.EXTRA_NOME ON EXTRA (NOME);"
         "INSERT INTO lirva_mat.EXTRA VALUES (7, 'feita pelo administrador');"
         "CREATE TABLE lirva_fis.INCONSISTENCIA_CONTABILIZACAO (CHAVE NUMBER);"
         "INSERT INTO lirva_fis.INCONSISTENCIA_CONTABILIZACAO VALUES (1)");
    sqlite3_close(db);

    const auto asAna = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--db", folder.string(), "--user", "ana"});
        return lirvaSql(args, "Segredo-1");
    };
    // Before the upgrade a plain login fails with status 1, and the message names --upgrade.
    const ToolRun refused = asAna({"-c", "select 1 x from dual"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("--upgrade"), std::string::npos) << refused.err;

    const ToolRun upgraded = asAna({"--upgrade"});
    ASSERT_EQ(upgraded.status, 0) << upgraded.err;
    // The old schema files are renamed with the suffix .before-upgrade, not deleted.
    EXPECT_TRUE(fs::exists(folder / "lirva_fis.db.before-upgrade"));
    EXPECT_FALSE(fs::exists(folder / "lirva_fis.db"));
    const ToolRun read = asAna(
        {"--csv", "-c", "select razao_social from lirva_fis.empresa where codigo_empresa = 501",
         "-c", "select nome from lirva_mat.extra", "-c", "select count(*) n from lirva.dual", "-c",
         "select count(*) n from lirva_fis.inconsistencia_contabilizacao"});
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, "RAZAO_SOCIAL\r\nAntiga\r\nNOME\r\nfeita pelo administrador\r\n"
                        "N\r\n1\r\nN\r\n0\r\n");
    // main.db is reopened directly to check two things with one query: the journal mode and the
    // administrator's index under its one-file name. Together they must read "wal 1".
    ASSERT_EQ(sqlite3_open((folder / "main.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT (SELECT journal_mode FROM pragma_journal_mode) || ' ' || "
                                 "(SELECT count(*) FROM sqlite_master WHERE name = "
                                 "'lirva_mat.EXTRA_NOME')",
                                 -1, &check, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "wal 1");
    sqlite3_finalize(check);
    sqlite3_close(db);
    // Once upgraded, a second --upgrade finds nothing to do and exits 1.
    const ToolRun again = asAna({"--upgrade"});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("nothing to upgrade"), std::string::npos) << again.err;
    fs::remove_all(folder);
}

TEST_F(LirvaSql, CommandPrintsAnAlignedTable)
{
    const ToolRun r = as({"-c", "select 'Matriz' nome, 12.5 valor from dual"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Each column is as wide as the wider of its header and its values: NOME is 6 wide for Matriz
    // and VALOR 5 wide. Text is left-aligned, numbers are right-aligned, columns are separated by
    // two spaces, and a row count closes the table.
    EXPECT_EQ(r.out, "NOME    VALOR\n"
                     "------  -----\n"
                     "Matriz   12.5\n"
                     "(1 row)\n");
}

TEST_F(LirvaSql, ScriptWithStatementsAndBlocksIsCommittedAtTheEnd)
{
    const fs::path script =
        *folder / ".." / ("lirva-sql-script-" + std::to_string(::getpid()) + ".sql");
    // Plain statements end at a semicolon, and the PL/SQL block runs to the "/" on a line of its
    // own. :chave is bound to 77 in both the statements and the block.
    std::ofstream(script)
        << "-- selection list 77\n"
           "delete from lirva.clausula_in where chave = :chave;\n"
           "insert into lirva.clausula_in (chave, numero)\n"
           "  values (:chave, 1.5);\n"
           "begin\n"
           "  insert into lirva.clausula_in (chave, numero) values (:chave, 2);\n"
           "  insert into lirva.clausula_in (chave, caracter) values (:chave, 'a,\"b\"');\n"
           "  insert into lirva_fis.empresa (codigo_empresa, razao_social) values (:chave, 'E');\n"
           "end;\n"
           "/\n";
    const std::string list = "select numero, caracter from lirva.clausula_in where chave = :chave"
                             " order by numero";
    // The -f script and the -c query run in one process, so the selection-list rows the script
    // inserted are still visible to the query.
    ToolRun r = as({"--csv", "--param", "chave=int:77", "-f", script.string(), "-c", list});
    ASSERT_EQ(r.status, 0) << r.err;
    fs::remove(script);
    // A NULL prints as an empty field. A field holding a comma or quotes is wrapped in double
    // quotes, with inner quotes doubled: a,"b" becomes "a,""b""".
    EXPECT_EQ(r.out, "NUMERO,CARACTER\r\n"
                     "1.5,\r\n"
                     "2,\r\n"
                     ",\"a,\"\"b\"\"\"\r\n");

    // The company was committed; the selection list was the run's own.
    r = as({"--csv", "--param", "chave=int:77", "-c",
            "select razao_social from lirva_fis.empresa where codigo_empresa = :chave", "-c",
            list});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "RAZAO_SOCIAL\r\nE\r\nNUMERO,CARACTER\r\n");
    // Removes company 77 so the shared database is back to how it was.
    ASSERT_EQ(as({"-c", "delete from lirva_fis.empresa where codigo_empresa = 77"}).status, 0);
}

TEST_F(LirvaSql, CsvWritesDatesNumbersAndNulls)
{
    // A date parameter without a time prints as the date alone; one with a time prints in full,
    // and a NULL prints as an empty field.
    const ToolRun r = as({"--csv", "--param", "dia=date:2024-01-31", "--param",
                          "hora=date:2024-01-31 18:00:00", "-c",
                          "insert into lirva.clausula_in (chave, data) values (79, :dia);\n"
                          "insert into lirva.clausula_in (chave, data) values (79, :hora);\n"
                          "select c.data, 0.1 f, -3 i, null n from lirva.clausula_in c"
                          " where c.chave = 79 order by c.data"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "DATA,F,I,N\r\n"
                     "2024-01-31,0.1,-3,\r\n"
                     "2024-01-31 18:00:00,0.1,-3,\r\n");
}

TEST_F(LirvaSql, ErrorsGoToStderrAndNothingIsCommitted)
{
    // An insert followed by a failing statement in one -c: the division by zero stops the run with
    // status 1.
    ToolRun r = as({"-c", "insert into lirva_fis.empresa (codigo_empresa) values (78);\n"
                          "select 1 / 0 x from dual;"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("ORA-01476: divisor is equal to zero"), std::string::npos) << r.err;
    // A count of 0 in a new run proves the insert before the error was never committed.
    r = as({"--csv", "-c", "select count(*) n from lirva_fis.empresa where codigo_empresa = 78"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "N\r\n0\r\n");

    // A statement that does not parse also exits with 1 and writes to standard error.
    r = as({"-c", "selec nada"});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.err.empty());
}

TEST_F(LirvaSql, LoginAndCommandLineAreChecked)
{
    ToolRun r = lirvaSql({"--db", folder->string(), "--user", "ana", "-c", "select 1 x from dual"},
                         "errada");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("ORA-01017"), std::string::npos) << r.err;
    // Status 64 marks command-line problems found before any statement runs: here no password is
    // given, below a parameter value is not an int, and then an option is unknown.
    r = lirvaSql({"--db", folder->string(), "--user", "ana", "-c", "select 1 x from dual"});
    EXPECT_EQ(r.status, 64); // no password anywhere
    r = as({"--param", "x=int:abc", "-c", "select 1 x from dual"});
    EXPECT_EQ(r.status, 64);
    r = lirvaSql({"--bogus"});
    EXPECT_EQ(r.status, 64);
    // An unbound bind variable is found only when the statement runs, so it is status 1, and the
    // message names the variable in upper case.
    r = as({"-c", "select :faltando x from dual"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("FALTANDO"), std::string::npos) << r.err;
    // --help needs neither --db nor a login, exits 0, and names the password variable.
    r = lirvaSql({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("LIRVA_PASSWORD"), std::string::npos);
}

// What a user of the console meets, case by case: each row runs lirva-sql
// as a process and checks its exit status and output.
TEST_F(LirvaSql, ConsoleCases)
{
    // out set to "" demands empty standard output, and null skips that check.
    struct Case
    {
        const char* what;
        std::vector<std::string> args; // after --db and --user; {script} is the file below
        const char* script;            // written to a file when not null
        int status;
        const char* out;      // the whole standard output, when not null
        const char* errHas;   // in standard error, when not null
        const char* errLacks; // never in standard error, when not null
        // When false, no password is placed in the environment, so only the one in args can log
        // in.
        bool passwordFromEnvironment = true;
    };
    const std::string dir = folder->string();
    const fs::path scriptFile =
        fs::temp_directory_path() / ("lirva-sql-case-" + std::to_string(::getpid()) + ".sql");
    // Worked numbers: -2500000 / 4 prints -625000, 1e25 prints 1e+25 and 0.0000001 prints 1e-07.
    // In the table case, B is 10 wide, the length of 1234567.89, and both columns are
    // right-aligned. In the date case, :dia - 40 counts back 31 days to 2023-12-31 and 9 more to
    // 2023-12-22. After set_nls_parameters, to_char gives 31/01/2024 and the text '31/01/2024'
    // compares equal to the date, while CSV still prints DATE values as 2024-01-31.
    const Case cases[] = {
        {"numbers as plain decimals",
         {"--csv", "-c",
          "select 100000 a, 1234567.89 b, 0.1 c, -2500000 / 4 d, 1e25 e, 0.0000001 f, 100000 / 3 g"
          " from dual"},
         nullptr,
         0,
         "A,B,C,D,E,F,G\r\n100000,1234567.89,0.1,-625000,1e+25,1e-07,33333.333333333336\r\n",
         nullptr,
         nullptr},
        {"numbers in the table",
         {"-c", "select 100000 a, 1234567.89 b from dual"},
         nullptr,
         0,
         "     A           B\n------  ----------\n100000  1234567.89\n(1 row)\n",
         nullptr,
         nullptr},
        {"a DATE column, its max(), to_char() and a text compared under the national settings",
         {"--csv", "--param", "dia=date:2024-01-31", "-f", "{script}"},
         "delete from lirva.clausula_in where chave = 81;\n"
         "insert into lirva.clausula_in (chave, data) values (81, :dia);\n"
         "insert into lirva.clausula_in (chave, data) values (81, :dia - 40);\n"
         "begin\n  lirva.set_nls_parameters;\nend;\n/\n"
         "select max(c.data) m, to_char(max(data)) t, to_char(c.data) u, :dia p\n"
         "  from lirva.clausula_in c where chave = 81 and data = '31/01/2024' group by data;\n"
         "select min(data) m from lirva.clausula_in where chave = 81 and data < '01/01/2024';\n",
         0,
         "M,T,U,P\r\n2024-01-31,31/01/2024,31/01/2024,2024-01-31\r\nM\r\n2023-12-22\r\n",
         nullptr,
         nullptr},
        {"--password=VALUE logs in",
         {"--password=Segredo-1", "--csv", "-c", "select 1 x from dual"},
         nullptr,
         0,
         "X\r\n1\r\n",
         nullptr,
         nullptr,
         false},
        {"a wrong --password=VALUE is not echoed",
         {"--password=Errada-Secreta-9", "-c", "select 1 x from dual"},
         nullptr,
         1,
         "",
         "ORA-01017",
         "Errada-Secreta-9",
         false},
        {"a misspelt option with a password is not echoed",
         {"--pasword=Errada-Secreta-9", "-c", "select 1 x from dual"},
         nullptr,
         64,
         "",
         "--pasword",
         "Errada-Secreta-9",
         false},
        {"a byte-order mark before the first statement",
         {"--csv", "-f", "{script}"},
         "\xEF\xBB\xBFselect 2 x from dual;\n",
         0,
         "X\r\n2\r\n",
         nullptr,
         nullptr},
        {"-f of a folder", {"-f", dir}, nullptr, 1, "", "folder", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written in binary mode so the bytes reach the file unchanged, the byte-order mark
        // included.
        if (c.script)
            std::ofstream(scriptFile, std::ios::binary) << c.script;
        std::vector<std::string> args{"--db", dir, "--user", "ana"};
        for (const std::string& a : c.args)
            args.push_back(a == "{script}" ? scriptFile.string() : a);
        const ToolRun r = lirvaSql(args, c.passwordFromEnvironment ? "Segredo-1" : nullptr);
        // Removed after every case, so a case without a script never reads the previous case's
        // file.
        fs::remove(scriptFile);
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.out) {
            EXPECT_EQ(r.out, c.out);
        }
        if (c.errHas) {
            EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
        }
        if (c.errLacks) {
            EXPECT_EQ(r.err.find(c.errLacks), std::string::npos) << r.err;
        }
    }
}

// Rows are printed as they are read: past the rows that fix the widths, a
// longer value still prints whole, and every row is there.
TEST_F(LirvaSql, LongResultsPrintEveryRow)
{
    std::string inserts = "delete from lirva.clausula_in where chave = 82;\n";
    // Rows 1 to 299 have a one-character CARACTER, so the early rows fix that column at the
    // header's width of 8. Row 300 has 30 characters.
    for (int i = 1; i <= 300; ++i)
        inserts += "insert into lirva.clausula_in (chave, numero, caracter) values (82, " +
                   std::to_string(i) + ", '" + std::string(i == 300 ? 30 : 1, 'x') + "');\n";
    inserts += "select numero, caracter from lirva.clausula_in where chave = 82 order by numero;\n";
    const ToolRun r = as({"-c", inserts});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\nNUMERO  CARACTER\n------  --------\n     1  x\n"), std::string::npos)
        << r.out.substr(0, 200);
    // Row 300 still prints all 30 characters past the width fixed earlier, and the footer counts
    // all 300 rows.
    EXPECT_NE(r.out.find("\n   300  " + std::string(30, 'x') + "\n(300 rows)\n"), std::string::npos)
        << r.out.substr(r.out.size() - 200);
}

// Who may do what, as each user meets it: one statement per run of the
// console, in this order, allowed ("") or refused with the server's error.
TEST_F(LirvaSql, RightsOfOrdinaryUsersAndOfTheAdministrator)
{
    struct Case
    {
        // "ana" holds the administrator's password and "caio" caio's current one; the suffix "(no
        // role)" marks the runs made without the role password.
        const char* user; // "ana" administers the database
        std::string statement;
        const char* refusal;
    };
    const std::string ora1031 = "ORA-01031: insufficient privileges";
    // The cases run in order and depend on one another. caio is created before its first run and
    // granted the role before reading, and the last cases undo every change to the shared
    // database.
    const Case cases[] = {
        {"ana", "insert into lirva_fis.empresa (codigo_empresa, razao_social) values (501, 'A')",
         ""},
        {"ana", "create user caio identified by \"Caio-senha-1\"", ""},
        // Without the role a user reads nothing of the suite's.
        {"caio(no role)", "select count(*) from lirva_fis.empresa", "ORA-01031"},
        {"caio", "select count(*) from lirva_fis.empresa", "ORA-01924"},
        {"ana", "grant lirva_user to caio", ""},
        // Granted, the role is still off until the session gives its password.
        {"caio(no role)", "select count(*) from lirva_fis.empresa", "ORA-01031"},
        {"ana", "insert into lirva.usuario_empresa (usuario, codigo_empresa) values ('CAIO', 501)",
         ""},
        {"caio", "select razao_social from lirva_fis.empresa where codigo_empresa = 501", ""},
        {"caio", "insert into lirva.clausula_in (chave, numero) values (1, 501)", ""},
        {"caio", "delete lirva.clausula_in where chave = 1", ""},
        {"caio", "insert into lirva.lirva_session (name, c_value) values ('*BDE*X', 'y')", ""},
        {"caio",
         "begin lirva_fis.pkg_inconsistencia_contabil.registra_inconsistencia(501, "
         "'2024-01-31', 1, 'NF', '12', 'sem conta'); "
         "lirva_fis.pkg_inconsistencia_contabil.grava_inconsistencia; end;",
         ""},
        // The posting's inconsistencies are the session's own, as the
        // selection lists: the error dialog clears them once it has listed them.
        {"caio", "insert into lirva_fis.inconsistencia_contabilizacao (chave) values (2)", ""},
        {"caio",
         "begin lirva_fis.pkg_inconsistencia_contabil.zera_inconsistencia; "
         "delete lirva_fis.inconsistencia_contabilizacao; end;",
         ""},
        {"caio", "update lirva_fis.inconsistencia_contabilizacao set chave = 3", ""},
        {"caio", "delete from lirva.usuario_empresa where usuario = 'ANA'", "ORA-01031"},
        {"caio",
         "insert into lirva.usuario_empresa (usuario, codigo_empresa) values ('CAIO', null)",
         "ORA-01031"},
        {"caio", "update lirva_fis.empresa set razao_social = 'B' where codigo_empresa = 501",
         "ORA-01031"},
        {"caio", "delete from lirva_fis.empresa", "ORA-01031"},
        {"caio", "create user eva identified by \"Eva-senha-1\"", "ORA-01031"},
        {"caio", "alter user ana identified by \"Tomada-1\"", "ORA-01031"},
        {"caio", "drop user ana", "ORA-01031"},
        {"caio", "grant lirva_user to caio", "ORA-01031"},
        {"caio", "revoke lirva_user from caio", "ORA-01031"},
        {"ana", "update lirva_fis.empresa set razao_social = 'B' where codigo_empresa = 501", ""},
        {"ana", "delete from lirva_fis.inconsistencia_contabilizacao where codigo_empresa = 501",
         ""},
        {"ana", "drop user ana", "ORA-01940"},
        {"ana", "grant papel_nenhum to caio", "ORA-01919"},
        {"ana", "create user caio identified by \"Outra-senha-1\"", "ORA-01920"},
        {"ana", "alter user caio identified by \"Caio-senha-2\"", ""},
        {"ana", "revoke lirva_user from caio", ""},
        {"ana", "revoke lirva_user from caio", "ORA-01951"},
        {"ana", "delete from lirva.usuario_empresa where usuario = 'CAIO'", ""},
        {"ana", "drop user caio", ""},
        {"ana", "drop user caio", "ORA-01918"},
        {"ana", "delete from lirva_fis.empresa where codigo_empresa = 501", ""},
    };
    const char* passwords[] = {"Caio-senha-1", "Caio-senha-2", "Eva-senha-1", "Tomada-1",
                               "Outra-senha-1"};
    std::string caioPassword = "Caio-senha-1";
    // The role password comes from the role_password file in the database folder, read the same
    // way for every run.
    const std::string rolePassword = readFile(*folder / "role_password").substr(0, 29);
    for (const Case& k : cases) {
        // substr(0, 4) turns "caio(no role)" into "caio" and leaves "ana" as it is, so the login
        // name never carries the suffix.
        const std::string user = std::string(k.user).substr(0, 4);
        const bool admin = user == "ana";
        // Every run enables the role (SET ROLE with the role password), as the
        // plug-in does, except the one that shows it is needed.
        const bool withRole = std::string(k.user) == user;
        ToolRun r = lirvaSql({"--db", folder->string(), "--user", user, "-c", k.statement},
                             admin ? "Segredo-1" : caioPassword.c_str(),
                             withRole ? rolePassword.c_str() : nullptr);
        if (*k.refusal) {
            EXPECT_EQ(r.status, 1) << k.user << ": " << k.statement;
            EXPECT_NE(r.err.find(k.refusal), std::string::npos)
                << k.user << ": " << k.statement << "\n"
                << r.err;
            // For ORA-01031 the whole message text is checked as well, not only the code.
            if (std::string(k.refusal) == "ORA-01031") {
                EXPECT_NE(r.err.find(ora1031), std::string::npos) << r.err;
            }
        } else {
            EXPECT_EQ(r.status, 0) << k.user << ": " << k.statement << "\n" << r.err;
        }
        // None of the listed passwords may appear in either stream of any run, whether it
        // succeeded or failed.
        for (const char* secret : passwords)
            EXPECT_EQ((r.out + r.err).find(secret), std::string::npos) << k.statement;
        // After a successful alter of caio's password, later caio runs log in with the new one.
        if (k.statement.find("alter user caio") != std::string::npos && r.status == 0)
            caioPassword = "Caio-senha-2";
    }
    // The administrator's clean-up removed the ordinary user again.
    ToolRun gone = lirvaSql(
        {"--db", folder->string(), "--user", "caio", "-c", "select 1 x from dual"}, "Caio-senha-2");
    EXPECT_EQ(gone.status, 1);
    EXPECT_NE(gone.err.find("ORA-01017"), std::string::npos) << gone.err;
}

TEST_F(LirvaSql, MalformedAccountStatementsNeverShowTheirPassword)
{
    // Each statement is malformed in a different way, the last one behind a comment line. Each
    // must fail with some ORA- error without the password text showing in either stream.
    for (const char* statement :
         {"create user zeca identified \"Vazou-1\"", "alter user ana identified by \"Vazou-1",
          "grant to zeca", "create user zeca identified by Vazou-1 extra",
          "-- conta nova\ncreate user zeca identified by Vazou2 x"}) {
        const ToolRun r = as({"-c", statement});
        EXPECT_EQ(r.status, 1) << statement;
        EXPECT_NE(r.err.find("ORA-"), std::string::npos) << r.err;
        EXPECT_EQ((r.out + r.err).find("Vazou"), std::string::npos) << r.err;
    }
}

} // namespace

namespace {

// Role passwords of every kind of printable character, up to 30 of them.
struct RolePasswordCase
{
    const char* what;
    const char* password;
};

// The last entry is exactly 30 characters long.
const RolePasswordCase kRolePasswords[] = {
    {"lower case and spaces", "senha do papel"},
    {"punctuation", "a-b.c,d;e:f!g?h(i)j[k]{l}"},
    {"single quotes and symbols", "it's 'x' $#%&*+/<=>@^_`|~\\"},
    {"30 characters", "Zq9 ~!@#$%^&*()_+-={}[]|\\:;'<"},
};

// A database made with `rolePassword`, its administrator ana and the user
// caio holding LIRVA_USER.
fs::path databaseWithRolePassword(const std::string& rolePassword)
{
    // Every call uses the same folder name and clears it first, so each case starts from a new
    // database.
    const fs::path folder =
        fs::temp_directory_path() / ("lirva-sql-role-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    const ToolRun created = lirvaSql(
        {"--db", folder.string(), "--create", "--user", "ana", "--password", "Segredo-1", "-c",
         "create user caio identified by \"Caio-senha-1\"", "-c", "grant lirva_user to caio", "-c",
         "insert into lirva.usuario_empresa (usuario, codigo_empresa) values ('CAIO', "
         "null)",
         "-c",
         "insert into lirva_fis.empresa (codigo_empresa, razao_social) values (1, "
         "'Matriz')"},
        nullptr, rolePassword.c_str());
    EXPECT_EQ(created.status, 0) << created.err;
    // Even the creating run never prints the role password.
    EXPECT_EQ((created.out + created.err).find(rolePassword), std::string::npos);
    return folder;
}

TEST(LirvaSqlRole, AnyPrintablePasswordEnablesTheRoleAndNoneIsEverShown)
{
    const std::string read = "select razao_social from lirva_fis.empresa";
    for (const RolePasswordCase& k : kRolePasswords) {
        SCOPED_TRACE(k.what);
        const std::string password = k.password;
        const fs::path folder = databaseWithRolePassword(password);
        const auto caio = [&](const std::string& sql, const char* rolePassword) {
            return lirvaSql({"--db", folder.string(), "--user", "caio", "-c", sql}, "Caio-senha-1",
                            rolePassword);
        };
        // The right password: the role's rights.
        ToolRun r = caio(read, k.password);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("Matriz"), std::string::npos) << r.out;
        // Granted but not enabled: nothing of the suite.
        r = caio(read, nullptr);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("ORA-01031"), std::string::npos) << r.err;
        // Wrong passwords, by one character or by case only, and the
        // password written the ways Oracle does not take it: refused without
        // repeating it.
        std::string upper = password;
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        // The variants are: one character appended, the first character dropped, and the whole
        // password in upper case. A variant equal to the right password, such as the upper-cased
        // form of a password with no lower-case letters, is skipped.
        for (const std::string& wrong : {password + "x", password.substr(1), upper}) {
            if (wrong == password)
                continue;
            r = caio(read, wrong.c_str());
            EXPECT_EQ(r.status, 1) << wrong;
            EXPECT_NE(r.err.find("ORA-01979"), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find(wrong), std::string::npos) << r.err;
        }
        // These write the password the wrong way: in single quotes, bare, as two quoted parts, or
        // with an unclosed quote. Any that fails must not echo the password.
        for (const std::string& statement :
             {"set role lirva_user identified by '" + password + "'",
              "set role lirva_user identified by " + password,
              "set role lirva_user identified by \"" + password + "\" \"" + password + "\"",
              "set role lirva_user identified by \"" + password}) {
            r = caio(statement, nullptr);
            if (r.status == 0)
                continue; // a plain word is a valid unquoted password
            EXPECT_EQ(r.err.find(password), std::string::npos) << r.err;
        }
        // Written as Oracle quotes it, the statement itself works too.
        r = caio("set role lirva_user identified by \"" + password + "\"", nullptr);
        EXPECT_EQ(r.status, 0) << r.err;
        fs::remove_all(folder);
    }
}

TEST(LirvaSqlRole, ARolePasswordNoStatementCanCarryIsRefusedAtCreation)
{
    // The folder name is shared with databaseWithRolePassword, and it is cleared both before and
    // after this test.
    const fs::path folder =
        fs::temp_directory_path() / ("lirva-sql-role-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    const ToolRun r =
        lirvaSql({"--db", folder.string(), "--create", "--user", "ana", "--password", "Segredo-1"},
                 nullptr, "aspas\"duplas");
    // A double quote in the role password is refused at creation with ORA-00988. The message
    // mentions the double quote but not the password, and no main.db is left behind.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("ORA-00988"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("double quote"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("aspas"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(folder / "main.db"));
    fs::remove_all(folder);
}

TEST(LirvaSqlRole, AQuotedUserNameMustBeOneThatCanLogIn)
{
    const fs::path folder = databaseWithRolePassword("papel");
    const auto ana = [&](const std::string& sql) {
        return lirvaSql({"--db", folder.string(), "--user", "ana", "-c", sql}, "Segredo-1");
    };
    // Logins ignore case: a lower-case quoted name could never log in.
    ToolRun r = ana("create user \"eva\" identified by \"Eva-senha-1\"");
    // A quoted lower-case name is refused with ORA-00987 and a hint about upper case.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("ORA-00987"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("upper case"), std::string::npos) << r.err;
    // Quoted as Oracle keeps an unquoted name, it is that name.
    r = ana("create user \"EVA\" identified by \"Eva-senha-1\"");
    EXPECT_EQ(r.status, 0) << r.err;
    // Logins in either case reach the same account, and USER reports it as EVA.
    for (const char* login : {"eva", "EVA"}) {
        r = lirvaSql({"--db", folder.string(), "--user", login, "-c", "select user from dual"},
                     "Eva-senha-1");
        EXPECT_EQ(r.status, 0) << login << ": " << r.err;
        EXPECT_NE(r.out.find("EVA"), std::string::npos) << r.out;
    }
    fs::remove_all(folder);
}

} // namespace
