/*
 * Turns lirva-sql's argument list into a ConsoleOptions and supplies the help text.
 * parseCommandLine walks the arguments once, taking each option's value from the next argument or
 * from the part after '='. Each --param goes to parseParamSetting, which turns the typed value
 * into a db::Variant. The checks on how options combine run only after the walk, so they see every
 * option wherever it stood. Every problem is reported by throwing UsageError, and nothing is
 * printed here.
 */
#include "CommandLine.h"

#include "platform/db/DateTimeParts.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <optional>

namespace lirva::tools {

// Returns the whole help as one raw string literal, so its line breaks and the column layout of
// the option list print exactly as written.
std::string usageText()
{
    return R"(Usage: lirva-sql (--db PATH | --server ADDRESS) [--create [--demo SCALE]] [--user NAME] [--password PW]
                 [--shard COMPANIES=ADDRESS]... [--shard-user NAME]
                 [--param NAME=TYPE:VALUE]... [--busy-timeout MS] (-c SQL | -f FILE)... [--csv]
       lirva-sql --db PATH --backup FOLDER [--user NAME] [--password PW]
       lirva-sql --db PATH --upgrade [--user NAME] [--password PW]

Runs Oracle-dialect statements on an embedded LIRVA database and commits
them when every statement succeeded.

  --db PATH                the database folder
  --server ADDRESS         a database server instead of a folder:
                           postgresql://HOST[:PORT]/DATABASE (the suite on
                           PostgreSQL) or odbc:<ODBC connection string or DSN>
                           (the suite's Oracle server); --create then makes
                           the suite's objects in that existing database, as
                           --user (its owner), who may then run everything
  --create                 make a new database in PATH (refused when PATH holds
                           files) with the suite's schema and server objects,
                           and one user, --user, who may run every statement
  --demo SCALE             with --create: fill the new database with the demo
                           data set of a distributor; SCALE is small (three
                           months), medium (a year), large (five companies,
                           two years) or xlarge (twenty companies, five
                           years; ten times large); adds the user DEMO, password from
                           LIRVA_DEMO_PASSWORD ("demo" when unset)
  --shard COMPANIES=ADDRESS
                           with --create on a postgresql:// server (the
                           coordinator): keep the movements of COMPANIES (codes
                           separated by commas) on the PostgreSQL server
                           ADDRESS (postgresql://HOST[:PORT]/DATABASE, an
                           existing database); repeat for each shard. Clients
                           connect to the coordinator only. The coordinator
                           logs in to the shards as --shard-user (else --user)
                           with the password in LIRVA_SHARD_PASSWORD (else the
                           --user's)
  --shard-user NAME        the shards' login (see --shard)
  --backup FOLDER          copy the database in PATH into FOLDER (made, or an
                           empty one of yours; mode 0700) while others keep
                           working: what was committed when the copy began.
                           The administrator's login; open the copy as
                           --db FOLDER
  --upgrade                move a database made by an earlier version (a file
                           per schema) into one file, keeping every row; the
                           old files stay as <schema>.db.before-upgrade. The
                           administrator's login, with nobody else working
  --user NAME              the database user to log in as; when the variable
                           LIRVA_ROLE_PASSWORD is set, the run first enables
                           the role LIRVA_USER with it (SET ROLE), as the
                           plug-in's session does, and --create gives it to
                           the new database (on a PostgreSQL server it is
                           required there)
  --password PW            that user's password; better left out: when it is
                           missing the password is read from the environment
                           variable LIRVA_PASSWORD, so it need not sit on a
                           command line (where other users of the machine can
                           see it)
  --param NAME=TYPE:VALUE  a value for the parameter :NAME of the statements
                           that use it; TYPE is text, int, float or date
                           (YYYY-MM-DD, or YYYY-MM-DD HH:MM:SS); an empty
                           text is null
  --busy-timeout MS        on an embedded database: how long a statement waits
                           for another session's write lock before it fails
                           with ORA-00054, in milliseconds (10000)
  -c SQL                   statements to run
  -f FILE                  a script to run ("-" reads standard input)
  --csv                    print rows as CSV (RFC 4180) instead of a table
  --help                   show this text

Every option with a value also takes the form --option=VALUE.

In scripts and in -c, a statement ends with ";" at the end of a line; a
block (BEGIN ... END;) ends with a line holding only "/".
Rows print as they are read, numbers as plain decimals (an exponent only
below 1e-6 or from 1e21 on), dates as YYYY-MM-DD[ HH:MM:SS], null as
nothing; the table's column widths come from its first 200 rows. A
byte-order mark at the start of a script is skipped. On the first error the run stops, nothing is committed, the
server's message goes to standard error and the exit status is 1 (64 for a
wrong command line).
)";
}

// Splits at the first '=' and the first ':' after it, so the value may itself hold ':' and '=':
// "t=text:a:b" gives name t, type text and value "a:b". An empty name, a missing '=' or a missing
// ':' is refused before anything is converted.
ParamSetting parseParamSetting(const std::string& setting)
{
    const auto eq = setting.find('=');
    // The ':' is searched for only past the '=', so a ':' inside the name is never taken as the
    // type separator; with no '=' the search is skipped and both stay npos.
    const auto colon = eq == std::string::npos ? eq : setting.find(':', eq + 1);
    if (eq == 0 || eq == std::string::npos || colon == std::string::npos)
        throw UsageError("--param expects NAME=TYPE:VALUE, not '" + setting + "'");
    ParamSetting p;
    p.name = setting.substr(0, eq);
    const std::string type = setting.substr(eq + 1, colon - eq - 1);
    const std::string value = setting.substr(colon + 1);
    const char* first = value.data();
    const char* last = value.data() + value.size();
    if (type == "text") {
        p.value = db::Variant::fromString(value);
    } else if (type == "int") {
        long long v = 0;
        // std::from_chars rejects a leading '+', so the start moves one past it: "+42" parses as
        // 42. Trailing text such as "42x" leaves ptr short of last and is refused, as are an empty
        // value and a lone "+".
        auto [ptr, ec] = std::from_chars(first + (value.rfind('+', 0) == 0), last, v);
        if (value.empty() || ec != std::errc() || ptr != last)
            throw UsageError("--param " + p.name + ": '" + value + "' is not an integer");
        // A value that fits 32 bits becomes a plain int and a larger one a 64-bit int: 2147483647
        // stays an int, while 2147483648 becomes Int64. Anything past the long long range has
        // already failed above with ec set.
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
            p.value = db::Variant::fromInt(int32_t(v));
        else
            p.value = db::Variant::fromInt64(v);
    } else if (type == "float") {
        double v = 0;
        // from_chars ignores the locale, so only a full stop marks decimals: "1.5" parses, while
        // "1,5" stops at the comma and the ptr check rejects it.
        auto [ptr, ec] = std::from_chars(first + (value.rfind('+', 0) == 0), last, v);
        if (value.empty() || ec != std::errc() || ptr != last)
            throw UsageError("--param " + p.name + ": '" + value +
                             "' is not a number (use a full stop for decimals)");
        p.value = db::Variant::fromDouble(v);
    } else if (type == "date") {
        // An empty optional means parseIsoDateTime could not read the text, and that becomes a
        // UsageError.
        const auto d = db::parseIsoDateTime(value);
        if (!d)
            throw UsageError("--param " + p.name + ": '" + value + "' is not a date (YYYY-MM-DD)");
        p.value = db::Variant::fromDateTime(*d);
    } else {
        throw UsageError("--param " + p.name + ": unknown type '" + type +
                         "' (text, int, float or date)");
    }
    return p;
}

// --help or -h returns at once with only help set, skipping every later check, including those for
// the user and the password.
ConsoleOptions parseCommandLine(const std::vector<std::string>& args,
                                const char* environmentPassword)
{
    ConsoleOptions o;
    // "--name value" or "--name=value"; the value is never repeated in a
    // message, as it may be a password.
    std::optional<std::string> attached;
    // Takes i by reference. With a separate value it steps i onto that argument, so the loop's ++i
    // moves past it. An attached value is moved out and cleared so it is used only once. Only the
    // option's name goes into the error message.
    auto valueOf = [&](std::size_t& i) -> std::string {
        if (attached) {
            std::string v = std::move(*attached);
            attached.reset();
            return v;
        }
        if (i + 1 >= args.size())
            throw UsageError(args[i] + " needs a value");
        return args[++i];
    };
    // Only these names may carry an attached '=VALUE'; any other "--name=..." argument is refused
    // as unknown before its value is looked at.
    static const char* const withValue[] = {"--db",       "--demo",       "--user",
                                            "--password", "--param",      "--backup",
                                            "--shard",    "--shard-user", "--busy-timeout"};
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        // Cleared on every pass, so a value attached to one argument can never be taken by the
        // next.
        attached.reset();
        // Only arguments starting with "--" are split at '=', so "-c" followed by SQL holding '='
        // is left intact; "--db=/x" becomes the name "--db" with the value "/x".
        if (const auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            const std::string name = a.substr(0, eq);
            if (std::find(std::begin(withValue), std::end(withValue), name) == std::end(withValue))
                throw UsageError("unknown option '" + name + "'");
            attached = a.substr(eq + 1);
            a = name;
        }
        if (a == "--help" || a == "-h") {
            o.help = true;
            return o;
        } else if (a == "--db") {
            o.database = valueOf(i);
        } else if (a == "--server") {
            o.server = valueOf(i);
        } else if (a == "--create") {
            o.create = true;
        } else if (a == "--csv") {
            o.csv = true;
        } else if (a == "--upgrade") {
            o.upgrade = true;
        } else if (a == "--backup") {
            o.backup = valueOf(i);
        } else if (a == "--shard") {
            o.shards.push_back(valueOf(i));
        } else if (a == "--shard-user") {
            o.shardUser = valueOf(i);
        } else if (a == "--busy-timeout") {
            const std::string text = valueOf(i);
            int ms = -1;
            // Accepts only a whole non-negative int. "10000" passes, while "-1", "10s", "" and
            // numbers beyond int's range fail through ec, the end position or the sign.
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
            if (ec != std::errc() || end != text.data() + text.size() || ms < 0)
                throw UsageError("--busy-timeout expects milliseconds, not '" + text + "'");
            o.busyTimeoutMs = ms;
        } else if (a == "--demo") {
            o.demo = valueOf(i);
        } else if (a == "--user") {
            o.user = valueOf(i);
        } else if (a == "--password") {
            o.password = valueOf(i);
        } else if (a == "--param") {
            o.params.push_back(parseParamSetting(valueOf(i)));
        } else if (a == "-c") {
            o.scripts.push_back({ScriptSource::Kind::Text, valueOf(i)});
        } else if (a == "-f") {
            o.scripts.push_back({ScriptSource::Kind::File, valueOf(i)});
        } else {
            throw UsageError("unknown option '" + a + "'");
        }
    }
    // Exactly one of the two targets must be given, so both empty or both set is an error; an
    // empty "--db=" value counts as not given.
    if (o.database.empty() == o.server.empty())
        throw UsageError("give either --db PATH or --server ADDRESS");

    // The environment fills the password only when the command line left it unset; "--password="
    // with nothing after it still counts as given.
    if (!o.password && environmentPassword)
        o.password = environmentPassword;
    if (!o.user)
        throw UsageError("--user NAME is required");
    if (!o.password)
        throw UsageError("a password is required: set LIRVA_PASSWORD or give --password");
    // Setting up shards also needs --server and --create; a --shard-user on its own triggers the
    // same check.
    if ((!o.shards.empty() || o.shardUser) && (!o.create || o.server.empty()))
        throw UsageError("--shard sets up a new suite on a coordinator: give --server ADDRESS "
                         "and --create");
    if (o.busyTimeoutMs && o.database.empty())
        throw UsageError("--busy-timeout is for an embedded database: give --db PATH");
    if (o.demo && !o.create)
        throw UsageError("--demo fills a new database: give --create too");
    // --backup needs --db and refuses --create and statements; the upgrade check below refuses the
    // pairing of --backup with --upgrade.
    if (o.backup && (o.database.empty() || o.create || !o.scripts.empty()))
        throw UsageError("--backup copies an embedded database: give --db PATH and neither "
                         "--create nor statements");
    if (o.upgrade && (o.database.empty() || o.create || o.backup || !o.scripts.empty()))
        throw UsageError("--upgrade changes an embedded database: give --db PATH and neither "
                         "--create, --backup nor statements");
    // At least one action must remain: creating, backing up, upgrading or a script. --demo and
    // --param alone do nothing.
    if (!o.create && !o.backup && !o.upgrade && o.scripts.empty())
        throw UsageError("nothing to run: give -c SQL or -f FILE");
    return o;
}

} // namespace lirva::tools
