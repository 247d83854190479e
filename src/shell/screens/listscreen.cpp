/*
 * Gives the list screens their shared behaviour around one query and the data source bound to it.
 * Opening runs the frame's step, the screen's PrepareOpening (inside guarded when
 * m_openDespiteErrors is set) and ShowScreen, in that order. Loads go through listNumbered or
 * listQuery; each rebinds the source inside a ReloadScope, then fits the grid's columns.
 * releaseList unbinds the source before closing the query.
 */
#include "shell/screens/listscreen.h"
#include "shell/screens/guard.h"
#include "shell/screens/registry.h"

#include <QHeaderView>
#include <QTableView>
#include <QWidget>

using namespace trv;

TListScreen::TListScreen(Screen which, QWidget* parent) : TWorkScreen(which, parent)
{
    // The binding made here is undone by releaseList, which is why both load methods bind again
    // before loading.
    m_listSource.SetDataSet(&m_list);
}

void TListScreen::OpenScreen(int, const QString& title)
{
    FrameOpening(title);
    if (m_openDespiteErrors)
        guarded([this] { PrepareOpening(); });
    else
        PrepareOpening();
    ShowScreen();
}

void TListScreen::ApplyRoleRule()
{
    // The base rule runs first, then each control in m_editorOnly is hidden for an employee and
    // shown for every other role.
    TWorkScreen::ApplyRoleRule();
    const bool employee = isEmployee();
    for (QWidget* w : m_editorOnly)
        w->setVisible(!employee);
}

void TListScreen::OnCloseConfirmed()
{
    releaseList();
}

namespace {
// Rows a grid looks at to fit its columns: those shown and a few more, never
// the whole list.
constexpr int kSampleRows = 40;
} // namespace

void TListScreen::fitListColumns()
{
    if (!DBG)
        return;
    // Sampling 40 rows keeps the cost of fitting the same however long the list grows.
    DBG->verticalHeader()->setResizeContentsPrecision(kSampleRows);
    DBG->horizontalHeader()->setResizeContentsPrecision(kSampleRows);
    DBG->resizeColumnsToContents();
}

void TListScreen::listNumbered(int n)
{
    {
        ReloadScope reload(m_listSource);
        m_listSource.SetDataSet(&m_list);
        m_list.LoadNumbered(n);
    }
    // The fit runs after the block, once the ReloadScope has been destroyed.
    fitListColumns();
}

void TListScreen::listQuery(const QString& sql, const QVariantList& params)
{
    {
        ReloadScope reload(m_listSource);
        m_listSource.SetDataSet(&m_list);
        m_list.SetSQL(sql);
        m_list.Params(params);
        m_list.Open();
    }
    fitListColumns();
}

void TListScreen::releaseList()
{
    // The source is unbound before Close, so it no longer points at the list while the list
    // closes.
    m_listSource.SetDataSet(nullptr);
    m_list.Close();
}

bool TListScreen::hasCurrentRow() const
{
    return m_list.Active() && m_list.RecNo() >= 0;
}

QVariant TListScreen::currentField(const QString& name) const
{
    if (!hasCurrentRow())
        return QVariant();
    // Called only when the list is open with a row at or above zero; any other case gives an
    // invalid QVariant.
    return m_list.FieldByName(name);
}
