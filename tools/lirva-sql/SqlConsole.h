#pragma once
// One run of lirva-sql: create the database when asked, log in, run the
// statements in order, print their rows, commit at the end.

#include "CommandLine.h"

#include <ostream>

namespace lirva::tools {

class SqlConsole
{
public:
    SqlConsole(std::ostream& out, std::ostream& err) : m_out(out), m_err(err) {}

    // The process's exit status: 0 when everything ran and was committed,
    // 1 when a statement, a script or the login failed.
    int run(const ConsoleOptions& options);

private:
    std::ostream& m_out;
    std::ostream& m_err;
};

} // namespace lirva::tools
