#pragma once
// The application's one handler of unhandled exceptions. Every exception that
// escapes an event handler of a window comes here (through guard()); the library
// replaces the handler when it attaches (the error dialog's Translate). Until a
// handler is installed, a plain error box shows the exception's text.

#include <QString>

#include <exception>
#include <functional>

namespace lirva::ui {

using ExceptionHandler = std::function<void(std::exception_ptr)>;

// Installs a handler and returns the one it replaces; an empty function puts
// back the default message box.
ExceptionHandler setExceptionHandler(ExceptionHandler handler);
bool hasExceptionHandler();

// Hands an exception to the installed handler. A silent abort is dropped here,
// and an exception thrown by the handler itself ends in the default message box,
// so nothing ever leaves this function.
void handleException(std::exception_ptr error) noexcept;

// The default handler: an error box with the exception's text.
void showExceptionMessage(std::exception_ptr error);

// The text of an exception as the user sees it: what() as UTF-8, or a generic
// text for exceptions that are not std::exception.
QString exceptionText(std::exception_ptr error);

} // namespace lirva::ui
