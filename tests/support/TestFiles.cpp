/*
 * Reads a whole file in binary mode by streaming its buffer into a string.
 */
#include "TestFiles.h"

#include <fstream>
#include <sstream>

namespace lirva::test {

std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace lirva::test
