#pragma once
// The base of the list work screens (products, categories, clients,
// ingredients): the list side on the shared list Q1 / DSQ (search field E0,
// its buttons, the grid DBG, the moving buttons), the opening, the role rule
// that hides the editing controls from the role "Empleado", and letting go
// of the shared list when the program closes. Each screen adds its own
// panels, its own preparation at opening and its own operations.
#include "shell/screens/gui.h"
#include "shell/screens/listkit.h"
#include "shell/screens/workscreen.h"

#include <QList>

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

private:
    QList<QWidget*> m_editorOnly;
};
