#pragma once
// Reading a file whole, as the tests compare or search it.

#include <filesystem>
#include <string>

namespace lirva::test {

// The file's bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& file);

} // namespace lirva::test
