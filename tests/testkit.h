#pragma once
// Shared pieces of the tests: a fresh working folder made by the same code
// that prepares a new installation, the scripted dialogs, and helpers to find
// controls, run code inside modal windows and read the database.
#include "shell/controls.h"
#include "shell/dialogs.h"
#include "shell/registry.h"
#include "shell/startup.h"
#include "shell/workscreen.h"
#include "store/paths.h"
#include "store/settings.h"
#include "store/setup.h"
#include "store/ubase.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <SQLiteCpp/SQLiteCpp.h>
#include <functional>
#include <memory>

namespace tk {

// A fresh working folder, the program's regional settings and look, and a
// data module on its database. Windows and the data module are destroyed
// when the fixture ends.
class Fixture {
public:
    explicit Fixture(bool demo = false, bool withBase = true)
    {
        QVERIFY2(dir.isValid(), "temporary folder");
        trv::setupWorkingFolder(dir.path(), demo);
        trv::setWorkDir(dir.path());
        trv::applyRegionalSettings();
        trv::CurrentUser = {};
        trv::clearCloseSteps();
        if (withBase)
            new Tbase(qApp);
    }
    ~Fixture()
    {
        trv::WindowRegistry::reset();
        trv::clearCloseSteps();
        trv::frameActions() = {};
    }
    QString path(const QString& rel) const { return dir.path() + QLatin1Char('/') + rel; }
    Tbase& db() { return trv::base(); }

    // Reads rows with SQLite directly, without the program's layer.
    QList<QStringList> rows(const QString& sql) const
    {
        SQLite::Database d(QString(dir.path() + QStringLiteral("/BD/comidas.sqlite")).toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement st(d, sql.toStdString());
        QList<QStringList> out;
        while (st.executeStep()) {
            QStringList r;
            for (int i = 0; i < st.getColumnCount(); ++i)
                r << (st.getColumn(i).isNull() ? QStringLiteral("<null>") : QString::fromUtf8(st.getColumn(i).getText()));
            out << r;
        }
        return out;
    }
    QString value(const QString& sql) const
    {
        const auto r = rows(sql);
        return r.isEmpty() || r.first().isEmpty() ? QString() : r.first().first();
    }
    void exec(const QString& sql) const
    {
        SQLite::Database d(QString(dir.path() + QStringLiteral("/BD/comidas.sqlite")).toStdString(), SQLite::OPEN_READWRITE);
        d.exec(sql.toStdString());
    }
    QByteArray fileBytes(const QString& rel) const
    {
        QFile f(path(rel));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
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

} // namespace tk
