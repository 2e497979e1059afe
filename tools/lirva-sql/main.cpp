// lirva-sql: the console of the embedded LIRVA server (see --help).

#include "CommandLine.h"
#include "SqlConsole.h"

#include <cstdlib>
#include <iostream>

// The arguments after the program's name go to parseCommandLine together with LIRVA_PASSWORD,
// which getenv returns as null when it is unset. A usage error exits with kUsageExit, and --help
// prints the usage text and exits 0.
int main(int argc, char** argv)
{
    using namespace lirva::tools;
    ConsoleOptions options;
    try {
        options = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                   std::getenv("LIRVA_PASSWORD"));
    } catch (const UsageError& e) {
        std::cerr << "lirva-sql: " << e.what() << "\nTry 'lirva-sql --help'.\n";
        return kUsageExit;
    }
    if (options.help) {
        std::cout << usageText();
        return 0;
    }
    return SqlConsole(std::cout, std::cerr).run(options);
}
