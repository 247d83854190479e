#pragma once
// Shared pieces of the tests: a fresh working folder made by the same code
// that prepares a new installation, the scripted dialogs, and helpers to find
// controls, run code inside modal windows and read the database.
#include "domainkit.h"
#include "shell/screens/controls.h"
#include "shell/screens/dialogs.h"
#include "shell/screens/registry.h"
#include "app/startup.h"
#include "shell/screens/wiring.h"
#include "shell/screens/workscreen.h"
#include "store/paths.h"
#include "store/settings.h"
#include "store/setup.h"
#include "store/ubase.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <SQLiteCpp/SQLiteCpp.h>
#include <functional>
#include <memory>

namespace tk {

// The working folder of domainkit.h, plus the windows' side: the scripted
// dialogs, no signed-in user, no close steps; windows, frame hooks and the
// data module are destroyed when the fixture ends.
class Fixture : public Folder {
public:
    explicit Fixture(bool demo = false, bool withBase = true) : Folder(demo, withBase)
    {
        trv::CurrentUser = {};
        trv::clearCloseSteps();
    }
    ~Fixture()
    {
        trv::WindowRegistry::reset();
        trv::clearCloseSteps();
        trv::frameActions() = {};
    }

    trv::ScopedScriptedDialogs dialogs;
};

template <class T>
T* child(QObject* parent, const QString& name)
{
    T* c = parent->findChild<T*>(name);
    if (!c)
        qWarning("control %s not found", qPrintable(name));
    return c;
}

// Runs `f` once the next modal window is showing (inside its event loop),
// then closes that window unless `f` closed it.
inline void whenModal(std::function<void(QWidget*)> f, int tries = 200)
{
    QTimer::singleShot(10, [f, tries] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m) {
            if (tries > 0)
                whenModal(f, tries - 1);
            return;
        }
        f(m);
        if (QApplication::activeModalWidget() == m) {
            if (auto* d = qobject_cast<QDialog*>(m))
                d->reject();
            else
                m->close();
        }
    });
}

// Types `text` into the field in place of what it held.
inline void type(QLineEdit* e, const QString& text)
{
    e->clear();
    QTest::keyClicks(e, text);
}

// Makes the line with exactly this caption the list's current one.
inline void select(QListWidget* l, const QString& caption)
{
    const auto found = l->findItems(caption, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(caption));
    l->setCurrentItem(found.first());
}

// The texts of a list's lines, and of a table's cells row by row (an empty
// cell as an empty text): what the user reads on the screen.
inline QStringList items(const QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

inline QList<QStringList> grid(const QTableWidget* t)
{
    QList<QStringList> out;
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < t->columnCount(); ++c)
            row << (t->item(r, c) ? t->item(r, c)->text() : QString());
        out << row;
    }
    return out;
}

} // namespace tk
