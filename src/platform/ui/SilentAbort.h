#pragma once
// The silent abort: a step that has already told the user what is wrong ends
// with it, and no exception handler ever shows it.

#include <exception>

namespace lirva::ui {

class SilentAbort : public std::exception
{
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// Ends the current event handler without a message.
[[noreturn]] inline void abortSilently()
{
    throw SilentAbort();
}

} // namespace lirva::ui
