/*
 * Builds the client screen: on the left, a searchable list of clients backed by the shared query
 * base().Q1; on the right, a scrollable edit panel whose fields become a ClientInput for addClient
 * and modifyClient. A search that matches something locks the cédula field, so a chosen row is
 * modified rather than added. Clearing the search, or a search with no match, lists every client
 * again and unlocks the field. Modifying first copies the current row into the panel with
 * SelectForModification, and every successful add, modify or delete is followed by ListAll to
 * refresh the list.
 */
#include "catalogue/clientes.h"
#include "catalogue/catalogue_ops.h"
#include "catalogue/screenkit.h"
#include "shell/controls.h"
#include "shell/dialogs.h"
#include "shell/guard.h"
#include "store/ubase.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace trv;
using namespace trv::cat;

namespace {
// Lists clients whose cédula contains the typed text, under the aliases that the row reads use by
// name. Rows whose cédula casts to integer 0, such as '0' or a text with no leading digits, are
// left out.
const QString kSearchSql = QStringLiteral(
    "SELECT cedula AS CC, nom AS Nombre, ape AS Apellido, tel AS Telefono, dir AS Direccion, ultima AS Ultima_Compra, "
    "fechaN AS Fecha_Nacimiento, email AS Correo FROM cliente "
    "WHERE CAST(cedula AS INTEGER) <> 0 AND cedula LIKE ? ESCAPE '\\' ORDER BY rowid");

bool personChar(QChar c)
{
    // This is the character test that filterChars applies to the name and surname fields: ASCII
    // letters, the blank and isLatin1Letter characters.
    return isAsciiLetter(c) || c == QLatin1Char(' ') || isLatin1Letter(c);
}
} // namespace

TFormClientes::TFormClientes(QWidget* parent) : TWorkScreen(Screen::Clients, parent)
{
    setObjectName(QStringLiteral("TFormClientes"));
    setWindowTitle(QStringLiteral("Trivanta v1.0 - Clientes"));

    QWidget* c = content();
    auto* h = new QHBoxLayout(c);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(12);

    // ---- the list
    auto* left = new QVBoxLayout;
    auto* searchRow = new QHBoxLayout;
    // The search field takes digits only because the search matches on cédula. The event filter
    // installed here empties it when it is clicked.
    E0 = new QLineEdit(c);
    E0->setObjectName(QStringLiteral("E0"));
    setHint(E0, QStringLiteral("Digite Cliente A Buscar"));
    E0->setPlaceholderText(QStringLiteral("Buscar:"));
    digitsOnly(E0);
    E0->installEventFilter(this);
    BGRAButton10 = iconButton(c, QStringLiteral("BGRAButton10"), QStringLiteral("Buscar"), QStyle::SP_FileDialogContentsView);
    BGRAButton11 = iconButton(c, QStringLiteral("BGRAButton11"), QStringLiteral("Reestablecer"), QStyle::SP_BrowserReload);
    searchRow->addWidget(E0, 1);
    searchRow->addWidget(BGRAButton10);
    searchRow->addWidget(BGRAButton11);
    left->addLayout(searchRow);

    DBG = listGrid(c, QStringLiteral("Lista De Clientes"));
    left->addWidget(DBG, 1);

    auto* navRow = new QHBoxLayout;
    B2 = iconButton(c, QStringLiteral("B2"), QStringLiteral("Primero"), QStyle::SP_MediaSkipBackward);
    B4 = iconButton(c, QStringLiteral("B4"), QStringLiteral("Anterior"), QStyle::SP_MediaSeekBackward);
    B5 = iconButton(c, QStringLiteral("B5"), QStringLiteral("Siguiente"), QStyle::SP_MediaSeekForward);
    B7 = iconButton(c, QStringLiteral("B7"), QStringLiteral("Ultimo"), QStyle::SP_MediaSkipForward);
    B9 = iconButton(c, QStringLiteral("B9"), QStringLiteral("Seleccionar cliente actual para modificar"),
                    QStyle::SP_FileDialogDetailedView);
    B10 = iconButton(c, QStringLiteral("B10"), QStringLiteral("Borrar cliente actual"), QStyle::SP_TrashIcon);
    B8 = iconButton(c, QStringLiteral("B8"), QStringLiteral("Borra todos los clientes"), QStyle::SP_DialogCancelButton);
    for (QPushButton* b : {B2, B4, B5, B7})
        navRow->addWidget(b);
    navRow->addStretch(1);
    for (QPushButton* b : {B9, B10, B8})
        navRow->addWidget(b);
    left->addLayout(navRow);
    h->addLayout(left, 1);

    // ---- the edit panel, scrollable
    ScrollBox1 = new QScrollArea(c);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setFrameShape(QFrame::StyledPanel);
    ScrollBox1->setMinimumWidth(340);
    ScrollBox1->setMaximumWidth(460);
    auto* panel = new QWidget(ScrollBox1);
    panel->setObjectName(QStringLiteral("PanelEdicion"));
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(14, 12, 14, 12);
    BGRALabel1 = new QLabel(QStringLiteral("Agregar / modificar cliente"), panel);
    BGRALabel1->setObjectName(QStringLiteral("BGRALabel1"));
    BGRALabel1->setProperty("heading", true);
    v->addWidget(BGRALabel1);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Each field gets its object name, a hint, an optional length cap and a label named 'L' plus
    // its name, e.g. E1 gets LE1. A maxLen of 0 leaves the field uncapped.
    auto edit = [&](QLineEdit*& e, const char* name, const QString& label, const QString& hint, int maxLen) {
        e = new QLineEdit(panel);
        e->setObjectName(QString::fromLatin1(name));
        setHint(e, hint);
        if (maxLen > 0)
            e->setMaxLength(maxLen);
        form->addRow(fieldLabel(panel, QStringLiteral("L") + QString::fromLatin1(name), label, e), e);
    };
    edit(E1, "E1", QStringLiteral("Cédula"), QStringLiteral("Digite La cedula"), 20);
    edit(E2, "E2", QStringLiteral("Nombre"), QStringLiteral("Digite El Nombre"), 30);
    edit(E3, "E3", QStringLiteral("Apellido"), QStringLiteral("Digite El Apellido"), 30);
    edit(E4, "E4", QStringLiteral("Teléfono"), QStringLiteral("Digite El Teléfono"), 10);
    edit(E5, "E5", QStringLiteral("Dirección"), QStringLiteral("Digite la dirección"), 50);
    edit(E6, "E6", QStringLiteral("Correo electronico"), QStringLiteral("Digite la dirección"), 50);
    // The caps set above match checkClientInput's limits: 20, 30, 30, 10, 50 and 50.
    digitsOnly(E1);
    digitsOnly(E4);
    filterChars(E2, personChar, true);
    filterChars(E3, personChar, true);

    auto* dateRow = new QHBoxLayout;
    DE1 = new TDateField(panel);
    DE1->setObjectName(QStringLiteral("DE1"));
    setHint(DE1, QStringLiteral("Seleccione una fecha de cumpleaños"));
    // The date starts empty, and BSinFecha empties it again, so a client can be saved without a
    // birthday.
    DE1->clearDate();
    BSinFecha = new QToolButton(panel);
    BSinFecha->setObjectName(QStringLiteral("BSinFecha"));
    BSinFecha->setText(QStringLiteral("×"));
    setHint(BSinFecha, QStringLiteral("Sin fecha de cumpleaños"));
    dateRow->addWidget(DE1, 1);
    dateRow->addWidget(BSinFecha);
    form->addRow(fieldLabel(panel, QStringLiteral("LDE1"), QStringLiteral("Cumpleaños"), DE1), dateRow);
    v->addLayout(form);

    auto* buttons = new QHBoxLayout;
    B1 = textButton(panel, QStringLiteral("B1"), QStringLiteral("Agregar"), QStringLiteral("Agregar"));
    B1->setProperty("accent", true);
    b3 = textButton(panel, QStringLiteral("b3"), QStringLiteral("Modificar"), QStringLiteral("Modificar cliente"));
    buttons->addWidget(B1);
    buttons->addWidget(b3);
    buttons->addStretch(1);
    v->addLayout(buttons);
    v->addStretch(1);
    ScrollBox1->setWidget(panel);
    h->addWidget(ScrollBox1, 0);

    // ---- handlers
    on(BGRAButton10, &QPushButton::clicked, this, [this] { Search(); });
    on(E0, &QLineEdit::returnPressed, this, [this] { Search(); });
    on(E0, &QLineEdit::textChanged, this, [this] { SearchTextChanged(); });
    on(BGRAButton11, &QPushButton::clicked, this, [this] { Reset(); });
    on(B2, &QPushButton::clicked, this, [] { base().Q1.First(); });
    on(B4, &QPushButton::clicked, this, [] { base().Q1.Prior(); });
    on(B5, &QPushButton::clicked, this, [] { base().Q1.Next(); });
    on(B7, &QPushButton::clicked, this, [] { base().Q1.Last(); });
    on(B9, &QPushButton::clicked, this, [this] { SelectForModification(); });
    on(B10, &QPushButton::clicked, this, [this] { DeleteCurrent(); });
    on(B8, &QPushButton::clicked, this, [this] { DeleteAll(); });
    on(B1, &QPushButton::clicked, this, [this] { AddClient(); });
    on(b3, &QPushButton::clicked, this, [this] { ModifyClient(); });
    on(BSinFecha, &QToolButton::clicked, this, [this] { DE1->clearDate(); });
    // Enter in any of the edit fields adds a client; it never modifies one.
    for (QLineEdit* e : {E1, E2, E3, E4, E5, E6})
        on(e, &QLineEdit::returnPressed, this, [this] { AddClient(); });
}

void TFormClientes::OpenScreen(int, const QString& title)
{
    FrameOpening(title);
    // Each opening resets the screen: the fields are emptied, the cédula is unlocked and all
    // clients are listed.
    guarded([this] {
        clearEdit();
        enableEdit(true);
        ListAll();
    });
    ShowScreen();
}

void TFormClientes::OnCloseConfirmed()
{
    releaseList();
}

bool TFormClientes::eventFilter(QObject* o, QEvent* e)
{
    // A click into the search field empties it.
    if (o == E0 && e->type() == QEvent::MouseButtonPress)
        guarded([this] { E0->clear(); });
    // The click is not consumed, so the base filter and the field still receive it.
    return TWorkScreen::eventFilter(o, e);
}

void TFormClientes::ListAll()
{
    listNumbered(DBG, 1);
}

void TFormClientes::clearEdit()
{
    // Only E1 to E5 are emptied; E6 and DE1 keep their values.
    ClearControls({E1, E2, E3, E4, E5});
}

void TFormClientes::enableEdit(bool cedula)
{
    for (QLineEdit* e : {E2, E3, E4, E5})
        e->setEnabled(true);
    // The other fields are always enabled. Only the cédula field follows the argument, and it is
    // locked while a found client is being edited so the key used by modifyClient stays fixed.
    E1->setEnabled(cedula);
}

void TFormClientes::SearchTextChanged()
{
    // A blank search restores the full list and an empty, unlocked panel. Any other text runs the
    // search on every change.
    if (trimControl(E0->text()).isEmpty()) {
        ListAll();
        clearEdit();
        E1->setEnabled(true);
    } else {
        Search();
    }
}

void TFormClientes::Search()
{
    if (!ValidateControls({E0}))
        return;
    // Matching rows replace the list. With no match, the full list returns and the panel is reset;
    // otherwise the cédula is locked.
    listQuery(DBG, kSearchSql, {containsPattern(E0->text())});
    if (base().Q1.RecordCount() == 0) {
        ListAll();
        clearEdit();
        E1->setEnabled(true);
        return;
    }
    enableEdit(false);
}

void TFormClientes::SelectForModification()
{
    // The fields are read from the current row by the search aliases. The cédula field is then
    // locked so modifyClient later finds the same row.
    if (!hasCurrentRow())
        return;
    E1->setText(currentField(QStringLiteral("CC")).toString());
    E2->setText(currentField(QStringLiteral("Nombre")).toString());
    E3->setText(currentField(QStringLiteral("Apellido")).toString());
    E4->setText(currentField(QStringLiteral("Telefono")).toString());
    E5->setText(currentField(QStringLiteral("Direccion")).toString());
    DE1->setStoredText(currentField(QStringLiteral("Fecha_Nacimiento")).toString());
    E6->setText(currentField(QStringLiteral("correo")).toString());
    E1->setEnabled(false);
}

void TFormClientes::AddClient()
{
    if (!ValidateControls({E1, E2, E3, E4, E5}))
        return;
    // The date comes as stored text and is empty when cleared. checkClientInput runs here before
    // addClient's own check and existence test.
    const ClientInput in{E1->text(), E2->text(), E3->text(), E4->text(), E5->text(), DE1->storedText(), E6->text()};
    checkClientInput(in);
    // A duplicate cédula leaves the database unchanged. In both outcomes the panel is emptied, the
    // cédula is focused and the list refreshed.
    if (!addClient(in)) {
        dialogs().Info(QStringLiteral("CLIENTE YA EXISTE"));
        clearEdit();
        E1->setEnabled(true);
        E1->setFocus();
        ListAll();
        return;
    }
    dialogs().Info(QStringLiteral("CLIENTE GUARDADO"));
    clearEdit();
    E1->setFocus();
    ListAll();
}

void TFormClientes::ModifyClient()
{
    if (!ValidateControls({E1, E2, E3, E4, E5}))
        return;
    const ClientInput in{E1->text(), E2->text(), E3->text(), E4->text(), E5->text(), DE1->storedText(), E6->text()};
    checkClientInput(in);
    // When the cédula is not found, the date is set to today and E6 is emptied. In both outcomes
    // the cédula is unlocked and focus returns to the search.
    if (!modifyClient(in)) {
        dialogs().Info(QStringLiteral("Esta cedula no existe"));
        clearEdit();
        DE1->setToday();
        E6->clear();
    } else {
        dialogs().Info(QStringLiteral("Datos del cliente modificados"));
        clearEdit();
        ListAll();
    }
    enableEdit(true);
    E0->setFocus();
}

void TFormClientes::DeleteCurrent()
{
    if (!hasCurrentRow())
        return;
    // The cédula is read before the confirmation. deleteClient removes only the first row that has
    // it.
    const QString cedula = currentField(QStringLiteral("CC")).toString();
    if (!dialogs().Ask(QStringLiteral("Esta seguro que desea eliminar este cliente? ")))
        return;
    deleteClient(cedula);
    ListAll();
}

void TFormClientes::DeleteAll()
{
    if (!dialogs().Ask(QStringLiteral("Esta seguro que desea borrar todos los clientes ")))
        return;
    deleteAllClients();
    ListAll();
    // Clearing E0 also emits textChanged, so SearchTextChanged runs its empty-search branch as
    // well.
    E0->clear();
    clearEdit();
}

void TFormClientes::Reset()
{
    ListAll();
    // Emptying E0 here emits textChanged, which lists everything and empties the panel a second
    // time.
    E0->clear();
    E1->setEnabled(true);
    clearEdit();
}
