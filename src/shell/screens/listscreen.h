#pragma once
// The base of the list work screens (products, categories, clients,
// ingredients): the screen's list (its own query and the data source its
// grid shows) with the list side (search field E0, its buttons, the grid
// DBG, the moving buttons), the opening, the role rule that hides the
// editing controls from the role "Empleado", and letting go of the list when
// the program closes. Each screen adds its own panels, its own preparation
// at opening and its own operations.
#include "shell/screens/gui.h"
#include "shell/screens/listkit.h"
#include "shell/screens/workscreen.h"
#include "store/datasource.h"
#include "store/query.h"

#include <QList>
#include <QVariant>
#include <QVariantList>

class QLineEdit;
class QPushButton;
class QTableView;

class TListScreen : public TWorkScreen {
    Q_OBJECT
public:
    explicit TListScreen(trv::Screen which, QWidget* parent = nullptr);

    // The frame's part of the opening, the screen's own preparation, then
    // the screen in front.
    void OpenScreen(int mode, const QString& title) final;

    // The list: its query (named "Q1" in its errors) and the data source
    // that the grid DBG shows.
    TQuery& list() { return m_list; }
    TDataSource& listSource() { return m_listSource; }
    const TQuery& list() const { return m_list; }
    const TDataSource& listSource() const { return m_listSource; }

    // The list side (trv::buildListSide fills them).
    QTableView* DBG = nullptr;
    QLineEdit* E0 = nullptr;
    QPushButton* BGRAButton10 = nullptr;
    QPushButton* BGRAButton11 = nullptr;

protected:
    // The screen's own part of the opening (fields emptied, lists loaded).
    virtual void PrepareOpening() = 0;
    // Whether an error while preparing is shown and the screen opens all the
    // same (true), or the opening fails and the user stays where he was.
    bool m_openDespiteErrors = true;

    // The controls the role "Empleado" does not see.
    void setEditorOnly(const QList<QWidget*>& controls) { m_editorOnly = controls; }
    void ApplyRoleRule() override;
    void OnCloseConfirmed() override;

    // Loads numbered query n, or `sql` with its bound values, into the list
    // (the grid sees one reset) and fits the grid's columns to what it shows.
    void listNumbered(int n);
    void listQuery(const QString& sql, const QVariantList& params);
    // Unbinds the grid and closes the list (the end of the process).
    void releaseList();
    // The list's current row: whether there is one, and a column of it.
    bool hasCurrentRow() const;
    QVariant currentField(const QString& name) const;

private:
    void fitListColumns();

    TQuery m_list{QStringLiteral("Q1")};
    TDataSource m_listSource;
    QList<QWidget*> m_editorOnly;
};
