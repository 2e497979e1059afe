#pragma once
// The options of lirva-sql, read from its command line.

#include "platform/db/Variant.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lirva::tools {

// The exit status of a wrong command line (EX_USAGE), as every LIRVA program
// gives it (lirva::ui::kUsageExit for the programs with windows).
inline constexpr int kUsageExit = 64;

// A command line that cannot be run; the text says what is wrong.
class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct ParamSetting
{
    std::string name;
    db::Variant value;
};

struct ScriptSource
{
    enum class Kind { Text, File } kind = Kind::Text;
    std::string value; // the statements (-c) or the file's path (-f; "-" is standard input)
};

struct ConsoleOptions
{
    std::string database;                 // --db
    std::string server;                   // --server, instead of --db
    bool create = false;                  // --create
    std::optional<std::string> user;      // --user
    std::optional<std::string> password;  // --password, else LIRVA_PASSWORD
    std::vector<ParamSetting> params;     // --param, in order
    std::vector<ScriptSource> scripts;    // -c and -f, in order
    bool csv = false;                     // --csv
    bool help = false;                    // --help
    std::optional<std::string> demo;      // --demo SCALE (with --create)
    std::optional<std::string> backup;    // --backup FOLDER (embedded database only)
    bool upgrade = false;                 // --upgrade (embedded database only)
    std::vector<std::string> shards;      // --shard COMPANIES=ADDRESS, in order (with --create)
    std::optional<std::string> shardUser; // --shard-user, else --user
    std::optional<int> busyTimeoutMs;     // --busy-timeout MS (embedded database only)
    // Options of later steps (a demo-data fill between creation and the
    // scripts) join here and in parseCommandLine.
};

// Reads argv; `environmentPassword` is LIRVA_PASSWORD (null when unset).
// Throws UsageError.
ConsoleOptions parseCommandLine(const std::vector<std::string>& args,
                                const char* environmentPassword);

// "NAME=TYPE:VALUE" with TYPE text, int, float or date (YYYY-MM-DD).
ParamSetting parseParamSetting(const std::string& setting);

std::string usageText();

} // namespace lirva::tools
