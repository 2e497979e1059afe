#pragma once
// No exception may cross Qt's event dispatch. Every handler bound to a widget
// (slots connected to widget signals, and the bodies of event overrides) runs
// through guard(), which sends an escaping exception to the application's
// exception handler and drops the silent abort.
//
//     connectGuarded(button, &QAbstractButton::clicked, this, &TF_X::B_SairClick);
//     void TF_X::keyPressEvent(QKeyEvent* e) { guard([&] { ... }); }

#include "platform/ui/ExceptionHandler.h"
#include "platform/ui/SilentAbort.h"

#include <QObject>

#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace lirva::ui {

// Runs f; returns false when it ended with an exception (which has then been
// handled, or dropped for a silent abort).
template <typename F> bool guard(F&& f) noexcept
{
    try {
        std::invoke(std::forward<F>(f));
        return true;
    } catch (const SilentAbort&) {
        return false;
    } catch (...) {
        handleException(std::current_exception());
        return false;
    }
}

namespace detail {

// A receiver's method bound to the receiver, callable only with arguments the
// method accepts (so the argument count can be found by trying).
template <typename Receiver, typename Method> struct BoundMethod
{
    Receiver* receiver;
    Method method;

    template <typename... Args>
    auto operator()(Args&&... args) const
        -> decltype(std::invoke(method, receiver, std::forward<Args>(args)...))
    {
        return std::invoke(method, receiver, std::forward<Args>(args)...);
    }
};

template <typename F, typename Tuple, std::size_t... I>
constexpr bool invocableWith(std::index_sequence<I...>)
{
    return std::is_invocable_v<F&, std::tuple_element_t<I, Tuple>&...>;
}

// The largest count of leading signal arguments that the slot accepts, as Qt
// itself drops trailing signal arguments a slot does not take.
template <typename F, typename Tuple, std::size_t N> constexpr std::size_t acceptedArguments()
{
    if constexpr (invocableWith<F, Tuple>(std::make_index_sequence<N>{}))
        return N;
    else if constexpr (N == 0)
        return static_cast<std::size_t>(-1);
    else
        return acceptedArguments<F, Tuple, N - 1>();
}

template <typename F, typename Tuple, std::size_t... I>
void callWith(F& f, Tuple& args, std::index_sequence<I...>)
{
    std::invoke(f, std::get<I>(args)...);
}

template <typename F, typename... Args> void callLeading(F& f, Args&... args)
{
    using Tuple = std::tuple<Args&...>;
    constexpr std::size_t n = acceptedArguments<F, std::tuple<Args...>, sizeof...(Args)>();
    static_assert(n != static_cast<std::size_t>(-1),
                  "the slot accepts none of the signal's arguments");
    Tuple all(args...);
    callWith(f, all, std::make_index_sequence<n>{});
}

} // namespace detail

// QObject::connect whose slot runs through guard(). The slot is a method of
// receiver or any callable (receiver then is the context object).
template <typename Sender, typename Signal, typename Receiver, typename Slot>
QMetaObject::Connection connectGuarded(const Sender* sender, Signal signal, Receiver* receiver,
                                       Slot slot, Qt::ConnectionType type = Qt::AutoConnection)
{
    if constexpr (std::is_member_function_pointer_v<Slot>) {
        detail::BoundMethod<Receiver, Slot> bound{receiver, slot};
        return QObject::connect(
            sender, signal, receiver,
            [bound](auto&&... args) { guard([&] { detail::callLeading(bound, args...); }); }, type);
    } else {
        return QObject::connect(
            sender, signal, receiver,
            [slot](auto&&... args) mutable { guard([&] { detail::callLeading(slot, args...); }); },
            type);
    }
}

} // namespace lirva::ui
