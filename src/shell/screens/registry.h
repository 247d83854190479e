#pragma once
// One instance of each window class for the life of the process, created on
// first use and kept (hidden when not in use) until the process ends.
#include "shell/screens/gui.h"
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace trv {

class WindowRegistry {
public:
    template <class T>
    static T* get()
    {
        if (QWidget* w = lookup(&T::staticMetaObject))
            return static_cast<T*>(w);
        T* w = new T();
        add(&T::staticMetaObject, w);
        return w;
    }
    template <class T>
    static T* find()
    {
        return static_cast<T*>(lookup(&T::staticMetaObject));
    }
    // An object that lives as long as the windows (the receipt printer's
    // desk): destroyed by reset(), after the windows, before the data module.
    static void keep(QObject* o);
    // Destroys every window, the kept objects and the data module (end of
    // process, tests).
    static void reset();

private:
    static QWidget* lookup(const QMetaObject* mo);
    static void add(const QMetaObject* mo, QWidget* w);
};

template <class T>
T* win()
{
    return WindowRegistry::get<T>();
}

// The signed-in user; set at each sign-in, not cleared by signing out.
struct SignedInUser {
    QString login;
    QString role;
    QString userId;
};
extern SignedInUser CurrentUser;
bool isEmployee();  // role exactly "Empleado"

// Steps that closing the main window runs, in the order they were added,
// before the process ends.
void addCloseStep(const QString& name, std::function<void()> step);
void runCloseSteps();
void clearCloseSteps();

} // namespace trv
