#pragma once
// No exception crosses the event loop: every handler runs through guarded(),
// which ends the action and shows the error's own text in an error box.
#include "shell/screens/gui.h"
#include "shell/screens/dialogs.h"

#include <QObject>
#include <exception>

namespace trv {

void showError(const std::exception& e);

template <class F>
void guarded(F&& f) noexcept
{
    try {
        f();
    } catch (const std::exception& e) {
        showError(e);
    } catch (...) {
        dialogs().Error(QStringLiteral("Error desconocido"));
    }
}

// connect() whose slot runs guarded.
template <class Sender, class Signal, class F>
QMetaObject::Connection on(Sender* sender, Signal signal, QObject* context, F f)
{
    return QObject::connect(sender, signal, context, [f](auto&&...) { guarded(f); });
}

} // namespace trv
