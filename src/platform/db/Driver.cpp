/*
 * Holds the parameter lookup and the cancel bookkeeping that every native connection shares: a
 * nesting counter and a flag guarded by one mutex, with interrupt() left to the driver.
 */
#include "platform/db/Driver.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/NameMatch.h"

namespace lirva::db {

std::string paramValue(const ParamList& params, std::string_view name)
{
    for (const auto& [key, value] : params)
        if (sameName(key, name))
            return value;
    return {};
}

void NativeConnection::beginCancellable()
{
    std::lock_guard lock(m_cancelMutex);
    // Only the outermost begin clears the flag, so a cancel aimed at earlier work cannot hit new
    // work.
    if (m_cancellable++ == 0)
        m_cancelled = false;
}

void NativeConnection::endCancellable()
{
    std::lock_guard lock(m_cancelMutex);
    if (m_cancellable > 0 && --m_cancellable == 0)
        m_cancelled = false;
}

bool NativeConnection::cancel()
{
    std::lock_guard lock(m_cancelMutex);
    if (m_cancellable == 0)
        return false;
    m_cancelled = true;
    interrupt();
    return true;
}

void NativeConnection::throwIfCancelled() const
{
    if (m_cancelled.load())
        throw DatabaseError(kCancelledText);
}

} // namespace lirva::db
