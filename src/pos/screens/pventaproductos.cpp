/*
 * Builds and runs the till's sale screen: a barcode box and category tiles on the left, and the
 * order on the right with its summary, lines, discount, paid amount, change and payment method. A
 * scan or an Enter in the barcode box goes through editbuscarKeyPress to AddByBarcode and then
 * AddProductLine, which changes m_order. showLines then mirrors the order in SG1, and
 * RecomputeTotals turns the discount and paid boxes into m_totals and the shown total and change.
 * The pickers hand their choices back by signal; the custom-product window works in steps (add a
 * line, attach its temporary product, or withdraw it), and m_pickedCustomLine remembers the line
 * between those steps. "Ordenar" calls placeOrder, asks again when a client is needed, and on a
 * stored sale announceSale prints, notifies and empties the screen. StartSaleScreen must run
 * before the screen is used, since it sets the "no client" cedula "0", the first order number and
 * the category tiles.
 */
#include "pos/screens/pventaproductos.h"
#include "cash/audit.h"
#include "pos/birthdays.h"
#include "pos/menu.h"
#include "pos/screens/unotificar.h"
#include "pos/screens/icons.h"
#include "pos/screens/receipt.h"
#include "pos/screens/seleccionarcliente.h"
#include "pos/screens/uagregarp.h"
#include "pos/screens/upersonalizar.h"
#include "pos/screens/uprogresos.h"
#include "printing/screens/printdesk.h"
#include "reports/orders_hooks.h"
#include "shell/screens/controls.h"
#include "shell/screens/guard.h"
#include "shell/screens/registry.h"
#include "store/config.h"
#include "store/ubase.h"
#include "store/version.h"

#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <iterator>
#include <utility>

using namespace trv;

namespace {

// Makes a screen button with an object name, a hint and the "big" style property. autoDefault is
// off, so a focused button is not pressed by Enter as a dialog default.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    setHint(b, hint);
    b->setAutoDefault(false);
    b->setProperty("big", true);
    return b;
}

// Makes a right-aligned amount box with the "money" style property; the caller decides whether it
// can be typed into.
QLineEdit* moneyBox(QWidget* parent, const char* name, const QString& hint)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    setHint(e, hint);
    e->setProperty("money", true);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

// Runs `f` when the scope ends, also when it is left by an error.
template <class F>
struct Finally {
    F f;
    ~Finally() { f(); }
};
// Lets `Finally x{[&]{...}}` deduce the lambda's type, which cannot be named.
template <class F>
Finally(F) -> Finally<F>;

} // namespace

Tpuntodeventaproductos::Tpuntodeventaproductos(QWidget* parent) : TWorkScreen(trv::Screen::Sale, parent)
{
    setObjectName(QStringLiteral("Tpuntodeventaproductos"));
    // Every widget of the screen goes into the content area the work screen provides.
    QWidget* c = content();

    // ---- left: barcode box and the category pictures
    auto* left = new QWidget(c);
    left->setObjectName(QStringLiteral("PanelCategorias"));
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    auto* search = new QHBoxLayout;
    // The box starts with the text "Buscar:". The filter lets eventFilter turn "+" and "-" into
    // quantity steps and select the text on focus.
    editbuscar = new QLineEdit(QStringLiteral("Buscar:"), left);
    editbuscar->setObjectName(QStringLiteral("editbuscar"));
    setHint(editbuscar, QStringLiteral("Producto A Buscar"));
    editbuscar->setProperty("big", true);
    editbuscar->installEventFilter(this);
    BGRAButton10 = button(left, "BGRAButton10", QStringLiteral("Buscar"), QStringLiteral("Buscar"));
    // The search runs on Enter in the box, so this button starts disabled.
    BGRAButton10->setEnabled(false);
    BGRAButton10->setProperty("big", false);
    BGRAButton11 = button(left, "BGRAButton11", QStringLiteral("Reestablecer"), QStringLiteral("Reestablecer"));
    BGRAButton11->setProperty("big", false);
    editbuscar->setMinimumWidth(180);
    search->addWidget(editbuscar, 1);
    search->addWidget(BGRAButton10);
    search->addWidget(BGRAButton11);
    lv->addLayout(search);
    LV1 = new QListWidget(left);
    LV1->setObjectName(QStringLiteral("LV1"));
    setHint(LV1, QStringLiteral("Seleccione una categoría"));
    setupIconList(LV1);
    LV1->setProperty("categories", true);
    // Filtered so that Enter on a tile opens it, as a double click does.
    LV1->installEventFilter(this);
    lv->addWidget(LV1, 1);

    // ---- right: the order
    BGRAShape1 = new QFrame(c);
    BGRAShape1->setObjectName(QStringLiteral("BGRAShape1"));
    BGRAShape1->setFrameShape(QFrame::StyledPanel);
    auto* rv = new QVBoxLayout(BGRAShape1);
    auto* resumen = new QLabel(QStringLiteral("Resumen de orden"), BGRAShape1);
    resumen->setObjectName(QStringLiteral("LabelResumen"));
    resumen->setProperty("heading", true);
    rv->addWidget(resumen);
    LB1 = new QListWidget(BGRAShape1);
    LB1->setObjectName(QStringLiteral("LB1"));
    setHint(LB1, QStringLiteral("Orden De Compra"));
    // A display only. Its item 0 is always the order number line, which RefreshFromOtherTills
    // rewrites in place.
    LB1->setFocusPolicy(Qt::NoFocus);
    LB1->setSelectionMode(QAbstractItemView::NoSelection);
    LB1->setMaximumHeight(120);
    LB1->setProperty("summary", true);
    rv->addWidget(LB1);

    auto* clientRow = new QHBoxLayout;
    BGRAButton1 = button(BGRAShape1, "BGRAButton1", QStringLiteral("Seleccionar Cliente"), QStringLiteral("Seleccione un cliente"));
    // The tag is handed to the client picker as its mode when it opens.
    BGRAButton1->setProperty("tag", 1);
    BGRAButton12 = button(BGRAShape1, "BGRAButton12", QStringLiteral("x"), QStringLiteral("Reestablecer"));
    BGRAButton2 = button(BGRAShape1, "BGRAButton2", QStringLiteral("Personalizar"), QStringLiteral("Personalizar un producto"));
    clientRow->addWidget(BGRAButton1, 5);
    clientRow->addWidget(BGRAButton12, 1);
    clientRow->addWidget(BGRAButton2, 4);
    rv->addLayout(clientRow);

    // Starts with no rows; showLines gives it one row per line of m_order.
    SG1 = new QTableWidget(0, 3, BGRAShape1);
    SG1->setObjectName(QStringLiteral("SG1"));
    setHint(SG1, QStringLiteral("No ha seleccionado productos"));
    SG1->setHorizontalHeaderLabels({QStringLiteral("Producto"), QStringLiteral("Valor U"), QStringLiteral("Cantidad")});
    setupGridLook(SG1);
    SG1->setProperty("order", true);
    SG1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SG1->horizontalHeader()->setStretchLastSection(false);
    SG1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Price and quantity take their titles' or contents' width, which grows
    // with the fonts on large screens.
    SG1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    SG1->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    SG1->horizontalHeader()->setMinimumSectionSize(90);
    SG1->verticalHeader()->setDefaultSectionSize(36);
    SG1->installEventFilter(this);

    // Hidden 1×2 grid that showNeeds fills with the stock-check rows (code, need).
    SG2 = new QTableWidget(1, 2, BGRAShape1);
    SG2->setObjectName(QStringLiteral("SG2"));
    SG2->setVisible(false);

    // The line's buttons beside the grid, so that the grid keeps its height
    // for the lines.
    auto* lineRow = new QHBoxLayout;
    auto* lineButtons = new QVBoxLayout;
    BGRAButton14 = button(BGRAShape1, "BGRAButton14", QStringLiteral("+"), QStringLiteral("Reestablecer"));
    BGRAButton13 = button(BGRAShape1, "BGRAButton13", QStringLiteral("-"), QStringLiteral("Reestablecer"));
    BGRAButton3 = button(BGRAShape1, "BGRAButton3", QStringLiteral("Quitar"), QStringLiteral("Quitar producto"));
    lineButtons->addWidget(BGRAButton14);
    lineButtons->addWidget(BGRAButton13);
    lineButtons->addWidget(BGRAButton3);
    lineButtons->addStretch(1);
    lineRow->addWidget(SG1, 1);
    lineRow->addLayout(lineButtons);
    rv->addLayout(lineRow, 1);

    auto* money = new QGridLayout;
    E1 = moneyBox(BGRAShape1, "E1", QStringLiteral("Descuento"));
    E2 = moneyBox(BGRAShape1, "E2", QStringLiteral("Total De La Compra"));
    E2->setReadOnly(true);
    E2->setFocusPolicy(Qt::NoFocus);
    E2->setProperty("total", true);
    E3 = moneyBox(BGRAShape1, "E3", QStringLiteral("Ingrese Valor Pagado"));
    // Only digits; nine at most, so that every amount fits a whole number.
    for (QLineEdit* e : {E1, E3}) {
        digitsOnly(e);
        // Nine digits reach at most 999999999, which is below the int limit of 2147483647.
        e->setMaxLength(9);
    }
    ECambio = moneyBox(BGRAShape1, "ECambio", QStringLiteral("Cambio para el cliente"));
    ECambio->setReadOnly(true);
    ECambio->setFocusPolicy(Qt::NoFocus);
    ECambio->setProperty("total", true);
    // What is typed first, then the two figures the cashier reads out.
    const QString captions[4] = {QStringLiteral("Descuento"), QStringLiteral("V. pagado"), QStringLiteral("Total"),
                                 QStringLiteral("Cambio")};
    // Column i gets captions[i] above boxes[i], so both arrays must stay in the same order.
    QLineEdit* boxes[4] = {E1, E3, E2, ECambio};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(captions[i], BGRAShape1);
        // Spaces and dots are removed from the name, so "V. pagado" gives "LabelVpagado".
        l->setObjectName(QStringLiteral("Label%1").arg(captions[i]).remove(QLatin1Char(' ')).remove(QLatin1Char('.')));
        money->addWidget(l, 0, i);
        money->addWidget(boxes[i], 1, i);
    }
    rv->addLayout(money);

    auto* bottom = new QHBoxLayout;
    RadioGroup_formadepago = new QGroupBox(QStringLiteral("Forma de pago"), BGRAShape1);
    RadioGroup_formadepago->setObjectName(QStringLiteral("RadioGroup_formadepago"));
    auto* rg = new QHBoxLayout(RadioGroup_formadepago);
    rg->setContentsMargins(8, 0, 8, 0);
    RB1 = new QRadioButton(QStringLiteral("Efectivo"), RadioGroup_formadepago);
    RB1->setObjectName(QStringLiteral("RB1"));
    RB2 = new QRadioButton(QStringLiteral("Credito"), RadioGroup_formadepago);
    RB2->setObjectName(QStringLiteral("RB2"));
    // Cash is the default form of payment.
    RB1->setChecked(true);
    rg->addWidget(RB1);
    rg->addWidget(RB2);
    bottom->addWidget(RadioGroup_formadepago, 1);
    // Its tag is set by StartSaleScreen to the screen's mode.
    b2 = button(BGRAShape1, "b2", QStringLiteral("Ordenar"), QStringLiteral("Ordenar"));
    b2->setProperty("accent", true);
    b2->setProperty("order", true);
    bottom->addWidget(b2, 1);
    rv->addLayout(bottom);

    auto* h = new QHBoxLayout(c);
    h->setContentsMargins(0, 0, 0, 0);
    // Both panels get the same stretch, so each takes half the width.
    h->addWidget(left, 1);
    h->addWidget(BGRAShape1, 1);

    // ---- events
    on(LV1, &QListWidget::itemDoubleClicked, this, [this] { LV1DblClick(); });
    // On a touch screen one tap may open the category (a preference).
    on(LV1, &QListWidget::itemClicked, this, [this] {
        // The preference is read on every click, so a change to it applies without rebuilding the
        // screen.
        if (readConfig().oneTapOpens)
            LV1DblClick();
    });
    on(editbuscar, &QLineEdit::returnPressed, this, [this] { editbuscarKeyPress(); });
    // Only the box is cleared; the order is not touched.
    on(BGRAButton11, &QPushButton::clicked, this, [this] { editbuscar->clear(); });
    on(BGRAButton14, &QPushButton::clicked, this, [this] {
        // After each step the barcode box takes the focus back, so that the next scan lands there.
        ChangeQuantity(+1);
        focusBarcode();
    });
    on(BGRAButton13, &QPushButton::clicked, this, [this] {
        ChangeQuantity(-1);
        focusBarcode();
    });
    on(BGRAButton3, &QPushButton::clicked, this, [this] {
        RemoveLine();
        focusBarcode();
    });
    on(BGRAButton1, &QPushButton::clicked, this, [this] {
        auto* picker = win<TFormseleccionarcliente>();
        // UniqueConnection matters because this runs on every click: SetClient must not be called
        // once per earlier click.
        connect(picker, &TFormseleccionarcliente::clientChosen, this, &Tpuntodeventaproductos::SetClient,
                Qt::UniqueConnection);
        picker->OpenClientPicker(BGRAButton1->property("tag").toInt(), hintOf(BGRAButton1));
        focusBarcode();
    });
    on(BGRAButton12, &QPushButton::clicked, this, [this] { ClearClient(); });
    on(BGRAButton2, &QPushButton::clicked, this, [this] {
        TFPersonalizar* custom = win<TFPersonalizar>();
        // The window is reparented only the first time, not on every open.
        if (custom->parentWidget() != this)
            custom->setParent(this, Qt::Window);  // stays in front of the sale screen
        custom->installEventFilter(this);          // closing it gives the barcode box the focus
        connectCustomProduct(custom);
        // Opened in mode 1; versioned fills %1 of the title.
        custom->OpenCustomProduct(1, versioned(QStringLiteral("Trivanta V%1 - Personalizar producto")));
    });
    on(E1, &QLineEdit::textChanged, this, [this] { E1Change(); });
    // Both the discount and the amount paid feed the same recomputation.
    on(E3, &QLineEdit::textChanged, this, [this] { E1Change(); });
    on(b2, &QPushButton::clicked, this, [this] { PlaceOrder(); });
    // The amount paid typed, Enter places the order.
    on(E3, &QLineEdit::returnPressed, this, [this] { b2->click(); });

    // Tab goes from the barcode box through what finishes a sale, then to
    // the rest of the screen.
    QWidget* chain[] = {editbuscar, E1,  E3,           RB1,          RB2,          b2,
                        BGRAButton1, BGRAButton12, BGRAButton2, SG1,         BGRAButton14,
                        BGRAButton13, BGRAButton3, LV1,         BGRAButton11};
    // Starting at 1 pairs each widget with the one before it, so the 15 widgets give 14
    // setTabOrder calls.
    for (size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);

    // A scan that reaches a button, the grid or the category list is not lost.
    m_scan = new ScanCatcher(this, [this](const QString& code) { scanned(code); });
    m_scan->passAtOnce(SG1, QStringLiteral("+-"));
    // Nor one that reaches the discount or the amount paid: Enter there
    // places the order.
    m_scan->watchField(E1);
    m_scan->watchField(E3);

    // What other tills on the same database store shows here at once.
    if (Tbase* db = Tbase::instancePtr())
        on(db, &Tbase::changedElsewhere, this, [this] { RefreshFromOtherTills(); });
}

void Tpuntodeventaproductos::focusBarcode()
{
    editbuscar->setFocus(Qt::OtherFocusReason);
}

void Tpuntodeventaproductos::scanned(const QString& code)
{
    // Putting the code in the box first lets editbuscarKeyPress read, trim and select it as it
    // does a typed code.
    editbuscar->setText(code);
    focusBarcode();
    editbuscarKeyPress();
}

void Tpuntodeventaproductos::OpenScreen(int mode, const QString& title)
{
    // The mode given to the screen becomes the tag of "Ordenar".
    StartSaleScreen(mode, title);
}

void Tpuntodeventaproductos::StartSaleScreen(int tag, const QString& title)
{
    FrameOpening(title);
    // Cedula "0" together with clientChosen false marks "no client", as it does in ClearClient and
    // ResetOrder.
    m_order.clientChosen = false;
    m_order.clientCedula = QStringLiteral("0");
    clearLines();
    // Without this reset, the previous sign-in's last change could show again in ECambio.
    m_lastSaleChange.reset();
    ECambio->clear();
    RB1->setChecked(true);
    b2->setProperty("tag", tag);
    m_totals.subtotal = 0;
    LV1->clear();
    E1->clear();
    E2->clear();
    // LB1 is emptied before ShowOrderNumber, so the number becomes item 0.
    LB1->clear();
    ShowOrderNumber();
    // Setting the text raises textChanged, so RecomputeTotals runs for the empty order and refills
    // the total.
    E1->setText(QStringLiteral("0"));
    ShowScreen();
    LoadCategoryIcons();
    // The notices are raised before the focus moves to the barcode box.
    raiseSignInBirthdayNotices();
    focusBarcode();
}

void Tpuntodeventaproductos::ShowAgain()
{
    ShowScreen();
    LoadCategoryIcons();
    focusBarcode();
}

void Tpuntodeventaproductos::OnWindowStateRule(Qt::WindowStates state)
{
    // An open product picker follows this screen: it is maximized with it and becomes a normal
    // window otherwise.
    if (auto* picker = WindowRegistry::find<TFApro>(); picker && picker->isVisible())
        picker->setWindowState((state & Qt::WindowMaximized) ? Qt::WindowMaximized : Qt::WindowNoState);
    // The tiles are rebuilt after every window state change.
    LoadCategoryIcons();
}

void Tpuntodeventaproductos::LoadCategoryIcons()
{
    LV1->clear();
    // The pairs kept here are what RefreshFromOtherTills compares to tell whether the tiles must
    // be rebuilt.
    m_categoriesShown.clear();
    QStringList unreadable;
    for (const CategoryPicture& c : categoryPictures(base())) {
        m_categoriesShown.append({c.name, c.picture});
        QString error;
        // A picture that cannot be read still gets a tile. Its error is collected and all errors
        // are reported once, after the loop, rather than one message per picture.
        const QIcon icon = pictureIcon(QStringLiteral("imagenes\\iconos\\") + c.picture, &error);
        if (!error.isEmpty())
            unreadable << error;
        LV1->addItem(new QListWidgetItem(icon, c.name));
    }
    reportUnreadablePictures(unreadable);
}

void Tpuntodeventaproductos::RefreshFromOtherTills()
{
    // The number of a reopened order is kept. The count check guards item(0). For example, if this
    // till shows 41 and another till stores order 41, the next number becomes 42 and the first
    // line shows it.
    if (!m_reopened && LB1->count() > 0) {
        const qint64 next = NextOrderNumber();
        if (next != m_order.number) {
            m_order.number = next;
            LB1->item(0)->setText(QStringLiteral("Orden de compra Nº: ") + QString::number(next));
        }
    }
    // A hidden screen reloads its pictures when it is shown again.
    if (!isVisible())
        return;
    QList<QPair<QString, QString>> now;
    for (const CategoryPicture& c : categoryPictures(base()))
        now.append({c.name, c.picture});
    // The lists compare pair by pair in order, so a renamed, re-pictured, added, removed or
    // reordered category each rebuilds the tiles.
    if (now != m_categoriesShown)
        LoadCategoryIcons();
}

// ---------------------------------------------------------------- order

qint64 Tpuntodeventaproductos::NextOrderNumber()
{
    return nextOrderNumber(base());
}

void Tpuntodeventaproductos::ShowOrderNumber()
{
    // A freshly shown number means a new order, so the reopened flag is cleared. The line is
    // appended, so callers clear LB1 first to keep it at item 0.
    m_reopened = false;
    m_order.number = NextOrderNumber();
    LB1->addItem(QStringLiteral("Orden de compra Nº: ") + QString::number(m_order.number));
}

void Tpuntodeventaproductos::SetClient(const QString& cedula)
{
    const std::optional<OrderClient> client = clientByCedula(base(), cedula);
    // An unknown cedula leaves the client and the summary as they were.
    if (!client)
        return;
    m_order.clientCedula = cedula;
    // The summary is rebuilt as the order number followed by four client lines.
    LB1->clear();
    ShowOrderNumber();
    m_order.clientChosen = true;
    LB1->addItem(QStringLiteral("Cedula Del Cliente: "));
    LB1->addItem(client->cedula);
    LB1->addItem(QStringLiteral("Nombre Del Cliente:"));
    LB1->addItem(client->name + QLatin1Char(' ') + client->surname);
}

void Tpuntodeventaproductos::ClearClient()
{
    LB1->clear();
    ShowOrderNumber();
    m_order.clientCedula = QStringLiteral("0");
    m_order.clientChosen = false;
}

void Tpuntodeventaproductos::showLines(int select)
{
    const int n = int(m_order.lines.size());
    // The selection is read before setRowCount, which can drop the selected row.
    const int before = selectedLine();
    // Rows beyond n are dropped. Existing items are reused and only missing ones are created.
    SG1->setRowCount(n);
    for (int r = 0; r < n; ++r) {
        const OrderLine& l = m_order.lines.at(r);
        const QString texts[3] = {l.name, QString::number(l.price), QString::number(l.quantity)};
        for (int c = 0; c < 3; ++c) {
            QTableWidgetItem* it = SG1->item(r, c);
            if (!it) {
                it = new QTableWidgetItem;
                if (c > 0)
                    it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                SG1->setItem(r, c, it);
            }
            it->setText(texts[c]);
        }
    }
    // The order always has a selected line while it has lines.
    if (n == 0)
        return;
    if (select < 0)
        select = before >= 0 && before < n ? before : 0;
    SG1->selectRow(select);
}

void Tpuntodeventaproductos::clearLines()
{
    m_order.lines.clear();
    SG1->setRowCount(0);
}

void Tpuntodeventaproductos::noteInPicker(const QString& name)
{
    // find does not create the picker: when none exists, nothing is noted.
    if (auto* picker = WindowRegistry::find<TFApro>())
        picker->NoteAdded(name);
}

bool Tpuntodeventaproductos::AddProductLine(const QString& name, int quantity)
{
    // A negative index means no line was added or merged. In that case the screen stays as it was
    // and false is returned.
    const int index = addProductLine(base(), m_order, name, quantity);
    if (index < 0)
        return false;
    // The line just added or merged is the selected one, for "+" and "-".
    showLines(index);
    // Scrolls so that a merged line in the middle of a long order is visible.
    SG1->scrollToItem(SG1->item(index, 0));
    noteInPicker(name);
    RecomputeTotals();
    return true;
}

int Tpuntodeventaproductos::AddCustomLine(const QString& name, int price, int quantity)
{
    const int index = addCustomLine(m_order, name, price, quantity);
    showLines(index);
    // A custom line is always appended, so the bottom is where it is.
    SG1->scrollToBottom();
    noteInPicker(name);
    RecomputeTotals();
    return index;
}

void Tpuntodeventaproductos::addPickedCustomLine(const QString& name, int price, int quantity)
{
    // The index is kept so that the window's later signal can attach its temporary product to this
    // line or withdraw it.
    m_pickedCustomLine = AddCustomLine(name, price, quantity);
}

void Tpuntodeventaproductos::attachPickedTemporaryProduct(qint64 tempId)
{
    // exchange takes the index and clears it, so each picked line is settled at most once. The
    // range and custom checks skip a line that was removed or replaced in between.
    const int index = std::exchange(m_pickedCustomLine, -1);
    if (index >= 0 && index < lineCount() && m_order.lines.at(index).custom)
        m_order.lines[index].tempId = tempId;
}

void Tpuntodeventaproductos::withdrawPickedCustomLine()
{
    const int index = std::exchange(m_pickedCustomLine, -1);
    if (index < 0 || index >= lineCount() || !m_order.lines.at(index).custom)
        return;
    removeLine(m_order, index);
    // The same index stays selected, or the new last line. For example, removing index 2 of 3
    // lines selects min(2, 1) = 1.
    showLines(lineCount() > 0 ? qMin(index, lineCount() - 1) : -1);
    RecomputeTotals();
}

void Tpuntodeventaproductos::connectProductPicker(TFApro* picker)
{
    // Connected on every open of the picker; UniqueConnection keeps it to one call per choice.
    connect(picker, &TFApro::productChosen, this, &Tpuntodeventaproductos::AddProductLine, Qt::UniqueConnection);
}

void Tpuntodeventaproductos::connectCustomProduct(TFPersonalizar* custom)
{
    connect(custom, &TFPersonalizar::customLineChosen, this, &Tpuntodeventaproductos::addPickedCustomLine,
            Qt::UniqueConnection);
    connect(custom, &TFPersonalizar::temporaryProductStored, this,
            &Tpuntodeventaproductos::attachPickedTemporaryProduct, Qt::UniqueConnection);
    connect(custom, &TFPersonalizar::customLineWithdrawn, this, &Tpuntodeventaproductos::withdrawPickedCustomLine,
            Qt::UniqueConnection);
}

void Tpuntodeventaproductos::AddByBarcode(const QString& code)
{
    const std::optional<QString> name = productNameByBarcode(base(), code);
    // An unknown code shows a message and adds nothing. A known one adds a single unit.
    if (!name) {
        dialogs().Info(QStringLiteral("El producto no existe"));
        return;
    }
    AddProductLine(*name, 1);
}

int Tpuntodeventaproductos::selectedLine() const
{
    // The highlighted cells come first, then the current row, and -1 when the grid is empty or
    // neither is set.
    if (SG1->rowCount() == 0)
        return -1;
    const QList<QTableWidgetItem*> sel = SG1->selectedItems();
    if (!sel.isEmpty())
        return sel.first()->row();
    const int current = SG1->currentRow();
    return current >= 0 && current < SG1->rowCount() ? current : -1;
}

void Tpuntodeventaproductos::ChangeQuantity(int step)
{
    const int r = selectedLine();
    if (r < 0)
        return;
    changeQuantity(m_order, r, step);
    // The stepped line stays selected for further steps.
    showLines(r);
    RecomputeTotals();
}

void Tpuntodeventaproductos::RemoveLine()
{
    const int r = selectedLine();
    if (r < 0)
        return;
    // When the cashier declines, nothing is removed or recorded.
    if (!dialogs().Ask(QStringLiteral("Esta seguro que desea eliminar este producto: ") + m_order.lines.at(r).name))
        return;
    {
        // The line leaves a trace: it was on the order and was taken off.
        const OrderLine& line = m_order.lines.at(r);
        // The audit text reads like "Orden 57: 2 x <name> a <price text>". The reference and the
        // transaction live in this block because removeLine, below, changes the list the reference
        // points into.
        Transaction t(base());
        appendAudit(base(), kAuditRemoveLine,
                    QStringLiteral("Orden %1: %2 x %3 a %4").arg(m_order.number).arg(line.quantity).arg(line.name, moneyText(line.price)));
        t.Commit();
    }
    removeLine(m_order, r);
    // The line that took its place (or the new last one) is the selected line.
    showLines(lineCount() > 0 ? qMin(r, lineCount() - 1) : -1);
    RecomputeTotals();
}

void Tpuntodeventaproductos::ResetOrder()
{
    // Clearing E1 and E3 raises textChanged, so totals are recomputed as the boxes empty.
    E1->clear();
    E2->clear();
    LB1->clear();
    E3->clear();
    clearLines();
    E1->setFocus();
    // Called after LB1 is cleared so the new number is item 0; it also clears the reopened flag.
    ShowOrderNumber();
    m_order.clientChosen = false;
    m_order.clientCedula = QStringLiteral("0");
}

void Tpuntodeventaproductos::LoadReopenedOrder(const trv::ReopenedOrder& reopened)
{
    // The stored order replaces the one in progress whole, including its number. ShowOrderNumber
    // is not called, so that number stays.
    m_order = reopened.order;
    // Set so that RefreshFromOtherTills does not replace the stored order's number.
    m_reopened = true;
    LB1->clear();
    LB1->addItem(QStringLiteral("Orden de compra Nº: ") + QString::number(m_order.number));
    if (m_order.clientChosen) {
        LB1->addItem(QStringLiteral("Cedula del cliente: "));
        LB1->addItem(m_order.clientCedula);
        LB1->addItem(QStringLiteral("Nombre del cliente:"));
        LB1->addItem(reopened.clientName + QLatin1Char(' ') + reopened.clientSurname);
    }
    // Dropping every row makes showLines create fresh items for the stored lines.
    SG1->setRowCount(0);
    showLines(0);
    RecomputeTotals();
    // Cells of a reopened order can be edited by double click or the edit key.
    SG1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
}

// ---------------------------------------------------------------- totals

void Tpuntodeventaproductos::RecomputeTotals()
{
    // The boxes' texts become amounts here, once; the order holds numbers.
    const std::optional<int> discount = amountOf(E1->text(), QStringLiteral("Descuento"));
    const std::optional<int> paid = amountOf(E3->text(), QStringLiteral("Valor pagado"));
    // The previous change is passed in with the boxes' amounts, the line list and the tax regime
    // from the preferences.
    m_totals = computeTotals(m_order.lines, discount, paid, readConfig().regime, m_totals.change);
    E2->setText(QString::number(m_totals.total));
    showChange();
}

void Tpuntodeventaproductos::showChange()
{
    // Any line means a new order has begun, so the last sale's change is dropped for good.
    if (!m_order.lines.isEmpty())
        m_lastSaleChange.reset();  // the next order has started
    const std::optional<int> paid = amountOf(E3->text(), QStringLiteral("Valor pagado"));
    // For example, a total of 8500 and 10000 paid show 1500, worked out in 64 bits. Paying less
    // clears the box. With nothing paid, the last sale's change shows while it is kept.
    if (paid && !m_order.lines.isEmpty() && *paid >= m_totals.total)
        ECambio->setText(QString::number(qint64(*paid) - m_totals.total));
    else if (m_lastSaleChange && !paid)
        ECambio->setText(QString::number(*m_lastSaleChange));
    else
        ECambio->clear();
}

void Tpuntodeventaproductos::E1Change()
{
    RecomputeTotals();
}

QString Tpuntodeventaproductos::PaymentMethod() const
{
    // The radio captions are the payment words that are stored; announceSale compares with
    // "Efectivo". When neither is checked, cash is assumed.
    if (RB1->isChecked())
        return RB1->text();
    if (RB2->isChecked())
        return RB2->text();
    return QStringLiteral("Efectivo");
}

bool Tpuntodeventaproductos::PaymentCovers() const
{
    const std::optional<int> paid = amountOf(E3->text(), QStringLiteral("Valor pagado"));
    // When no amount paid can be read, the payment does not cover the total.
    return paid && *paid >= m_totals.total;
}

// ---------------------------------------------------------------- placing

void Tpuntodeventaproductos::showNeeds(const QList<NeedRow>& needs)
{
    // The grid is rebuilt: one row per need, then a trailing empty row.
    SG2->setRowCount(0);
    for (const NeedRow& n : needs) {
        const int r = SG2->rowCount();
        SG2->insertRow(r);
        SG2->setItem(r, 0, new QTableWidgetItem(QString::number(n.code)));
        SG2->setItem(r, 1, new QTableWidgetItem(QString::number(n.need)));
    }
    SG2->insertRow(SG2->rowCount());
}

void Tpuntodeventaproductos::PlaceOrder()
{
    // Read once, so both placing attempts and announceSale use the same preferences.
    const Config config = readConfig();
    Payment payment;
    payment.form = PaymentMethod();
    payment.discount = amountOf(E1->text(), QStringLiteral("Descuento"));
    payment.paid = amountOf(E3->text(), QStringLiteral("Valor pagado"));

    TFprogreso* progress = win<TFprogreso>();
    PlaceOptions options;
    // placeOrder reports the number of lines it registers and each finished line to the progress
    // window.
    options.registering = [progress](int lines) { progress->Start(lines); };
    options.lineDone = [progress] { progress->Step(); };

    // Once the inventory lets the order through, the discount box ends at "0"
    // whatever happens.
    bool inventoryRefused = false;
    // Captured by reference, so the flag's value when the function ends decides. The guards end in
    // reverse order: progress finishes first, then the discount is set. Setting "0" recomputes the
    // totals.
    Finally zeroDiscount{[&] {
        if (!inventoryRefused)
            E1->setText(QStringLiteral("0"));
    }};
    // Also closes the progress window on the early returns and on an error.
    Finally closeProgress{[progress] { progress->Finish(); }};

    PlacedOrder placed = placeOrder(base(), m_order, payment, CurrentUser.userId, systemClock(), config, options);
    if (placed.outcome == PlacedOrder::Outcome::NeedsClient) {
        // Declining ends here; the discount is still zeroed because no inventory refusal was
        // recorded.
        if (!dialogs().Ask(kAskSellWithoutClient))
            return;
        options.clientConfirmed = true;
        // Second attempt with the client question answered.
        placed = placeOrder(base(), m_order, payment, CurrentUser.userId, systemClock(), config, options);
    }
    inventoryRefused = placed.refusal == PlacedOrder::Refusal::Inventory
                       || placed.refusal == PlacedOrder::Refusal::CashClosed;
    if (!inventoryRefused) {
        showNeeds(placed.needs);
        // The client as the placed order has it replaces the screen's client.
        m_order.clientChosen = placed.order.clientChosen;
        m_order.clientCedula = placed.order.clientCedula;
    }
    progress->Finish();

    switch (placed.outcome) {
    // Only reached when the second attempt asks for a client again.
    case PlacedOrder::Outcome::NeedsClient:
        return;
    case PlacedOrder::Outcome::Refused:
        dialogs().Info(placed.message);
        // The box to fill gets the focus.
        if (placed.refusal == PlacedOrder::Refusal::NoLines)
            SG1->setFocus(Qt::OtherFocusReason);
        else if (placed.refusal == PlacedOrder::Refusal::NoPaid)
            E3->setFocus(Qt::OtherFocusReason);
        return;
    // The lines and client are kept; the boxes and summary are emptied, and the tax and change in
    // the totals are zeroed.
    case PlacedOrder::Outcome::NumberTaken:
        // The lines and the client stay; the order takes the next number.
        dialogs().Info(placed.message);
        E1->clear();
        E2->clear();
        E3->clear();
        LB1->clear();
        m_totals.iva = 0;
        m_totals.change = 0;
        // A fresh number goes on the order that is kept.
        ShowOrderNumber();
        E1->setFocus();
        return;
    case PlacedOrder::Outcome::Stored:
        break;
    }
    // Only a stored sale gets this far.
    announceSale(placed, config);
}

void Tpuntodeventaproductos::announceSale(const PlacedOrder& placed, const Config& config)
{
    const SaleRecord& sale = placed.sale;
    // What the printer says of this sale's drawer and receipt is told once,
    // after the sale has been announced.
    PrintDesk::Hold printing(printDesk());
    // A cash sale opens the drawer, whether or not its receipt is printed.
    if (config.printer.direct() && config.printer.drawer && sale.payment == QLatin1String("Efectivo")) {
        // Each step runs under guarded, so a failed drawer opening does not keep the messages, the
        // stock notice or ResetOrder from running.
        guarded([&] {
            printDesk().openDrawer(config.printer, {DrawerOpening::Reason::Sale, QString::number(sale.orderNo),
                                                    CurrentUser.login, QDateTime::currentDateTime()});
        });
    }
    // The sale is stored: whatever happens from here, the screen is emptied.
    guarded([&] {
        // The shown change comes from the stored sale, not from the screen.
        const QString message = QStringLiteral("VENTA REALIZADA\r\nCAMBIO = ") + QString::number(sale.change);
        if (!config.askPrint)
            dialogs().Info(message);
        else if (dialogs().Ask(message + QStringLiteral("\r\n¿DESEA IMPRIMIR LA ORDEN DE COMPRA?")))
            PrintReceipt(QString::number(sale.orderNo));
    });
    if (config.showRemaining) {
        guarded([&] {
            auto* notify = win<TNotificar>();
            // Every remaining-stock row reported for the sale is noted before the window is shown
            // once.
            for (const RemainingStock& r : placed.remaining)
                notify->NoteRemaining(r.name, r.quantity);
            notify->ShowRemaining();
        });
    }
    guarded([this] { ResetOrder(); });
    // A negative change is not remembered. A kept change shows in ECambio after ResetOrder has
    // emptied the order and the amount paid.
    if (sale.change >= 0)
        m_lastSaleChange = sale.change;
    showChange();
}

// ---------------------------------------------------------------- events

void Tpuntodeventaproductos::LV1DblClick()
{
    // first() below needs a selected tile, and ValidateControls checks LV1 before it is used.
    if (!ValidateControls({LV1}))
        return;
    const QString caption = LV1->selectedItems().first()->text();
    TFApro* picker = win<TFApro>();
    if (picker->parentWidget() != this)
        picker->setParent(this, Qt::Window);  // stays in front of the sale screen
    picker->installEventFilter(this);          // closing it gives the barcode box the focus
    connectProductPicker(picker);
    // Opened in mode 0 on the chosen category's caption.
    picker->OpenProductPicker(0, versioned(QStringLiteral("Trivanta V%1 - Añadir producto")), caption);
    // The tile is unselected once its picker is open.
    LV1->clearSelection();
}

void Tpuntodeventaproductos::editbuscarKeyPress()
{
    // The code is trimmed before the lookup. Its text is then selected, so that the next scan
    // replaces it.
    AddByBarcode(trimControl(editbuscar->text()));
    editbuscar->selectAll();
}

bool Tpuntodeventaproductos::eventFilter(QObject* o, QEvent* e)
{
    // Enter on a tile opens its category and is consumed, so it goes no further.
    if (o == LV1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded([this] { LV1DblClick(); });
            return true;
        }
    } else if (o == SG1 && e->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(e)->text();
        if (t == QLatin1String("+") || t == QLatin1String("-")) {
            // "+" and "-" are consumed, so they step the selected line instead of reaching the
            // grid.
            guarded([&] { ChangeQuantity(t == QLatin1String("+") ? +1 : -1); });
            return true;
        }
    } else if (o == SG1 && e->type() == QEvent::KeyRelease) {
        // Every key release in the grid recomputes the totals. The event is not consumed, so it
        // also goes on to the base filter.
        guarded([this] { RecomputeTotals(); });
    } else if (e->type() == QEvent::Hide
               && (o == WindowRegistry::find<TFApro>() || o == WindowRegistry::find<TFPersonalizar>())) {
        // A picker closed: the cashier is back at the order, ready to scan.
        if (isVisible()) {
            // The focus only comes back while this screen is visible.
            activateWindow();
            focusBarcode();
        }
    } else if (o == editbuscar && e->type() == QEvent::KeyPress) {
        // Codes are digits: "+" and "-" in the barcode box change the
        // quantity of the selected line, as on the order grid.
        const QString t = static_cast<QKeyEvent*>(e)->text();
        if (t == QLatin1String("+") || t == QLatin1String("-")) {
            guarded([&] { ChangeQuantity(t == QLatin1String("+") ? +1 : -1); });
            focusBarcode();
            return true;
        }
    } else if (o == editbuscar && e->type() == QEvent::FocusIn) {
        // A scan replaces what the box shows, even one that arrives at once;
        // once more after a click has placed the cursor.
        editbuscar->selectAll();
        // The queued second selection runs after a mouse click has placed the cursor and undone
        // the first one.
        QMetaObject::invokeMethod(editbuscar, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    // Events not consumed above go to the work screen's own filter.
    return TWorkScreen::eventFilter(o, e);
}
