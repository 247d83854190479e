/*
 * Provides a base dialog for a grid over one numbered query, moved through with four buttons. A
 * subclass builds the button row with addMovingButtons and then calls loadList. Each button passes
 * its direction and all four buttons to moveList. Closing the dialog detaches the list and closes
 * it.
 */
#include "shell/screens/querylist.h"
#include "shell/screens/controls.h"
#include "shell/screens/guard.h"
#include "shell/screens/listkit.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace trv;

TQueryListDialog::TQueryListDialog(QWidget* parent) : QDialog(parent)
{
    setModal(true);
}

QPushButton* TQueryListDialog::rowButton(QHBoxLayout* row, const char* name, const QString& caption)
{
    QPushButton* b = textButton(this, QString::fromLatin1(name), caption, caption);
    // The button is not auto-default, so a moving button that has focus does not become the
    // dialog's default for Return.
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

QHBoxLayout* TQueryListDialog::addMovingButtons()
{
    auto* row = new QHBoxLayout;
    B2 = rowButton(row, "B2", QStringLiteral("Primero"));
    B3 = rowButton(row, "B3", QStringLiteral("Anterior"));
    B4 = rowButton(row, "B4", QStringLiteral("Siguiente"));
    B5 = rowButton(row, "B5", QStringLiteral("Ultimo"));
    row->addStretch(1);
    on(B2, &QPushButton::clicked, this, [this] { B2Click(); });
    on(B3, &QPushButton::clicked, this, [this] { B3Click(); });
    on(B4, &QPushButton::clicked, this, [this] { B4Click(); });
    on(B5, &QPushButton::clicked, this, [this] { B5Click(); });
    return row;
}

void TQueryListDialog::loadList(int n)
{
    m_list.LoadNumbered(n);
    // The data source is attached after the list loads, so the grid picks up the new rows.
    m_listSource.SetDataSet(&m_list);
    for (QPushButton* b : {B2, B3, B4, B5})
        b->setEnabled(true);
}

void TQueryListDialog::done(int r)
{
    // The list lets go of its data when the window closes.
    guarded([this] {
        // The data source lets go of the list before the query closes, so the grid is not left
        // reading a closed query. This runs under guarded, so a failure here still lets the dialog
        // close.
        m_listSource.SetDataSet(nullptr);
        m_list.Close();
    });
    QDialog::done(r);
}

void TQueryListDialog::B2Click()
{
    moveList(m_list, ListMove::First, {B2, B3, B4, B5});
}

void TQueryListDialog::B3Click()
{
    moveList(m_list, ListMove::Prior, {B2, B3, B4, B5});
}

void TQueryListDialog::B4Click()
{
    moveList(m_list, ListMove::Next, {B2, B3, B4, B5});
}

void TQueryListDialog::B5Click()
{
    moveList(m_list, ListMove::Last, {B2, B3, B4, B5});
}
