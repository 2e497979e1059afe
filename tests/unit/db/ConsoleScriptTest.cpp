// lirva-sql's reading of scripts, parameters and values, without a server.

#include "CommandLine.h"
#include "ResultPrinter.h"
#include "ScriptSplitter.h"

#include <gtest/gtest.h>

using namespace lirva::tools;
using lirva::db::Variant;

namespace {

// Keeps only each split statement's text and drops the line it starts on, so the cases below
// compare plain strings.
std::vector<std::string> texts(const std::string& script)
{
    std::vector<std::string> out;
    for (const auto& s : splitScript(script))
        out.push_back(s.text);
    return out;
}

} // namespace

// A statement ends at a semicolon that closes its line outside a quoted text, and that semicolon
// is dropped; a block opened by BEGIN or DECLARE keeps its inner semicolons and ends at a line
// holding a lone slash, or at the end of the script; blank and comment lines between statements
// give no statement, and CR LF ends a line as LF does.
TEST(ConsoleScript, StatementsEndWithSemicolonAtLineEndAndBlocksWithSlash)
{
    struct Case
    {
        const char* name;
        const char* script;
        std::vector<std::string> statements;
    } cases[] = {
        {"two statements",
         "select 1 from dual;\nselect 2\n  from dual;\n",
         {"select 1 from dual", "select 2\n  from dual"}},
        {"last one needs no ;", "select 1 from dual", {"select 1 from dual"}},
        {"; inside a line does not end",
         "select ';' x, 1 from dual where 'a;' = 'a;'\n;",
         {"select ';' x, 1 from dual where 'a;' = 'a;'"}},
        {"; inside a text spanning lines",
         "insert into t values ('a;\nb');\n",
         {"insert into t values ('a;\nb')"}},
        {"comment after ;", "delete from t; -- all of it\n", {"delete from t"}},
        {"comments and blanks between",
         "-- header\n\nselect 1 from dual;\n\n/* x */\n",
         {"select 1 from dual"}},
        {"block keeps END; and ends at /",
         "begin\n  lirva.set_nls_parameters;\n  x;\nend;\n/\nselect 1 from dual;\n",
         {"begin\n  lirva.set_nls_parameters;\n  x;\nend;", "select 1 from dual"}},
        {"declare block",
         "DECLARE v number;\nBEGIN null; END;\n/\n",
         {"DECLARE v number;\nBEGIN null; END;"}},
        {"block at the end without /",
         "BEGIN LIRVA.SET_NLS_PARAMETERS; END;",
         {"BEGIN LIRVA.SET_NLS_PARAMETERS; END;"}},
        {"CR LF lines",
         "select 1 from dual;\r\nselect 2 from dual;\r\n",
         {"select 1 from dual", "select 2 from dual"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(texts(c.script), c.statements) << c.name;

    const auto located = splitScript("\n-- x\nselect 1\nfrom dual;\n\nbegin null; end;\n/\n");
    ASSERT_EQ(located.size(), 2u);
    EXPECT_EQ(located[0].line, 3);
    EXPECT_EQ(located[1].line, 6);
}

// Leading comments and an opening parenthesis are passed over; SELECT and WITH give rows, while
// DML and blocks do not.
TEST(ConsoleScript, RowsOnlyFromQueries)
{
    EXPECT_TRUE(returnsRows("select 1 from dual"));
    EXPECT_TRUE(returnsRows("-- c\n(SELECT 1 FROM dual)"));
    EXPECT_TRUE(returnsRows("with a as (select 1 x from dual) select x from a"));
    EXPECT_FALSE(returnsRows("update t set a = 1"));
    EXPECT_FALSE(returnsRows("begin null; end;"));
}

// A setting is name=type:value, and the text type takes everything after the first colon, commas
// and periods included, even when empty; 3000000000 is above the 32-bit range, so it comes back as
// a 64-bit integer; a date is ISO and becomes the day serial counted from 1899-12-30, where
// 2024-01-31 is 45322.
TEST(ConsoleParams, TypedValues)
{
    struct Case
    {
        const char* setting;
        Variant value;
    } cases[] = {
        {"nome=text:Matriz, S.A.", Variant::fromString("Matriz, S.A.")},
        {"vazio=text:", Variant::fromString("")},
        {"empresa=int:7", Variant::fromInt(7)},
        {"grande=int:3000000000", Variant::fromInt64(3000000000LL)},
        {"valor=float:-12.5", Variant::fromDouble(-12.5)},
        {"inicio=date:2024-01-31", Variant::fromDateTime(45322)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseParamSetting(c.setting).value, c.value) << c.setting;
    // In order: no "=", no ":type", a fraction given as int, a comma as the decimal sign, a date
    // that is not ISO, an unknown type, and an empty name, each refused with a usage error.
    for (const char* bad :
         {"x", "x=int", "x=int:1.5", "x=float:1,5", "x=date:31/01/2024", "x=bool:1", "=text:a"})
        EXPECT_THROW(parseParamSetting(bad), UsageError) << bad;
}

// The second argument supplies the password only when --password is absent; with neither, and also
// without --db, the line is refused, and a statement given with -c is required unless --create is
// asked for.
TEST(ConsoleParams, PasswordFromTheEnvironment)
{
    const auto o =
        parseCommandLine({"--db", "x", "--user", "ana", "-c", "select 1 from dual"}, "s3");
    EXPECT_EQ(o.password, "s3");
    const auto given =
        parseCommandLine({"--db", "x", "--user", "ana", "--password", "p", "-c", "x"}, "s3");
    EXPECT_EQ(given.password, "p");
    EXPECT_THROW(parseCommandLine({"--db", "x", "--user", "ana", "-c", "x"}, nullptr), UsageError);
    EXPECT_THROW(parseCommandLine({"--user", "ana", "--password", "p", "-c", "x"}, nullptr),
                 UsageError);
    EXPECT_THROW(parseCommandLine({"--db", "x", "--user", "a", "--password", "p"}, nullptr),
                 UsageError);
    EXPECT_NO_THROW(
        parseCommandLine({"--db", "x", "--create", "--user", "a", "--password", "p"}, nullptr));
}

// --shard is taken both as "--shard value" and as "--shard=value" and kept in order; it is refused
// without --create, on --db rather than --server, and with no value, and --shard-user is refused
// without --create.
TEST(ConsoleParams, ShardsOnlyWhenCreatingOnAServer)
{
    const auto o =
        parseCommandLine({"--server", "postgresql://c/lirva", "--create", "--user", "a", "--shard",
                          "1,2=postgresql://s1/lirva", "--shard=3=postgresql://s2:5433/lirva",
                          "--shard-user", "coord"},
                         "p");
    EXPECT_EQ(o.shards, (std::vector<std::string>{"1,2=postgresql://s1/lirva",
                                                  "3=postgresql://s2:5433/lirva"}));
    EXPECT_EQ(o.shardUser, "coord");
    const std::vector<std::vector<std::string>> refused = {
        {"--server", "postgresql://c/lirva", "--user", "a", "--shard", "1=postgresql://s/l", "-c",
         "x"},
        {"--db", "x", "--create", "--user", "a", "--shard", "1=postgresql://s/l"},
        {"--server", "postgresql://c/lirva", "--user", "a", "--shard-user", "b", "-c", "x"},
        {"--server", "postgresql://c/lirva", "--create", "--user", "a", "--shard"},
    };
    for (const auto& args : refused)
        EXPECT_THROW(parseCommandLine(args, "p"), UsageError) << args[4];
}

// Doubles print in their shortest form, with -0 as 0; a date serial with no fraction prints the
// date alone, while .75 of a day adds 18:00:00; null is empty and a blob is uppercase hex. A CSV
// field is quoted only when it holds a comma, a quote or a line break, and inner quotes are
// doubled.
TEST(ConsoleValues, CsvAndTableText)
{
    EXPECT_EQ(consoleText(Variant::fromDouble(0.1), true), "0.1");
    EXPECT_EQ(consoleText(Variant::fromDouble(1234.5), true), "1234.5");
    EXPECT_EQ(consoleText(Variant::fromDouble(-0.0), true), "0");
    EXPECT_EQ(consoleText(Variant::fromInt64(-7), true), "-7");
    EXPECT_EQ(consoleText(Variant::fromDateTime(45322), true), "2024-01-31");
    EXPECT_EQ(consoleText(Variant::fromDateTime(45322.75), true), "2024-01-31 18:00:00");
    EXPECT_EQ(consoleText(Variant::null(), true), "");
    EXPECT_EQ(consoleText(Variant::fromBlob(std::string("\x01\xff", 2)), true), "01FF");
    EXPECT_EQ(csvField("plain"), "plain");
    EXPECT_EQ(csvField("a,b"), "\"a,b\"");
    EXPECT_EQ(csvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(csvField("two\nlines"), "\"two\nlines\"");
}
