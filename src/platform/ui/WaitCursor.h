#pragma once
// The hourglass for the whole application while the object lives; the cursor
// comes back however the scope ends. Scopes nest.

namespace lirva::ui {

class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_set = false;
};

} // namespace lirva::ui
