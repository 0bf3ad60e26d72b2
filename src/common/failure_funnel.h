#pragma once

#include "data/failure.h"

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// The single funnel of failures that no code handled. The application installs the sink (the
// failure handler `ApplicationEvents1Exception`); until then failures are printed.
//
// Event handlers are funnelled by the application's notify(); slots are connected with
// connect_guarded so that no failure ever unwinds through Qt's signal dispatch.
using FailureSink = std::function<void(const QString& className, const QString& message)>;
void set_failure_sink(FailureSink sink);
void report_failure(const QString& className, const QString& message);

// Runs `f`; a failure escaping it goes to the sink. Returns whether `f` completed.
template<typename F> bool guarded(F&& f)
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (const Failure& e) {
        report_failure(e.className(), e.message());
    } catch (const std::exception& e) {
        report_failure(QStringLiteral("Exception"), QString::fromLocal8Bit(e.what()));
    }
    return false;
}

// QObject::connect with the slot's failures funnelled. The functor takes either all the
// signal's arguments or none.
template<typename Sender, typename Signal, typename Functor>
QMetaObject::Connection connect_guarded(
    const Sender* sender, Signal signal, const QObject* context, Functor functor)
{
    return QObject::connect(sender, signal, context, [functor](auto&&... args) {
        guarded([&] {
            if constexpr (std::is_invocable_v<const Functor&, decltype(args)...>)
                functor(std::forward<decltype(args)>(args)...);
            else
                functor();
        });
    });
}
