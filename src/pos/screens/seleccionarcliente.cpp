/*
 * Lets the cashier pick a client from a searchable list and reports the chosen cedula through
 * clientChosen. Each search reruns one query ordered by rowid, and the list is filled from its
 * rows in pages. The first page comes when the search opens and another each time the scroll bar
 * reaches the end, with m_nextRow marking the next row to read. Rows with the generic cedula are
 * skipped and never counted.
 */
#include "pos/screens/seleccionarcliente.h"
#include "shell/screens/controls.h"
#include "shell/screens/guard.h"
#include "shell/screens/listkit.h"
#include "shell/screens/registry.h"
#include "store/text.h"
#include "store/ubase.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

namespace trv {
// E.g. " 000 " and "0" are generic; "", "01" and "0a" are not, since every character after
// trimming must be the digit zero.
bool isGenericCedula(const QString& cedula)
{
    const QString t = cedula.trimmed();
    if (t.isEmpty())
        return false;
    for (QChar c : t) {
        if (!c.isDigit())
            return false;
    }
    for (QChar c : t) {
        if (c != QLatin1Char('0'))
            return false;
    }
    return true;
}
} // namespace trv

using namespace trv;

namespace {
// Lines listed at once (more than a screenful) and then at each scroll to
// the end of the list.
constexpr int kFirstLines = 100;
constexpr int kMoreLines = 200;
} // namespace

TFormseleccionarcliente::TFormseleccionarcliente(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFormseleccionarcliente"));
    setModal(true);

    const Picker picker = buildPicker(this, {.heading = QStringLiteral("Seleccionar cliente"),
                                             .help = QStringLiteral("Seleccionar un cliente para la orden"),
                                             .searchHint = QStringLiteral("Buscar"),
                                             .searchButtonHint = QStringLiteral("CATEGORIAS"),
                                             .resetHint = QStringLiteral("CATEGORIAS"),
                                             .listHint = QStringLiteral("Seleccione Un Cliente"),
                                             .accept = {&B3, QStringLiteral("B3"), QStringLiteral("Aceptar")},
                                             .close = {&B2, QStringLiteral("B2"), QStringLiteral("Cerrar")}});
    E1 = picker.search;
    // The prompt is the field's text, not a placeholder; selectsSearchPrompt handles it.
    E1->setText(QStringLiteral("Buscar:"));
    selectsSearchPrompt(E1);
    BGRAButton10 = picker.searchButton;
    BGRAButton11 = picker.resetButton;
    LB1 = picker.list;
    LB1->installEventFilter(this);
    // Every line has the same height: the list is laid out without measuring
    // each client's text.
    LB1->setUniformItemSizes(true);
    resize(520, 480);

    on(B3, &QPushButton::clicked, this, [this] { AcceptClient(); });
    on(B2, &QPushButton::clicked, this, [this] { reject(); });
    on(BGRAButton10, &QPushButton::clicked, this, [this] { SearchClients(); });
    on(BGRAButton11, &QPushButton::clicked, this, [this] { ResetSearch(); });
    on(E1, &QLineEdit::returnPressed, this, [this] { SearchClients(); });
    on(LB1, &QListWidget::itemDoubleClicked, this, [this] { AcceptClient(); });
    // Reaching the bottom of the scroll bar pulls the next page, so the list grows only as far as
    // the cashier scrolls.
    on(LB1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        QScrollBar* bar = LB1->verticalScrollBar();
        if (bar->value() == bar->maximum())
            listMore(kMoreLines);
    });
}

bool TFormseleccionarcliente::LoadClients(const QString& where, const QVariantList& params)
{
    LB1->clear();
    TQuery& q = m_clients;
    // Ordering by rowid keeps row positions stable, so m_nextRow can resume where the previous
    // page stopped.
    q.SetSQL(QStringLiteral("SELECT cedula, nom, ape, tel FROM cliente ") + where + QStringLiteral(" ORDER BY rowid"));
    q.Params(params);
    q.Open();
    m_nextRow = 0;
    // Only listed clients count, so a search matching just the generic client reports nothing
    // found.
    return listMore(kFirstLines) > 0;
}

int TFormseleccionarcliente::listMore(int lines)
{
    TQuery& q = m_clients;
    if (!q.Active())
        return 0;
    int added = 0;
    // Skipped generic rows do not count toward lines, so the loop keeps reading until enough
    // clients are listed or the query has no more rows.
    while (added < lines) {
        if (m_nextRow >= q.FetchedCount()) {
            if (!q.CanFetchMore())
                break;
            // Asks only for the lines still missing; continue rechecks the fetched count before
            // reading.
            q.FetchMore(lines - added);
            continue;
        }
        const int row = m_nextRow++;
        const QString cedula = q.Value(row, 0).toString();
        if (isGenericCedula(cedula))
            continue;
        auto* it = new QListWidgetItem(q.Value(row, 1).toString() + QLatin1Char(' ') + q.Value(row, 2).toString()
                                       + QStringLiteral(" - ") + cedula + QStringLiteral(" - ")
                                       + q.Value(row, 3).toString());
        // The cedula is kept apart from the shown text, so accepting does not have to parse the
        // line.
        it->setData(Qt::UserRole, cedula);
        LB1->addItem(it);
        ++added;
    }
    return added;
}

void TFormseleccionarcliente::OpenClientPicker(int tag, const QString& title)
{
    setWindowTitle(title);
    B3->setProperty("tag", tag);
    LB1->setEnabled(true);
    LoadClients(QString(), {});
    // Blocks until the dialog closes; clientChosen is emitted from inside this call.
    exec();
    // The rows not listed are not kept while the window is closed.
    m_clients.Close();
}

void TFormseleccionarcliente::AcceptClient()
{
    if (!ValidateControls({LB1}))
        return;
    const QString cedula = LB1->selectedItems().first()->data(Qt::UserRole).toString();
    emit clientChosen(cedula);
    accept();
}

void TFormseleccionarcliente::SearchClients()
{
    // One pattern is matched against cedula, name, surname and phone, with backslash as the LIKE
    // escape.
    const QString like = containsPattern(E1->text());
    const bool found = LoadClients(QStringLiteral("WHERE cedula LIKE ? ESCAPE '\\' OR nom LIKE ? ESCAPE '\\' OR ape LIKE ? ESCAPE '\\' "
                                           "OR tel LIKE ? ESCAPE '\\'"),
                            {like, like, like, like});
    // With no match the full list is restored before the message, so the cashier is not left with
    // an empty list.
    if (!found) {
        LoadClients(QString(), {});
        dialogs().Info(QStringLiteral("NO SE ENCONTRO EL CLIENTE"));
    }
}

void TFormseleccionarcliente::ResetSearch()
{
    E1->clear();
    E1->setEnabled(true);
    LB1->setEnabled(true);
    LoadClients(QString(), {});
}

bool TFormseleccionarcliente::eventFilter(QObject* o, QEvent* e)
{
    if (o == LB1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Enter on the list accepts the selection and is consumed, so the list does not handle it
        // further.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded([this] { AcceptClient(); });
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
