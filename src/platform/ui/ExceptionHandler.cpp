#include "platform/ui/ExceptionHandler.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/SilentAbort.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>

namespace lirva::ui {

namespace {

ExceptionHandler& installed()
{
    static ExceptionHandler handler;
    return handler;
}

// Last resort when no window can be shown: the text goes to the standard error.
void printException(std::exception_ptr error) noexcept
{
    try {
        std::fprintf(stderr, "lirva: %s\n", exceptionText(error).toLocal8Bit().constData());
    } catch (...) {
    }
}

} // namespace

ExceptionHandler setExceptionHandler(ExceptionHandler handler)
{
    ExceptionHandler previous = std::move(installed());
    installed() = std::move(handler);
    return previous;
}

bool hasExceptionHandler()
{
    return static_cast<bool>(installed());
}

QString exceptionText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QCoreApplication::translate("lirva::ui::MessageBox", "Erro desconhecido");
    }
}

void showExceptionMessage(std::exception_ptr error)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        printException(error);
        return;
    }
    messageDlg(exceptionText(error), MsgType::Error, MsgButton::OK);
}

void handleException(std::exception_ptr error) noexcept
{
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort&) {
        return;
    } catch (...) {
    }
    try {
        // A copy: the handler may replace itself while it runs.
        const ExceptionHandler handler = installed();
        if (handler) {
            handler(error);
            return;
        }
        showExceptionMessage(error);
        return;
    } catch (const SilentAbort&) {
        return;
    } catch (...) {
        // The handler failed: its own failure is dropped, the original error
        // still reaches the user.
    }
    try {
        showExceptionMessage(error);
    } catch (...) {
        printException(error);
    }
}

} // namespace lirva::ui
