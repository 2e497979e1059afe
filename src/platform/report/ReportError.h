#pragma once
// The report engine's failure: a layout that cannot be printed (an unknown
// field, a device that cannot be opened, a file that cannot be written).

#include <stdexcept>
#include <string>

namespace lirva::report {

class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace lirva::report
