#pragma once
// Helpers shared by the inventory tests: opening the ingredients screen as a
// signed-in user and moving its list to a named ingredient.
#include "inventory/screens/inventario.h"
#include "testkit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace ik {

inline TFinventario* openScreen(const QString& role = QStringLiteral("Administrador"))
{
    trv::CurrentUser = {QStringLiteral("ana"), role, QStringLiteral("1")};
    auto* w = trv::win<TFinventario>();
    w->OpenScreen(0, QStringLiteral("Trivanta V1.1 - Inventario"));
    return w;
}

inline QString today(int offset = 0)
{
    return QDate::currentDate().addDays(offset).toString(QStringLiteral("yyyy-MM-dd"));
}

// Moves the list's cursor to the row of that name; false when it is not listed.
inline bool moveTo(const QString& name)
{
    TQuery& q = trv::win<TFinventario>()->list();
    const int col = q.FieldIndex(QStringLiteral("Nombre"));
    for (int r = 0; r < q.RecordCount(); ++r) {
        if (q.Value(r, col).toString() == name) {
            q.MoveTo(r);
            return true;
        }
    }
    return false;
}

inline QStringList listedNames()
{
    QStringList out;
    TQuery& q = trv::win<TFinventario>()->list();
    const int col = q.FieldIndex(QStringLiteral("Nombre"));
    for (int r = 0; r < q.RecordCount(); ++r)
        out << q.Value(r, col).toString();
    return out;
}

inline void click(QWidget* w, const char* name)
{
    auto* b = tk::child<QPushButton>(w, QString::fromLatin1(name));
    QVERIFY(b);
    QVERIFY(b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace ik
