/*
 * Runs the table export and import dialog. The checked radio button becomes one table or a pair of
 * tables. Each file path is asked through the dialogs service, and the work goes to the exchange
 * functions with a callback that moves the progress bar. The mode is kept as a property on B1, and
 * PrepareMode resets it together with the choice and the button texts. An import collects every
 * path first and stores all files in one call; when that call succeeds, the shared ExchangeEffects
 * callbacks tell other screens what changed.
 */
#include "exchange/screens/uexportar.h"
#include "shell/screens/controls.h"
#include "shell/screens/dialogs.h"
#include "shell/screens/guard.h"
#include "shell/screens/listkit.h"
#include "store/errors.h"
#include "store/paths.h"
#include "store/ubase.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace trv;

namespace trv {
// One instance for the whole program, created on first use: the wiring code fills its callbacks
// and ImportTables calls them.
ExchangeEffects& exchangeEffects()
{
    static ExchangeEffects e;
    return e;
}
} // namespace trv

namespace {

const QString kChoose = QStringLiteral("Seleccione una opción");
const QString kSaved = QStringLiteral("Datos Guardados Exitosamente..");
const QString kRead = QStringLiteral("Lectura exitosa..");
const QString kFailed = QStringLiteral("Ocurrio un error: ");
const QString kFilter = QStringLiteral("Archivos CSV (*.CSV *.csv)");

// The recipes and sale-lines files are asked right after the products or sales file, so their
// dialogs get their own titles.
QString openTitle(ExchangeTable t)
{
    switch (t) {
    case ExchangeTable::ProductosIngredientes:
        return QStringLiteral("Abrir Archivo Productos-Ingredientes");
    case ExchangeTable::ProductosVentas:
        return QStringLiteral("Abrir Archivo Productos-Ventas");
    default:
        return QStringLiteral("Abrir Archivo");
    }
}

// A chosen name without extension gets ".CSV".
QString withDefaultExtension(const QString& path)
{
    // For example "clientes" becomes "clientes.CSV", while "clientes.txt" is kept as it is.
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".CSV") : path;
}

} // namespace

TFexportar::TFexportar(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFexportar"));
    setWindowTitle(QStringLiteral("EXPORTAR"));
    setModal(true);
    setMinimumWidth(460);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(22, 18, 22, 16);
    v->setSpacing(10);
    Label1 = headingLabel(this, QStringLiteral("Label1"), QStringLiteral("Exportar / Importar"));
    v->addWidget(Label1);

    GB1 = new QGroupBox(QStringLiteral("Seleccione que tabla desea exportar"), this);
    GB1->setObjectName(QStringLiteral("GB1"));
    auto* grid = new QGridLayout(GB1);
    m_choices = new QButtonGroup(this);
    auto choice = [this](const char* name, const QString& text) {
        auto* rb = new QRadioButton(text, GB1);
        rb->setObjectName(QString::fromLatin1(name));
        m_choices->addButton(rb);
        return rb;
    };
    RB1 = choice("RB1", QStringLiteral("Tabla cliente"));
    RB2 = choice("RB2", QStringLiteral("Tabla inventario"));
    RB3 = choice("RB3", QStringLiteral("Tabla productos"));
    RB4 = choice("RB4", QStringLiteral("Tabla categoría"));
    RB5 = choice("RB5", QStringLiteral("Tabla usuarios"));
    RB6 = choice("RB6", QStringLiteral("Tabla ventas"));
    RB8 = choice("RB8", QStringLiteral("Tabla gastos"));
    RB9 = choice("RB9", QStringLiteral("Tabla bajas"));
    RB7 = choice("RB7", QStringLiteral("Todo"));
    const QList<QRadioButton*> order = {RB1, RB2, RB3, RB4, RB5, RB6, RB8, RB9, RB7};
    for (int i = 0; i < order.size(); ++i)
        grid->addWidget(order.at(i), i % 5, i / 5);
    v->addWidget(GB1);

    LB1 = new QLabel(QStringLiteral("Progreso"), this);
    LB1->setObjectName(QStringLiteral("LB1"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    v->addWidget(LB1);
    v->addWidget(ProgressBar);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    B1 = new QPushButton(QStringLiteral("Exportar"), this);
    B1->setObjectName(QStringLiteral("B1"));
    B1->setProperty("accent", true);
    B1->setAutoDefault(false);
    B2 = new QPushButton(QStringLiteral("Cerrar"), this);
    B2->setObjectName(QStringLiteral("B2"));
    B2->setAutoDefault(false);
    setHint(B2, QStringLiteral("Cerrar"));
    buttons->addWidget(B1);
    buttons->addWidget(B2);
    v->addLayout(buttons);

    on(B1, &QPushButton::clicked, this, [this] { B1Click(); });
    on(B2, &QPushButton::clicked, this, [this] { B2Click(); });
    ShowProgress(false);
    // The window therefore starts in export mode with the title "EXPORTAR", and mode() never reads
    // the missing property as 0.
    PrepareMode(1, windowTitle());
}

int TFexportar::mode() const
{
    // The mode is stored as the dynamic property "tag" on B1, and only PrepareMode sets it.
    return B1->property("tag").toInt();
}

void TFexportar::PrepareMode(int mode, const QString& title)
{
    setWindowTitle(title);
    // No choice is selected when the window opens.
    m_choices->setExclusive(false);
    for (QAbstractButton* b : m_choices->buttons())
        b->setChecked(false);
    m_choices->setExclusive(true);
    B1->setProperty("tag", mode);
    // Only 2 means import; any other value sets up the export texts.
    const bool importing = mode == 2;
    B1->setText(importing ? QStringLiteral("Importar") : QStringLiteral("Exportar"));
    setHint(B1, importing ? QStringLiteral("Importar tablas") : QStringLiteral("Exportar tablas"));
    GB1->setTitle(importing ? QStringLiteral("Seleccione que tabla desea importar")
                            : QStringLiteral("Seleccione que tabla desea exportar"));
    RB7->setEnabled(!importing);
    ShowProgress(false);
}

void TFexportar::OpenExchangeDialog(int mode, const QString& title)
{
    PrepareMode(mode, title);
    exec();
}

void TFexportar::B1Click()
{
    // Any mode other than 2 exports, matching PrepareMode.
    if (mode() == 2)
        ImportTables();
    else
        ExportTables();
}

void TFexportar::B2Click()
{
    reject();
}

QList<ExchangeTable> TFexportar::ChosenTables() const
{
    if (RB1->isChecked())
        return {ExchangeTable::Clientes};
    if (RB2->isChecked())
        return {ExchangeTable::Inventario};
    if (RB3->isChecked())
        return {ExchangeTable::Productos, ExchangeTable::ProductosIngredientes};
    if (RB4->isChecked())
        return {ExchangeTable::Categorias};
    if (RB5->isChecked())
        return {ExchangeTable::Usuarios};
    if (RB6->isChecked())
        return {ExchangeTable::Ventas, ExchangeTable::ProductosVentas};
    if (RB8->isChecked())
        return {ExchangeTable::Gastos};
    if (RB9->isChecked())
        return {ExchangeTable::Bajas};
    return {};
}

void TFexportar::ShowProgress(bool on)
{
    LB1->setVisible(on);
    ProgressBar->setVisible(on);
    if (on)
        ProgressBar->setValue(0);
}

ExchangeProgress TFexportar::Progress()
{
    return [this](int position, int maximum) {
        // A negative maximum is clamped to 0, which makes the bar a busy indicator. The position
        // is capped at the maximum, so 120 of 100 shows as 100.
        ProgressBar->setMaximum(std::max(maximum, 0));
        ProgressBar->setValue(std::min(position, std::max(maximum, 0)));
        // The work runs on the GUI thread without returning to the event loop, so the bar is
        // painted right away.
        ProgressBar->repaint();
    };
}

namespace {
// Hides the progress bar and its label when the work ends, however it ends.
struct ProgressShown {
    std::function<void(bool)> show;
    // Also runs when an export or import function throws out of the slot, so the bar does not stay
    // visible.
    ~ProgressShown() { show(false); }
};
} // namespace

void TFexportar::ExportTables()
{
    const bool all = RB7->isChecked() && RB7->isEnabled();
    const QList<ExchangeTable> tables = ChosenTables();
    if (!all && tables.isEmpty()) {
        dialogs().Info(kChoose);
        return;
    }
    ShowProgress(true);
    ProgressShown hide{[this](bool on) { ShowProgress(on); }};
    if (all) {
        exportAll(base(), Progress());
        dialogs().Info(kSaved);
        return;
    }
    int saved = 0;
    for (ExchangeTable t : tables) {
        const ExchangeLayout& s = exchangeLayout(t);
        // The bytes are built before the path is asked, so the table is read even when the save
        // dialog is then cancelled.
        const QByteArray bytes = exportTable(base(), t, Progress());
        const QString path = dialogs().SaveFile(s.saveTitle, QDir(workDir()).filePath(s.proposedName), kFilter);
        if (path.isEmpty()) {
            dialogs().Info(QStringLiteral("No se guardó la tabla de %1: se canceló el diálogo.").arg(s.caption));
            // A cancelled dialog skips only this file. If the products file is saved and its
            // recipes file is cancelled, saved is 1 and the success message still appears.
            continue;
        }
        // A FileError thrown here ends the loop, and files already written stay on disk.
        writeExchangeFile(withDefaultExtension(path), bytes);
        ++saved;
    }
    if (saved > 0)
        dialogs().Info(kSaved);
}

void TFexportar::ImportTables()
{
    const QList<ExchangeTable> tables = ChosenTables();
    if (tables.isEmpty()) {
        dialogs().Info(kChoose);
        return;
    }
    ProgressShown hide{[this](bool on) { ShowProgress(on); }};
    // The files of the choice (a pair: products with their recipes, sales
    // with their lines) are read together, all or nothing.
    QList<ImportChoice> files;
    for (ExchangeTable t : tables) {
        const ExchangeLayout& s = exchangeLayout(t);
        // Every path is asked before any reading. Cancelling one file of a pair imports the other
        // file alone.
        const QString path = dialogs().OpenFile(openTitle(t), workDir(), kFilter);
        if (path.isEmpty()) {
            dialogs().Info(QStringLiteral("No se leyó la tabla de %1: se canceló el diálogo.").arg(s.caption));
            continue;
        }
        files.append({t, path});
    }
    if (files.isEmpty())
        return;
    ShowProgress(true);
    try {
        // Hands over all files together, so a failing line in any of them leaves nothing stored.
        importFiles(base(), files, Progress());
    } catch (const Error& e) {
        // Hidden before the message so the bar does not stay behind the dialog; the guard would
        // hide it only on return.
        ShowProgress(false);
        dialogs().Info(kFailed + e.text());
        return;
    }
    dialogs().Info(kRead);
    const ExchangeEffects& e = exchangeEffects();
    // Only a categories or sales import affects other screens, and a callback that was never set
    // is skipped.
    for (const ImportChoice& c : files) {
        if (c.table == ExchangeTable::Categorias && e.CategoriesImported)
            e.CategoriesImported();
        if (c.table == ExchangeTable::Ventas && e.SalesImported)
            e.SalesImported();
    }
    ShowProgress(false);
}
