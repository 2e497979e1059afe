#pragma once
// A workbook that could not be written: the writer's own text.

#include <stdexcept>

namespace lirva::xlsx {

class XlsxError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace lirva::xlsx
