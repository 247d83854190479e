#pragma once
// Helpers of the catalogue tests: test pictures, choosing in combo boxes and
// grids, visibility of controls.
#include "testkit.h"

#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>

namespace ck {

using tk::makeFile;
using tk::makePicture;

// Picks an entry as the user does (the choice signal included).
inline void choose(QComboBox* cb, const QString& text)
{
    const int i = cb->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    cb->setCurrentIndex(i);
    Q_EMIT cb->activated(i);
}

// Makes the grid row whose column `col` shows `text` the current one.
inline bool pickRow(QTableView* grid, int col, const QString& text)
{
    auto* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->index(r, col).data().toString() == text) {
            grid->setCurrentIndex(m->index(r, col));
            return true;
        }
    }
    return false;
}

inline QStringList column(QTableView* grid, int col)
{
    QStringList out;
    auto* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, col).data().toString();
    return out;
}

// Names of the named children of `w` that are shown.
inline QStringList shownControls(QWidget* w, const QStringList& names)
{
    QStringList out;
    for (const QString& n : names) {
        auto* c = w->findChild<QWidget*>(n);
        if (c && c->isVisible())
            out << n;
    }
    return out;
}

// Types text key by key, letters beyond ASCII included (the typing filters apply).
inline void typeText(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClicks(w, QString(c));
        } else {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &release);
        }
    }
}

inline void selectItem(QListWidget* lb, const QString& text)
{
    const auto items = lb->findItems(text, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(text));
    lb->setCurrentItem(items.first());
    items.first()->setSelected(true);
}

} // namespace ck
