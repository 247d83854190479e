/*
 * Builds the client screen, a list searched by cedula beside a scrollable edit panel, and ties its
 * buttons and fields to the methods below. Typing in the search field restarts a single-shot 200
 * ms timer, whose timeout runs SearchTextChanged. That lists everyone for blank text and otherwise
 * calls Search. SelectForModification copies the current list row into the edit fields and locks
 * the cedula. AddClient and ModifyClient validate those fields, write through the catalogue
 * operations, report in a dialog and reload the list. PrepareOpening runs on each opening, drops a
 * pending search, empties the form and lists all clients.
 */
#include "catalogue/screens/clientes.h"
#include "catalogue/catalogue_ops.h"
#include "catalogue/screens/screenkit.h"
#include "shell/screens/controls.h"
#include "shell/screens/dialogs.h"
#include "shell/screens/guard.h"
#include "store/dialect.h"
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
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace trv;
using namespace trv::cat;

namespace {
// The clients whose number holds the text searched, the generic client left out.
QString searchSql()
{
    // The dialect of the open database gives the expression for the cedula's leading integer, and
    // rows where it is 0 are left out; the single ? takes the LIKE pattern, with backslash as
    // escape character.
    return QStringLiteral("SELECT cedula AS \"CC\", nom AS \"Nombre\", ape AS \"Apellido\", tel AS \"Telefono\", dir AS \"Direccion\", "
                          "ultima AS \"Ultima_Compra\", fechaN AS \"Fecha_Nacimiento\", email AS \"Correo\" FROM cliente "
                          "WHERE %1 <> 0 AND cedula LIKE ? ESCAPE '\\' ORDER BY rowid")
        .arg(sqlLeadingInteger(base().Kind(), QStringLiteral("cedula")));
}

// Typing searches once the keys pause this long, so that a cedula typed
// digit by digit is searched once, for its last text.
constexpr int kSearchPauseMs = 200;

bool personChar(QChar c)
{
    // Names accept ASCII and Latin-1 letters and spaces only; digits and punctuation are refused.
    return isAsciiLetter(c) || c == QLatin1Char(' ') || isLatin1Letter(c);
}
} // namespace

TFormClientes::TFormClientes(QWidget* parent) : TListScreen(Screen::Clients, parent)
{
    setObjectName(QStringLiteral("TFormClientes"));
    setWindowTitle(QStringLiteral("Trivanta v1.0 - Clientes"));  // until the frame opens it with its title

    QWidget* c = content();
    QHBoxLayout* h = listScreenRow(c);

    // ---- the list
    QVBoxLayout* list = buildListSide(this, c,
                                      {.searchHint = QStringLiteral("Digite Cliente A Buscar"),
                                       .gridHint = QStringLiteral("Lista De Clientes"),
                                       .first = {&B2, QStringLiteral("B2")},
                                       .previous = {&B4, QStringLiteral("B4")},
                                       .next = {&B5, QStringLiteral("B5")},
                                       .last = {&B7, QStringLiteral("B7")},
                                       .select = {&B9, QStringLiteral("B9"),
                                                  QStringLiteral("Seleccionar cliente actual para modificar")},
                                       .remove = {&B10, QStringLiteral("B10"), QStringLiteral("Borrar cliente actual")},
                                       .removeAll = {&B8, QStringLiteral("B8"),
                                                     QStringLiteral("Borra todos los clientes")}});
    // The search field takes digits only because it matches the cedula column.
    digitsOnly(E0);
    // The filter lets eventFilter see mouse presses on the search field.
    E0->installEventFilter(this);
    h->addLayout(list, 1);

    // ---- the edit panel, scrollable
    ScrollBox1 = new QScrollArea(c);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setFrameShape(QFrame::StyledPanel);
    ScrollBox1->setMinimumWidth(300);
    ScrollBox1->setMaximumWidth(460);
    EditPanel editPanel =
        buildEditPanel(ScrollBox1, QStringLiteral("PanelEdicion"), QStringLiteral("Agregar / modificar cliente"));
    editPanel.frame->setFrameShape(QFrame::NoFrame);  // the scroll box draws the frame
    QFrame* panel = editPanel.frame;
    BGRALabel1 = editPanel.heading;

    QFormLayout* form = editPanel.form;
    // Each field gets a label named L plus its own name, e.g. LE1 for E1, with the edit as buddy
    // so the label's mnemonic focuses it.
    auto field = [&](QLineEdit*& e, const char* name, const QString& label, const QString& hint, int maxLen) {
        e = hintedEdit(panel, QString::fromLatin1(name), hint, maxLen);
        form->addRow(fieldLabel(panel, QStringLiteral("L") + QString::fromLatin1(name), label, e), e);
    };
    field(E1, "E1", QStringLiteral("Cédula"), QStringLiteral("Digite La cedula"), 20);
    field(E2, "E2", QStringLiteral("Nombre"), QStringLiteral("Digite El Nombre"), 30);
    field(E3, "E3", QStringLiteral("Apellido"), QStringLiteral("Digite El Apellido"), 30);
    field(E4, "E4", QStringLiteral("Teléfono"), QStringLiteral("Digite El Teléfono"), 10);
    field(E5, "E5", QStringLiteral("Dirección"), QStringLiteral("Digite la dirección"), 50);
    field(E6, "E6", QStringLiteral("Correo electronico"), QStringLiteral("Digite la dirección"), 50);
    digitsOnly(E1);
    digitsOnly(E4);
    filterChars(E2, personChar, true);
    filterChars(E3, personChar, true);

    auto* dateRow = new QHBoxLayout;
    DE1 = new TDateField(panel);
    DE1->setObjectName(QStringLiteral("DE1"));
    setHint(DE1, QStringLiteral("Seleccione una fecha de cumpleaños"));
    // The birthday starts empty; BSinFecha empties it again later.
    DE1->clearDate();
    BSinFecha = new QToolButton(panel);
    BSinFecha->setObjectName(QStringLiteral("BSinFecha"));
    BSinFecha->setText(QStringLiteral("×"));
    setHint(BSinFecha, QStringLiteral("Sin fecha de cumpleaños"));
    dateRow->addWidget(DE1, 1);
    dateRow->addWidget(BSinFecha);
    form->addRow(fieldLabel(panel, QStringLiteral("LDE1"), QStringLiteral("Cumpleaños"), DE1), dateRow);

    addEditButtons(editPanel, {&B1, QStringLiteral("B1"), QStringLiteral("Agregar")},
                   {&b3, QStringLiteral("b3"), QStringLiteral("Modificar cliente")});
    editPanel.layout->addStretch(1);
    ScrollBox1->setWidget(panel);
    h->addWidget(ScrollBox1, 0);

    // ---- handlers
    m_searchPause = new QTimer(this);
    // Single-shot, and each start restarts it, so only the last pause in typing triggers a search.
    m_searchPause->setSingleShot(true);
    m_searchPause->setInterval(kSearchPauseMs);
    on(m_searchPause, &QTimer::timeout, this, [this] {
        // A screen left meanwhile does not search any more.
        if (isVisible())
            SearchTextChanged();
    });
    on(BGRAButton10, &QPushButton::clicked, this, [this] {
        // An explicit search cancels the pending one so the same text is not searched twice.
        m_searchPause->stop();
        Search();
    });
    on(E0, &QLineEdit::returnPressed, this, [this] {
        m_searchPause->stop();
        Search();
    });
    on(E0, &QLineEdit::textChanged, this, [this] { searchTyped(); });
    on(BGRAButton11, &QPushButton::clicked, this, [this] { Reset(); });
    on(B9, &QPushButton::clicked, this, [this] { SelectForModification(); });
    on(B10, &QPushButton::clicked, this, [this] { DeleteCurrent(); });
    on(B8, &QPushButton::clicked, this, [this] { DeleteAll(); });
    on(B1, &QPushButton::clicked, this, [this] { AddClient(); });
    on(b3, &QPushButton::clicked, this, [this] { ModifyClient(); });
    on(BSinFecha, &QToolButton::clicked, this, [this] { DE1->clearDate(); });
    // Enter in any of the six edit fields adds a client, never modifies one.
    for (QLineEdit* e : {E1, E2, E3, E4, E5, E6})
        on(e, &QLineEdit::returnPressed, this, [this] { AddClient(); });
}

void TFormClientes::PrepareOpening()
{
    // A search still pending from the last visit is dropped before the list is reloaded.
    m_searchPause->stop();
    clearEdit();
    enableEdit(true);
    ListAll();
}

bool TFormClientes::eventFilter(QObject* o, QEvent* e)
{
    // A click into the search field empties it.
    if (o == E0 && e->type() == QEvent::MouseButtonPress)
        guarded([this] { E0->clear(); });
    // The event is forwarded in every case; this filter never stops it itself.
    return TWorkScreen::eventFilter(o, e);
}

void TFormClientes::ListAll()
{
    listNumbered(1);
}

void TFormClientes::clearEdit()
{
    // Only the cedula, name, surname, phone and address are emptied; mail and birthday keep their
    // values.
    ClearControls({E1, E2, E3, E4, E5});
}

void TFormClientes::enableEdit(bool cedula)
{
    for (QLineEdit* e : {E2, E3, E4, E5})
        e->setEnabled(true);
    // The four other fields are always enabled; only the cedula follows the argument.
    E1->setEnabled(cedula);
}

void TFormClientes::searchTyped()
{
    // An emptied field lists everyone at once; a text waits for the pause.
    if (trimControl(E0->text()).isEmpty()) {
        m_searchPause->stop();
        SearchTextChanged();
    } else {
        // Each keystroke restarts the wait, so digits typed 100 ms apart are searched once, 200 ms
        // after the last one.
        m_searchPause->start();
    }
}

void TFormClientes::FlushSearch()
{
    // Nothing runs when no search is waiting, so an already searched text is not searched again.
    if (m_searchPause->isActive()) {
        m_searchPause->stop();
        SearchTextChanged();
    }
}

void TFormClientes::SearchTextChanged()
{
    // Blank or whitespace-only text shows every client and unlocks the cedula for a new entry.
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
    // The typed text becomes a contains pattern bound to the query's one ?.
    listQuery(searchSql(), {containsPattern(E0->text())});
    // No match silently falls back to the full list with an emptied, unlocked form.
    if (list().IsEmpty()) {
        ListAll();
        clearEdit();
        E1->setEnabled(true);
        return;
    }
    // With matches the cedula is locked while the other fields stay editable.
    enableEdit(false);
}

void TFormClientes::SelectForModification()
{
    if (!hasCurrentRow())
        return;
    // These names are the aliases searchSql gives; the list from numbered query 1 must carry the
    // same ones to fill the fields.
    E1->setText(currentField(QStringLiteral("CC")).toString());
    E2->setText(currentField(QStringLiteral("Nombre")).toString());
    E3->setText(currentField(QStringLiteral("Apellido")).toString());
    E4->setText(currentField(QStringLiteral("Telefono")).toString());
    E5->setText(currentField(QStringLiteral("Direccion")).toString());
    DE1->setStoredText(currentField(QStringLiteral("Fecha_Nacimiento")).toString());
    E6->setText(currentField(QStringLiteral("correo")).toString());
    // The cedula is locked because it identifies the client ModifyClient writes.
    E1->setEnabled(false);
}

void TFormClientes::AddClient()
{
    // Mail and birthday are not validated here; only the five text fields are.
    if (!ValidateControls({E1, E2, E3, E4, E5}))
        return;
    const ClientInput in{E1->text(), E2->text(), E3->text(), E4->text(), E5->text(), DE1->storedText(), E6->text()};
    checkClientInput(in);
    // A false result is reported as an existing client; the form is emptied and the cedula
    // unlocked and focused for another try.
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
    // A false result is reported as an unknown cedula; besides the other fields, the birthday is
    // then set to today and the mail emptied.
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
    // On both paths every field is unlocked and focus returns to the search field.
    enableEdit(true);
    E0->setFocus();
}

void TFormClientes::DeleteCurrent()
{
    if (!hasCurrentRow())
        return;
    // The cedula is read before the question, so it is the row current when the button was
    // clicked.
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
    // Emptying a non-empty search field fires textChanged, which through searchTyped lists all
    // clients again at once.
    E0->clear();
    clearEdit();
}

void TFormClientes::Reset()
{
    ListAll();
    // As in DeleteAll, clearing a non-empty E0 triggers another immediate full listing through
    // searchTyped.
    E0->clear();
    E1->setEnabled(true);
    clearEdit();
}
