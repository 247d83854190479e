/*
 * A modal dialog that shows the stored preferences on five tabs, lets them be edited and saves
 * them through savePreferences. OpenPreferences fills every control from loadPreferences before
 * exec. "Guardar" reads the controls back into a Preferences, with screenValues pulling in
 * printerValues, and hands that to savePreferences. A PreferenceRefused from the save or the
 * printer test goes to ShowRefusal, which finds the control by the object name the refusal
 * carries, so the names given here are part of the contract with the checks. m_lastPicture is
 * shared between the picture chooser and the save, and every close runs ClearOnClose through
 * done().
 */
#include "preferences/screens/upreferencia.h"
#include "printing/screens/printdesk.h"
#include "shell/screens/controls.h"
#include "shell/screens/dialogs.h"
#include "shell/screens/guard.h"
#include "shell/screens/listkit.h"
#include "store/paths.h"
#include "store/ubase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <iterator>

using namespace trv;

namespace {

// Sets the object name and returns the same pointer with its own type, so a control can be
// created, named and stored in one expression. ShowRefusal looks controls up by these names
// through findChild.
template <class T>
T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The hint is applied only when one is given: E4, E5 and E6 are created without one.
QLineEdit* edit(QWidget* parent, const char* name, const QString& hint = QString())
{
    auto* e = named(new QLineEdit(parent), name);
    if (!hint.isEmpty())
        setHint(e, hint);
    return e;
}

// The title may be empty, as it is for the numbering box "GroupBox1".
QGroupBox* group(QWidget* parent, const char* name, const QString& title)
{
    auto* g = named(new QGroupBox(title, parent), name);
    return g;
}

// Leaves a radio button unselected even though it belongs to a group.
void unselect(QRadioButton* r)
{
    // Qt ignores setChecked(false) on the checked button of an auto-exclusive set, so exclusivity
    // is turned off for the call and back on afterwards. Without this a group could not go back to
    // having no selection.
    r->setAutoExclusive(false);
    r->setChecked(false);
    r->setAutoExclusive(true);
}

// The logo label's fixed size. ShowLogo scales pictures to 4 pixels less per side, 216 by 116, so
// the label's frame stays visible.
const QSize kLogoBox(220, 120);

// A list to choose from: each item's caption and the text it keeps.
QComboBox* choices(QWidget* parent, const char* name, const QList<QPair<QString, QString>>& items, const QString& hint)
{
    // The caption is what the user sees and the value is stored as item data. chosen() returns the
    // data, so the settings receive "red" and not "Red (TCP)".
    auto* c = named(new QComboBox(parent), name);
    for (const auto& [caption, value] : items)
        c->addItem(caption, value);
    setHint(c, hint);
    return c;
}

// Shows the item that keeps `value`; a value the list lacks is added as is.
void choose(QComboBox* c, const QString& value)
{
    // findData compares against the stored values, not the captions. A stored width of "40" is
    // missing from the list, so it is appended with "40" as both caption and value. It stays in
    // the list for later fillings and is saved back unchanged. An empty value is added as an empty
    // item in the same way.
    int i = c->findData(value);
    if (i < 0) {
        c->addItem(value, value);
        i = c->count() - 1;
    }
    c->setCurrentIndex(i);
}

QString chosen(const QComboBox* c)
{
    return c->currentData().toString();
}

} // namespace

// The controls are created tab by tab and only connected at the end. The signal connections
// therefore never fire while the defaults are being set up.
TFPreferencias::TFPreferencias(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFPreferencias"));
    setWindowTitle(QStringLiteral("Preferencias"));
    setModal(true);
    setFixedSize(600, 520);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(18, 14, 18, 14);
    v->addWidget(headingLabel(this, QStringLiteral("Label1"), QStringLiteral("Preferencias")));
    // ShowRefusal walks the pages of this tab widget to bring a refused control into view.
    PageControl1 = named(new QTabWidget(this), "PageControl1");
    v->addWidget(PageControl1, 1);

    // ---- General
    auto* general = named(new QWidget, "TabGeneral");
    auto* gv = new QVBoxLayout(general);
    auto* logoText = named(new QLabel(QStringLiteral("Selecciona una imagen para mostrar en los reportes"), general), "Label2");
    gv->addWidget(logoText);
    auto* logoRow = new QHBoxLayout;
    IM1 = named(new QLabel(general), "IM1");
    IM1->setFixedSize(kLogoBox);
    IM1->setFrameShape(QFrame::StyledPanel);
    IM1->setAlignment(Qt::AlignCenter);
    logoRow->addWidget(IM1);
    BGRAButton1 = textButton(general, QStringLiteral("BGRAButton1"), QStringLiteral("Examinar"), QStringLiteral("Examinar"));
    logoRow->addWidget(BGRAButton1, 0, Qt::AlignBottom);
    logoRow->addStretch(1);
    gv->addLayout(logoRow);
    CheckBox1 = named(new QCheckBox(QStringLiteral("Preguntar si ha seleccionado cliente"), general), "CheckBox1");
    CheckBox2 = named(new QCheckBox(QStringLiteral("Preguntar si desea imprimir la venta realizada"), general), "CheckBox2");
    CheckBoxUnToque = named(new QCheckBox(QStringLiteral("Un toque abre la categoría"), general), "CheckBoxUnToque");
    setHint(CheckBoxUnToque, QStringLiteral("En pantallas táctiles, un solo toque en una categoría abre sus productos"));
    gv->addWidget(CheckBox1);
    gv->addWidget(CheckBox2);
    gv->addWidget(CheckBoxUnToque);
    RadioGroup1 = group(general, "RadioGroup1", QStringLiteral("Imágenes categorías"));
    auto* rg1 = new QVBoxLayout(RadioGroup1);
    RB2 = named(new QRadioButton(QStringLiteral("Imágenes con nombre"), RadioGroup1), "RB2");
    RB3 = named(new QRadioButton(QStringLiteral("Imágenes sin nombre"), RadioGroup1), "RB3");
    rg1->addWidget(RB2);
    rg1->addWidget(RB3);
    gv->addWidget(RadioGroup1);
    // The box is hidden, yet RB2 and RB3 are still filled from the settings and read back. The
    // stored icon choice therefore survives a save, apart from None, which FillFromSettings turns
    // into RB3.
    RadioGroup1->hide();
    gv->addStretch(1);
    PageControl1->addTab(general, QStringLiteral("General"));

    // ---- Facturación
    auto* billing = named(new QWidget, "TabFacturacion");
    auto* bg = new QGridLayout(billing);
    M1 = named(new QPlainTextEdit(billing), "M1");
    M2 = named(new QPlainTextEdit(billing), "M2");
    bg->addWidget(fieldLabel(billing, QStringLiteral("Label3"), QStringLiteral("Encabezado"), M1), 0, 0);
    bg->addWidget(M1, 1, 0);
    bg->addWidget(fieldLabel(billing, QStringLiteral("Label4"), QStringLiteral("Pie de página"), M2), 0, 1);
    bg->addWidget(M2, 1, 1);
    auto* numbering = group(billing, "GroupBox1", QString());
    auto* nf = new QFormLayout(numbering);
    nf->addRow(named(new QLabel(QStringLiteral("Numeración"), numbering), "Label5"));
    E1 = edit(numbering, "E1", QStringLiteral("Numeración Inicial"));
    E2 = edit(numbering, "E2", QStringLiteral("Numeración Final"));
    E3 = edit(numbering, "E3", QStringLiteral("Pre"));
    // Only the start and end numbers go through digitsOnly; the prefix E3 accepts any text.
    digitsOnly(E1);
    digitsOnly(E2);
    nf->addRow(fieldLabel(numbering, QStringLiteral("Label6"), QStringLiteral("De"), E1), E1);
    nf->addRow(fieldLabel(numbering, QStringLiteral("Label7"), QStringLiteral("Hasta"), E2), E2);
    nf->addRow(fieldLabel(numbering, QStringLiteral("Label8"), QStringLiteral("Pre:"), E3), E3);
    bg->addWidget(numbering, 2, 0);
    auto* right = new QVBoxLayout;
    auto* regime = group(billing, "RadioGroup2", QStringLiteral("Régimen"));
    auto* rg2 = new QVBoxLayout(regime);
    R3 = named(new QRadioButton(QStringLiteral("Simplificado"), regime), "R3");
    R4 = named(new QRadioButton(QStringLiteral("Común"), regime), "R4");
    rg2->addWidget(R3);
    rg2->addWidget(R4);
    right->addWidget(regime);
    auto* sizeRow = new QFormLayout;
    E7 = edit(billing, "E7", QStringLiteral("Ingrese tamaño de la letra de impresión de la factura"));
    sizeRow->addRow(fieldLabel(billing, QStringLiteral("Label9"), QStringLiteral("Tamaño letra"), E7), E7);
    right->addLayout(sizeRow);
    right->addStretch(1);
    bg->addLayout(right, 2, 1);
    PageControl1->addTab(billing, QStringLiteral("Facturación"));

    // ---- Inventario
    auto* inventory = named(new QWidget, "TabInventario");
    auto* iv = new QVBoxLayout(inventory);
    auto* invGroup = group(inventory, "GroupBox2", QStringLiteral("Inventario"));
    auto* ig = new QVBoxLayout(invGroup);
    // RB1 and R5 are check boxes despite their names, so the two inventory options are
    // independent.
    RB1 = named(new QCheckBox(QStringLiteral("Llevar control del inventario"), invGroup), "RB1");
    R5 = named(new QCheckBox(QStringLiteral("Mostrar ingredientes restantes después de cada venta"), invGroup), "R5");
    ig->addWidget(RB1);
    ig->addWidget(R5);
    iv->addWidget(invGroup);
    auto* past = group(inventory, "GroupBox3", QStringLiteral("Abrir inventario pasado"));
    auto* pf = new QFormLayout(past);
    // DE1 is cleared on every filling and never set from the settings. A past period is opened
    // only when a date is picked on this visit.
    DE1 = named(new TDateField(past), "DE1");
    pf->addRow(fieldLabel(past, QStringLiteral("Label10"), QStringLiteral("Seleccione fecha anterior"), DE1), DE1);
    iv->addWidget(past);
    auto* limits = new QHBoxLayout;
    auto* warning = group(inventory, "GroupBox4", QStringLiteral("Rango Advertencia"));
    auto* wf = new QFormLayout(warning);
    E4 = edit(warning, "E4");
    E5 = edit(warning, "E5");
    wf->addRow(fieldLabel(warning, QStringLiteral("Label11"), QStringLiteral("Máximo"), E4), E4);
    wf->addRow(fieldLabel(warning, QStringLiteral("Label12"), QStringLiteral("Mínimo"), E5), E5);
    limits->addWidget(warning);
    auto* alert = group(inventory, "GroupBox5", QStringLiteral("Alerta"));
    auto* af = new QFormLayout(alert);
    E6 = edit(alert, "E6");
    af->addRow(fieldLabel(alert, QStringLiteral("Label13"), QStringLiteral("Máximo"), E6), E6);
    limits->addWidget(alert, 0, Qt::AlignTop);
    iv->addLayout(limits);
    iv->addStretch(1);
    PageControl1->addTab(inventory, QStringLiteral("Inventario"));

    // ---- Cliente
    auto* clients = named(new QWidget, "TabCliente");
    auto* cv = new QVBoxLayout(clients);
    auto* birthdays = group(clients, "RadioGroup3", QStringLiteral("Alerta cumpleaños"));
    auto* bv = new QVBoxLayout(birthdays);
    RadioButton1 = named(new QRadioButton(QStringLiteral("Por día"), birthdays), "RadioButton1");
    RadioButton2 = named(new QRadioButton(QStringLiteral("Por semana"), birthdays), "RadioButton2");
    RadioButton3 = named(new QRadioButton(QStringLiteral("Por mes"), birthdays), "RadioButton3");
    bv->addWidget(RadioButton1);
    bv->addWidget(RadioButton2);
    bv->addWidget(RadioButton3);
    cv->addWidget(birthdays);
    CheckBox3 = named(new QCheckBox(QStringLiteral("Alertar cumpleaños siempre"), clients), "CheckBox3");
    CheckBox4 = named(new QCheckBox(QStringLiteral("Alertar una sola vez"), clients), "CheckBox4");
    cv->addWidget(CheckBox3);
    cv->addWidget(CheckBox4);
    cv->addStretch(1);
    PageControl1->addTab(clients, QStringLiteral("Cliente"));

    // ---- Impresora
    auto* printer = named(new QWidget, "TabImpresora");
    auto* pv = new QVBoxLayout(printer);
    auto* where = new QGridLayout;
    // The values are the texts stored under tipo; CBTipoChange compares against them.
    CBTipo = choices(printer, "CBTipo",
                     {{QStringLiteral("Sistema (diálogo de impresión)"), QStringLiteral("sistema")},
                      {QStringLiteral("Red (TCP)"), QStringLiteral("red")},
                      {QStringLiteral("USB"), QStringLiteral("usb")},
                      {QStringLiteral("Puerto serie"), QStringLiteral("serie")},
                      {QStringLiteral("Archivo"), QStringLiteral("archivo")}},
                     QStringLiteral("Cómo llega el tiquete a la impresora"));
    EDestino = edit(printer, "EDestino", QStringLiteral("Dirección, dispositivo o archivo de la impresora"));
    CBAncho = choices(printer, "CBAncho",
                      {{QStringLiteral("32"), QStringLiteral("32")}, {QStringLiteral("42"), QStringLiteral("42")},
                       {QStringLiteral("48"), QStringLiteral("48")}},
                      QStringLiteral("Caracteres por línea del tiquete"));
    CBPaginaCodigos = choices(printer, "CBPaginaCodigos",
                              {{QStringLiteral("PC858 (con €)"), QStringLiteral("cp858")},
                               {QStringLiteral("PC850"), QStringLiteral("cp850")},
                               {QStringLiteral("Windows-1252"), QStringLiteral("cp1252")}},
                              QStringLiteral("Página de códigos de las tildes y la eñe"));
    ENumeroPagina = edit(printer, "ENumeroPagina", QStringLiteral("Número de la página de códigos en la impresora (ESC t)"));
    digitsOnly(ENumeroPagina);
    // At most three digits, so the number typed is 0 to 999.
    ENumeroPagina->setMaxLength(3);
    CBCodigo = choices(printer, "CBCodigo",
                       {{QStringLiteral("Código de barras"), QStringLiteral("barras")},
                        {QStringLiteral("Código QR"), QStringLiteral("qr")},
                        {QStringLiteral("Ninguno"), QStringLiteral("ninguno")}},
                       QStringLiteral("El número de la orden al pie del tiquete"));
    QList<QPair<QString, QString>> speeds;
    // Each baud rate is both caption and value, so the stored text is the rate itself.
    for (const char* b : {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"})
        speeds.append({QString::fromLatin1(b), QString::fromLatin1(b)});
    CBVelocidad = choices(printer, "CBVelocidad", speeds, QStringLiteral("Velocidad del puerto serie (baudios)"));
    // Two labelled fields per row: type and destination, width and speed,
    // code page and its number, then the code at the foot.
    const struct {
        const char* label;
        const char* caption;
        QWidget* field;
    } fields[] = {{"Label14", "Tipo", CBTipo},          {"Label15", "Destino", EDestino},
                  {"Label16", "Ancho", CBAncho},        {"Label17", "Velocidad", CBVelocidad},
                  {"Label18", "Página", CBPaginaCodigos}, {"Label19", "Número", ENumeroPagina},
                  {"Label20", "Código", CBCodigo}};
    // The fields are laid out two to a row, each label in an even column and its field in the
    // next. For example i = 5 ("Número") gives row 2, label in column 2 and field in column 3. The
    // odd seventh entry, "Código", sits alone at row 3, columns 0 and 1.
    for (int i = 0; i < int(std::size(fields)); ++i) {
        const int row = i / 2, col = (i % 2) * 2;
        where->addWidget(fieldLabel(printer, QString::fromLatin1(fields[i].label), QString::fromUtf8(fields[i].caption),
                                    fields[i].field),
                         row, col);
        where->addWidget(fields[i].field, row, col + 1);
    }
    where->setColumnStretch(1, 1);
    where->setColumnStretch(3, 2);
    pv->addLayout(where);
    CKCorte = named(new QCheckBox(QStringLiteral("Cortar el papel después de cada tiquete"), printer), "CKCorte");
    pv->addWidget(CKCorte);
    auto* drawer = group(printer, "GroupBox6", QStringLiteral("Cajón"));
    auto* dv = new QVBoxLayout(drawer);
    CKCajon = named(new QCheckBox(QStringLiteral("Abrir el cajón en las ventas en efectivo"), drawer), "CKCajon");
    dv->addWidget(CKCajon);
    auto* pulse = new QHBoxLayout;
    CBPin = choices(drawer, "CBPin", {{QStringLiteral("2"), QStringLiteral("2")}, {QStringLiteral("5"), QStringLiteral("5")}},
                    QStringLiteral("Pin del conector del cajón"));
    EPulso = edit(drawer, "EPulso", QStringLiteral("Milisegundos del pulso que abre el cajón"));
    EPausa = edit(drawer, "EPausa", QStringLiteral("Milisegundos de pausa después del pulso"));
    // Pulse and pause are also limited to three digits, 999 milliseconds at most as typed.
    for (QLineEdit* e : {EPulso, EPausa}) {
        digitsOnly(e);
        e->setMaxLength(3);
    }
    pulse->addWidget(fieldLabel(drawer, QStringLiteral("Label21"), QStringLiteral("Pin"), CBPin));
    pulse->addWidget(CBPin, 1);
    pulse->addWidget(fieldLabel(drawer, QStringLiteral("Label22"), QStringLiteral("Pulso (ms)"), EPulso));
    pulse->addWidget(EPulso, 1);
    pulse->addWidget(fieldLabel(drawer, QStringLiteral("Label23"), QStringLiteral("Pausa (ms)"), EPausa));
    pulse->addWidget(EPausa, 1);
    dv->addLayout(pulse);
    pv->addWidget(drawer);
    auto* test = new QHBoxLayout;
    BProbar = textButton(printer, QStringLiteral("BProbar"), QStringLiteral("Probar impresora"),
                         QStringLiteral("Imprime un tiquete de prueba con las tildes, la eñe y el euro, y abre el cajón "
                                        "si está marcado"));
    test->addWidget(BProbar);
    test->addStretch(1);
    pv->addLayout(test);
    pv->addStretch(1);
    PageControl1->addTab(printer, QStringLiteral("Impresora"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BGuardar = textButton(this, QStringLiteral("BGuardar"), QStringLiteral("Guardar"), QStringLiteral("Guardar"));
    BCerrar = textButton(this, QStringLiteral("BCerrar"), QStringLiteral("Cerrar"), QStringLiteral("Cerrar"));
    buttons->addWidget(BGuardar);
    buttons->addWidget(BCerrar);
    v->addLayout(buttons);

    on(BGRAButton1, &QPushButton::clicked, this, [this] { BGRAButton1Click(); });
    on(CheckBox3, &QCheckBox::toggled, this, [this] { CheckBox3Change(); });
    // Connected to currentIndexChanged, so a choose() during filling also updates the destination
    // and speed fields whenever the index actually moves.
    on(CBTipo, &QComboBox::currentIndexChanged, this, [this] { CBTipoChange(); });
    // Connected to activated, which fires only on a user's pick. Filling the list with choose()
    // therefore never overwrites the stored page number with the default.
    on(CBPaginaCodigos, &QComboBox::activated, this, [this] { CBPaginaCodigosChange(); });
    on(BProbar, &QPushButton::clicked, this, [this] { BProbarClick(); });
    on(BGuardar, &QPushButton::clicked, this, [this] { SavePreferences(); });
    // Cerrar rejects. Rejecting, like every other close, passes through done() and so through
    // ClearOnClose.
    connect(BCerrar, &QPushButton::clicked, this, &QDialog::reject);
}

// If loadPreferences throws inside the filling, exec is never reached and the error leaves this
// call.
void TFPreferencias::OpenPreferences()
{
    FillFromSettings();
    exec();
}

// Each control is overwritten from one Preferences value. A stored regime of None shows R3, and
// icons other than WithName show RB3, so saving without changes stores Simplified or WithoutName.
void TFPreferencias::FillFromSettings()
{
    const Preferences p = loadPreferences();
    RB1->setChecked(p.inventoryControl);
    R5->setChecked(p.showRemaining);
    (p.regime == Preferences::Regime::Common ? R4 : R3)->setChecked(true);
    CheckBox1->setChecked(p.askClient);
    CheckBox2->setChecked(p.askPrint);
    CheckBoxUnToque->setChecked(p.oneTapOpens);
    (p.icons == Preferences::Icons::WithName ? RB2 : RB3)->setChecked(true);
    E4->setText(p.warningMax);
    E5->setText(p.warningMin);
    E6->setText(p.alertMax);
    E3->setText(p.prefix);
    E1->setText(p.start);
    E2->setText(p.end);
    E7->setText(p.fontSize);
    // The three birthday buttons are cleared first, because Birthdays::None must leave all of them
    // unselected and a plain setChecked(false) could not clear one.
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3})
        unselect(r);
    if (p.birthdays == Preferences::Birthdays::Day)
        RadioButton1->setChecked(true);
    else if (p.birthdays == Preferences::Birthdays::Week)
        RadioButton2->setChecked(true);
    else if (p.birthdays == Preferences::Birthdays::Month)
        RadioButton3->setChecked(true);
    CheckBox4->setChecked(p.birthdayOnce);
    DE1->clearDate();
    {
        const QSignalBlocker block(CheckBox3);
        CheckBox3->setChecked(p.birthdayAlways);
    }
    CheckBox4->setEnabled(p.birthdayAlways);
    M1->setPlainText(p.header);
    M2->setPlainText(p.footer);
    // With no stored printer, the printer tab keeps what it already shows: the list defaults on
    // the first opening, or the previous contents on later ones.
    if (p.printer)
        FillPrinter(*p.printer);
    // An empty name makes ShowLogo clear the picture when "Reporte.png" is absent.
    ShowLogo(fileExists(QStringLiteral("Reporte.png")) ? resolvePath(QStringLiteral("Reporte.png")) : QString());
}

// CheckBox4 only counts together with CheckBox3: unchecking CheckBox3 clears and disables it.
void TFPreferencias::CheckBox3Change()
{
    if (CheckBox3->isChecked()) {
        CheckBox4->setEnabled(true);
    } else {
        CheckBox4->setChecked(false);
        CheckBox4->setEnabled(false);
    }
}

// choose() emits currentIndexChanged only when the index changes, so CBTipoChange is also called
// directly. That way the enabling and the placeholder match the type even when the index stayed
// the same.
void TFPreferencias::FillPrinter(const PrinterPreferences& p)
{
    choose(CBTipo, p.kind);
    EDestino->setText(p.destination);
    choose(CBAncho, p.width);
    choose(CBPaginaCodigos, p.codePage);
    ENumeroPagina->setText(p.codePageNumber);
    choose(CBCodigo, p.symbol);
    choose(CBVelocidad, p.baud);
    CKCorte->setChecked(p.cut);
    CKCajon->setChecked(p.drawer);
    choose(CBPin, p.pin);
    EPulso->setText(p.pulse);
    EPausa->setText(p.pause);
    CBTipoChange();
}

// The trimmed text is written back into the four fields before it is read. The screen then shows
// exactly what gets checked, tested or saved, as a side effect of both the test and the save.
PrinterPreferences TFPreferencias::printerValues()
{
    for (QLineEdit* e : {EDestino, ENumeroPagina, EPulso, EPausa})
        e->setText(trimControl(e->text()));
    PrinterPreferences p;
    p.kind = chosen(CBTipo);
    p.destination = EDestino->text();
    p.width = chosen(CBAncho);
    p.codePage = chosen(CBPaginaCodigos);
    p.codePageNumber = ENumeroPagina->text();
    p.cut = CKCorte->isChecked();
    p.drawer = CKCajon->isChecked();
    p.pin = chosen(CBPin);
    p.pulse = EPulso->text();
    p.pause = EPausa->text();
    p.baud = chosen(CBVelocidad);
    p.symbol = chosen(CBCodigo);
    return p;
}

// The destination is editable for every type except "sistema", and the speed only for "serie". The
// placeholder shows a sample destination for the type, or none for "sistema". The destination text
// itself is left as it is.
void TFPreferencias::CBTipoChange()
{
    const QString kind = chosen(CBTipo);
    EDestino->setEnabled(kind != QLatin1String("sistema"));
    CBVelocidad->setEnabled(kind == QLatin1String("serie"));
    QString example;
    if (kind == QLatin1String("red"))
        example = QStringLiteral("192.168.1.50:9100");
    else if (kind == QLatin1String("usb"))
        example = QStringLiteral("/dev/usb/lp0");
    else if (kind == QLatin1String("serie"))
        example = QStringLiteral("/dev/ttyS0");
    else if (kind == QLatin1String("archivo"))
        example = QStringLiteral("Impresion/tiquetes.bin");
    EDestino->setPlaceholderText(example);
}

// Writes the usual "ESC t" number of the code page whose text matches the choice. A page added by
// choose() matches none of the three, so the number field is left alone.
void TFPreferencias::CBPaginaCodigosChange()
{
    const QString page = chosen(CBPaginaCodigos);
    using Page = PrinterConfig::CodePage;
    for (Page c : {Page::Cp858, Page::Cp850, Page::Cp1252}) {
        if (codePageText(c) == page)
            ENumeroPagina->setText(QString::number(defaultCodePageNumber(c)));
    }
}

// Only the printer tab is checked, and the test prints with the settings as typed, even if they
// were never saved.
void TFPreferencias::BProbarClick()
{
    const PrinterPreferences p = printerValues();
    try {
        checkPrinterPreferences(p);
    } catch (const PreferenceRefused& refused) {
        ShowRefusal(refused);
        return;
    }
    // Printed as the tab says, saved or not; the outcome is told when the
    // printer answers.
    printDesk().printTest(printerConfig(p));
}

// If no control carries the refused field's name, only the message is shown. Otherwise the tab
// that contains the control is made current before the control takes the focus.
void TFPreferencias::ShowRefusal(const PreferenceRefused& refused)
{
    dialogs().Info(refused.text());
    if (auto* w = findChild<QWidget*>(refused.field())) {
        for (int i = 0; i < PageControl1->count(); ++i)
            if (PageControl1->widget(i)->isAncestorOf(w))
                PageControl1->setCurrentIndex(i);
        w->setFocus();
    }
}

// The chooser opens in the folder of the last picture, or in its default folder the first time.
// Cancelling returns an empty name and changes nothing. The logo is written at once by
// saveReportLogo rather than on "Guardar", and the preview is reloaded from the written
// "Reporte.png".
void TFPreferencias::BGRAButton1Click()
{
    const QString dir = m_lastPicture.isEmpty() ? QString() : QFileInfo(m_lastPicture).absolutePath();
    const QString file = dialogs().OpenPicture(dir);
    if (file.isEmpty())
        return;
    m_lastPicture = file;
    saveReportLogo(file);
    ShowLogo(resolvePath(QStringLiteral("Reporte.png")));
}

// A name that fails to load gives a null pixmap, which clears the label. Otherwise the picture is
// scaled to fit the label with its proportions kept.
void TFPreferencias::ShowLogo(const QString& file)
{
    QPixmap pm;
    if (!file.isEmpty())
        pm.load(file);
    IM1->setPixmap(pm.isNull() ? QPixmap() : pm.scaled(IM1->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Only E4 to E7 are trimmed here, and the printer fields in printerValues; E1 to E3 are passed as
// typed. A group with no selection gives the None value of its enum.
Preferences TFPreferencias::screenValues()
{
    for (QLineEdit* e : {E4, E5, E6, E7})
        e->setText(trimControl(e->text()));
    Preferences p;
    // m_lastPicture is never cleared, so once a picture has been chosen every later save from this
    // dialog reports logoChosen.
    p.logoChosen = !m_lastPicture.isEmpty();
    p.askClient = CheckBox1->isChecked();
    p.askPrint = CheckBox2->isChecked();
    p.oneTapOpens = CheckBoxUnToque->isChecked();
    p.icons = RB2->isChecked() ? Preferences::Icons::WithName
            : RB3->isChecked() ? Preferences::Icons::WithoutName
                               : Preferences::Icons::None;
    p.header = M1->toPlainText();
    p.footer = M2->toPlainText();
    p.start = E1->text();
    p.end = E2->text();
    p.prefix = E3->text();
    p.regime = R3->isChecked() ? Preferences::Regime::Simplified
             : R4->isChecked() ? Preferences::Regime::Common
                               : Preferences::Regime::None;
    p.fontSize = E7->text();
    p.inventoryControl = RB1->isChecked();
    p.showRemaining = R5->isChecked();
    p.pastInventoryDate = DE1->storedText();
    p.warningMax = E4->text();
    p.warningMin = E5->text();
    p.alertMax = E6->text();
    p.birthdays = RadioButton1->isChecked() ? Preferences::Birthdays::Day
                : RadioButton2->isChecked() ? Preferences::Birthdays::Week
                : RadioButton3->isChecked() ? Preferences::Birthdays::Month
                                            : Preferences::Birthdays::None;
    p.birthdayAlways = CheckBox3->isChecked();
    p.birthdayOnce = CheckBox4->isChecked();
    p.printer = printerValues();
    return p;
}

// Only PreferenceRefused is caught and shown. Any other error, such as a FileError, leaves this
// slot. The dialog stays open after a successful save.
void TFPreferencias::SavePreferences()
{
    const Preferences p = screenValues();
    SaveResult saved;
    try {
        saved = savePreferences(base(), p);
    } catch (const PreferenceRefused& refused) {
        ShowRefusal(refused);
        return;
    }
    // The counter callback is optional and runs only when the save reports a new next order
    // number.
    if (saved.counterChanged && onOrderCounterChanged)
        onOrderCounterChanged();
    dialogs().Info(QStringLiteral("CONFIGURACIÓN GUARDADA EXITOSAMENTE"));
}

// Clears E1 to E6, the past date, every radio button and CheckBox3 and CheckBox4; unchecking
// CheckBox3 also runs CheckBox3Change. E7, the header, the footer, the remaining check boxes and
// the printer tab keep their contents until the next FillFromSettings.
void TFPreferencias::ClearOnClose()
{
    for (QLineEdit* e : {E1, E2, E3, E4, E5, E6})
        e->clear();
    DE1->clearDate();
    for (QRadioButton* r : {RB2, RB3, R3, R4, RadioButton1, RadioButton2, RadioButton3})
        unselect(r);
    CheckBox3->setChecked(false);
    CheckBox4->setChecked(false);
}

// Every close, whether accept, reject or Escape, ends here, so the clearing runs before the dialog
// hides.
void TFPreferencias::done(int r)
{
    ClearOnClose();
    QDialog::done(r);
}
