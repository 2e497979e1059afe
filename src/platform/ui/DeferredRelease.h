#pragma once
// Deferred release of windows created per call: the window is deleted when
// control returns to the event loop, so a handler of the window that is still
// on the stack finishes safely.
//
//     DeferredPtr<TF_Preview> preview(new TF_Preview(owner));
//     preview->Execute(report);   // released on scope exit, also on failure

#include <QObject>
#include <QPointer>

#include <memory>

namespace lirva::ui {

// deleteLater() for an object that may already be gone.
inline void releaseLater(QObject* object)
{
    if (object)
        object->deleteLater();
}

struct DeferredDelete
{
    void operator()(QObject* object) const { releaseLater(object); }
};

template <typename T> using DeferredPtr = std::unique_ptr<T, DeferredDelete>;

} // namespace lirva::ui
