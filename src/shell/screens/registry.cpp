/*
 * Keeps three lists in function-local statics: one window per class, keyed by the class's
 * meta-object; the objects that die with the windows; and the named close steps. reset deletes the
 * windows and the kept objects in reverse order of creation, and then the data module.
 */
#include "shell/screens/registry.h"
#include "shell/screens/guard.h"
#include "store/ubase.h"

#include <QHash>

namespace trv {

SignedInUser CurrentUser;

bool isEmployee()
{
    return CurrentUser.role == QLatin1String("Empleado");
}

namespace {
struct Entry {
    const QMetaObject* mo;
    // The window is held in a QPointer, so a window deleted elsewhere reads as null and get()
    // makes a new one.
    QPointer<QWidget> w;
};
QList<Entry>& entries()
{
    static QList<Entry> e;
    return e;
}
QList<QPointer<QObject>>& kept()
{
    static QList<QPointer<QObject>> k;
    return k;
}
QList<QPair<QString, std::function<void()>>>& closeSteps()
{
    static QList<QPair<QString, std::function<void()>>> s;
    return s;
}
} // namespace

QWidget* WindowRegistry::lookup(const QMetaObject* mo)
{
    for (const Entry& e : entries()) {
        if (e.mo == mo)
            return e.w;
    }
    return nullptr;
}

void WindowRegistry::add(const QMetaObject* mo, QWidget* w)
{
    for (Entry& e : entries()) {
        // When a class is already listed, its window is replaced and the class keeps its place in
        // the order.
        if (e.mo == mo) {
            e.w = w;
            return;
        }
    }
    entries().append({mo, w});
}

void WindowRegistry::reset()
{
    // The list is copied and emptied first, so a lookup made during destruction cannot return a
    // window that is being deleted.
    QList<Entry> all = entries();
    entries().clear();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (it->w) {
            it->w->hide();
            delete it->w.data();
        }
    }
    const QList<QPointer<QObject>> objects = kept();
    kept().clear();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        delete it->data();
    delete Tbase::instancePtr();
}

void WindowRegistry::keep(QObject* o)
{
    kept().append(o);
}

void addCloseStep(const QString& name, std::function<void()> step)
{
    for (auto& s : closeSteps()) {
        // A step added again under the same name replaces the old step in its old position.
        if (s.first == name) {
            s.second = std::move(step);
            return;
        }
    }
    closeSteps().append({name, std::move(step)});
}

void runCloseSteps()
{
    // The steps are copied, so a step that adds or clears steps does not disturb the loop. Each
    // step runs under guarded, so one failing step does not stop the rest.
    const auto steps = closeSteps();
    for (const auto& s : steps)
        guarded(s.second);
}

void clearCloseSteps()
{
    closeSteps().clear();
}

} // namespace trv
