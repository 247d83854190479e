/*
 * Builds the standard widgets and layouts of list windows, edit panels and picker dialogs. Small
 * factories create named, hinted buttons, labels and edits. buildListSide stacks a search row, a
 * grid bound to the data source and a row of move and action buttons, and hands each action button
 * back through the plan's member pointer. The move buttons drive the query's cursor through
 * guarded slots. buildEditPanel and addEditButtons build the form frame, and buildPicker lays out
 * a heading, a search row, a list and accept and close buttons inside a dialog.
 */
#include "shell/screens/listkit.h"
#include "shell/screens/look.h"
#include "shell/screens/controls.h"
#include "shell/screens/guard.h"
#include "store/datasource.h"
#include "store/query.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace trv {

QPushButton* iconButton(QWidget* parent, const QString& name, const QString& hint, QStyle::StandardPixmap icon)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setIcon(QApplication::style()->standardIcon(icon));
    b->setIconSize(QSize(22, 22));
    b->setMinimumSize(44, 36);
    // The hint also becomes the accessible name, because the button shows only an icon.
    b->setAccessibleName(hint);
    setHint(b, hint);
    return b;
}

void markDestructive(QPushButton* b, bool all)
{
    b->setText(all ? QStringLiteral("Borrar todos") : QStringLiteral("Borrar"));
    b->setProperty("danger", all ? QStringLiteral("all") : QStringLiteral("one"));
    // The minimum width is taken from the size hint after the new caption is set, so the caption
    // is never squeezed.
    b->setMinimumWidth(b->sizeHint().width());
}

void addDestructiveButtons(QHBoxLayout* row, QPushButton* one, QPushButton* all)
{
    markDestructive(one, false);
    markDestructive(all, true);
    // A kDestructiveGap spacing goes before each destructive button, which keeps it apart from the
    // button before it.
    row->addSpacing(kDestructiveGap);
    row->addWidget(one);
    row->addSpacing(kDestructiveGap);
    row->addWidget(all);
}

QPushButton* textButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setMinimumHeight(34);
    setHint(b, hint);
    return b;
}

QLabel* fieldLabel(QWidget* parent, const QString& name, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setBuddy(buddy);
    return l;
}

QLabel* headingLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setProperty("heading", true);
    return l;
}

QLineEdit* hintedEdit(QWidget* parent, const QString& name, const QString& hint, int maxLength, bool password)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // A zero or negative maxLength leaves the edit's own limit unchanged.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    if (password)
        e->setEchoMode(QLineEdit::Password);
    setHint(e, hint);
    return e;
}

// ---------------------------------------------------------------- list side

ListSide buildListSide(QWidget* parent, TQuery& list, TDataSource& source, const ListSidePlan& plan)
{
    ListSide s;
    s.layout = new QVBoxLayout;

    auto* searchRow = new QHBoxLayout;
    s.search = hintedEdit(parent, QStringLiteral("E0"), plan.searchHint);
    s.search->setPlaceholderText(plan.searchPlaceholder);
    s.searchButton = iconButton(parent, QStringLiteral("BGRAButton10"), QStringLiteral("Buscar"),
                                QStyle::SP_FileDialogContentsView);
    s.resetButton = iconButton(parent, QStringLiteral("BGRAButton11"), QStringLiteral("Reestablecer"),
                               QStyle::SP_BrowserReload);
    searchRow->addWidget(s.search, 1);
    searchRow->addWidget(s.searchButton);
    searchRow->addWidget(s.resetButton);
    s.layout->addLayout(searchRow);

    s.grid = new QTableView(parent);
    s.grid->setObjectName(QStringLiteral("DBG"));
    bindGrid(s.grid, &source, plan.gridProxy);
    fitGridColumns(s.grid);
    // An empty gridHint leaves the grid without a hint.
    if (!plan.gridHint.isEmpty())
        setHint(s.grid, plan.gridHint);
    s.layout->addWidget(s.grid, 1);

    auto* buttonRow = new QHBoxLayout;
    // make creates the button and also writes it through the plan's member pointer, so each member
    // must point to a place that can hold a QPushButton*.
    auto make = [parent](const ListButton& b, const QString& hint, QStyle::StandardPixmap icon) {
        QPushButton* button = iconButton(parent, b.name, hint, icon);
        *b.member = button;
        return button;
    };
    QPushButton* first = make(plan.first, QStringLiteral("Primero"), QStyle::SP_MediaSkipBackward);
    QPushButton* previous = make(plan.previous, QStringLiteral("Anterior"), QStyle::SP_MediaSeekBackward);
    QPushButton* next = make(plan.next, QStringLiteral("Siguiente"), QStyle::SP_MediaSeekForward);
    QPushButton* last = make(plan.last, QStringLiteral("Ultimo"), QStyle::SP_MediaSkipForward);
    for (QPushButton* b : {first, previous, next, last})
        buttonRow->addWidget(b);
    buttonRow->addStretch(1);
    // The select, remove and remove-all buttons use the plan's hints; the four move buttons use
    // fixed ones.
    buttonRow->addWidget(make(plan.select, plan.select.hint, QStyle::SP_FileDialogDetailedView));
    addDestructiveButtons(buttonRow, make(plan.remove, plan.remove.hint, QStyle::SP_TrashIcon),
                          make(plan.removeAll, plan.removeAll.hint, QStyle::SP_DialogCancelButton));
    s.layout->addLayout(buttonRow);

    // The lambdas hold the query's address, so the query must outlive the connections. The
    // connections use parent as their context and end when it is destroyed.
    TQuery* q = &list;
    // Each move runs through on(), so an exception from the query is shown in an error box instead
    // of leaving the slot.
    on(first, &QPushButton::clicked, parent, [q] { q->First(); });
    on(previous, &QPushButton::clicked, parent, [q] { q->Prior(); });
    on(next, &QPushButton::clicked, parent, [q] { q->Next(); });
    on(last, &QPushButton::clicked, parent, [q] { q->Last(); });
    return s;
}

QHBoxLayout* listScreenRow(QWidget* content)
{
    auto* h = new QHBoxLayout(content);
    // Zero margins let the row fill the content widget edge to edge.
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(12);
    return h;
}

EditPanel buildEditPanel(QWidget* parent, const QString& name, const QString& heading)
{
    EditPanel p;
    p.frame = new QFrame(parent);
    p.frame->setObjectName(name);
    p.frame->setFrameShape(QFrame::StyledPanel);
    p.layout = new QVBoxLayout(p.frame);
    p.layout->setContentsMargins(14, 12, 14, 12);
    p.heading = headingLabel(p.frame, QStringLiteral("BGRALabel1"), heading);
    p.layout->addWidget(p.heading);
    p.form = new QFormLayout;
    p.form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    p.layout->addLayout(p.form);
    return p;
}

void addEditButtons(const EditPanel& panel, const ListButton& add, const ListButton& modify)
{
    auto* row = new QHBoxLayout;
    *add.member = textButton(panel.frame, add.name, QStringLiteral("Agregar"), add.hint);
    (*add.member)->setProperty("accent", true);
    *modify.member = textButton(panel.frame, modify.name, QStringLiteral("Modificar"), modify.hint);
    row->addWidget(*add.member);
    row->addWidget(*modify.member);
    row->addStretch(1);
    panel.layout->addLayout(row);
}

// ---------------------------------------------------------------- picker

Picker buildPicker(QDialog* dialog, const PickerPlan& plan)
{
    Picker p;
    auto* heading = headingLabel(dialog, QStringLiteral("BGRALabel1"), plan.heading);
    p.help = new QLabel(plan.help, dialog);
    p.help->setObjectName(QStringLiteral("Label1"));
    p.search = new QLineEdit(dialog);
    p.search->setObjectName(QStringLiteral("E1"));
    setHint(p.search, plan.searchHint);
    p.searchButton = textButton(dialog, QStringLiteral("BGRAButton10"), QStringLiteral("Buscar"), plan.searchButtonHint);
    p.resetButton = textButton(dialog, QStringLiteral("BGRAButton11"), QStringLiteral("Reestablecer"), plan.resetHint);
    p.list = new QListWidget(dialog);
    p.list->setObjectName(QStringLiteral("LB1"));
    setHint(p.list, plan.listHint);
    p.list->setProperty("touch", true);
    QPushButton* accept = textButton(dialog, plan.accept.name, QStringLiteral("Aceptar"), plan.accept.hint);
    accept->setProperty("big", true);
    accept->setProperty("accent", true);
    QPushButton* close = textButton(dialog, plan.close.name, QStringLiteral("Cerrar"), plan.close.hint);
    close->setProperty("big", true);
    *plan.accept.member = accept;
    *plan.close.member = close;
    // None of these buttons becomes the default when it takes the focus, so pressing Enter in the
    // dialog does not trigger one through focus alone.
    for (QPushButton* b : {accept, close, p.searchButton, p.resetButton})
        b->setAutoDefault(false);

    // The layout is installed on the dialog itself, so the dialog must not already have one.
    auto* v = new QVBoxLayout(dialog);
    v->addWidget(heading);
    v->addWidget(p.help);
    auto* search = new QHBoxLayout;
    search->addWidget(p.search, 1);
    search->addWidget(p.searchButton);
    search->addWidget(p.resetButton);
    v->addLayout(search);
    v->addWidget(p.list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(accept);
    buttons->addWidget(close);
    v->addLayout(buttons);
    return p;
}

} // namespace trv
