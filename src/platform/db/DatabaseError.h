#pragma once
// The one failure type of the data-access engine: the server's (or the
// engine's) message text, unchanged, as the error dialog maps it to a user message.

#include <stdexcept>
#include <string>

namespace lirva::db {

class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const std::string& serverText) : std::runtime_error(serverText) {}
};

} // namespace lirva::db
