/*
 * A modal window listing how much stock of each ingredient is left. NoteRemaining updates a row by
 * exact ingredient name or appends one. ShowRemaining colours every row against thresholds read
 * from the settings at that moment, then runs the dialog. CloseAndClear empties the grid and
 * accepts. Rows therefore build up across several notes and shows until "Cerrar" is used.
 * colourLines also writes the two legend labels, so a change to the thresholds in the settings
 * shows the next time the window opens.
 */
#include "pos/screens/unotificar.h"
#include "shell/screens/controls.h"
#include "shell/screens/guard.h"
#include "shell/screens/look.h"
#include "inventory/stocklevel.h"
#include "store/config.h"
#include "store/errors.h"
#include "store/regional.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

TNotificar::TNotificar(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TNotificar"));
    setWindowTitle(QStringLiteral("Cantidad Restante De Ingredientes"));
    setModal(true);

    // Three columns: an empty hidden column 0, the ingredient name in column 1 and the quantity
    // text in column 2.
    SG1 = new QTableWidget(0, 3, this);
    SG1->setObjectName(QStringLiteral("SG1"));
    SG1->setHorizontalHeaderLabels({QStringLiteral("Nada"), QStringLiteral("Ingredientes"), QStringLiteral("Cantidad")});
    trv::setupGridLook(SG1);
    SG1->setShowGrid(true);
    SG1->horizontalHeader()->setStretchLastSection(false);
    // Column 0 gets zero width and is hidden, so only the name and the quantity are seen.
    SG1->setColumnWidth(0, 0);
    SG1->setColumnHidden(0, true);
    SG1->setColumnWidth(1, 200);
    SG1->setColumnWidth(2, 100);
    SG1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);  // the name takes the room left

    BGRAButton1 = new QPushButton(QStringLiteral("Cerrar"), this);
    BGRAButton1->setObjectName(QStringLiteral("BGRAButton1"));
    trv::setHint(BGRAButton1, QStringLiteral("Cerrar"));
    BGRAButton1->setProperty("big", true);
    BGRAButton1->setAutoDefault(false);
    // With autoDefault off and default on, this is the only button Enter triggers.
    BGRAButton1->setDefault(true);  // Enter closes, as "Cerrar" does
    trv::on(BGRAButton1, &QPushButton::clicked, this, [this] { CloseAndClear(); });

    // The stock colours, as under the ingredients list.
    auto* caption = new QLabel(QStringLiteral("Existencias:"), this);
    caption->setObjectName(QStringLiteral("LeyendaExistencias"));
    LeyendaAdvertencia = new QLabel(this);
    LeyendaAdvertencia->setObjectName(QStringLiteral("LeyendaAdvertencia"));
    LeyendaAdvertencia->setProperty("stock", QStringLiteral("warning"));
    LeyendaAlerta = new QLabel(this);
    LeyendaAlerta->setObjectName(QStringLiteral("LeyendaAlerta"));
    LeyendaAlerta->setProperty("stock", QStringLiteral("alert"));

    auto* v = new QVBoxLayout(this);
    v->addWidget(SG1, 1);
    auto* legend = new QHBoxLayout;
    legend->addWidget(caption);
    legend->addWidget(LeyendaAdvertencia);
    legend->addWidget(LeyendaAlerta);
    legend->addStretch(1);
    v->addLayout(legend);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(BGRAButton1);
    v->addLayout(h);
    // Called here so the legends have their text before the first show; the grid is still empty,
    // so no rows are coloured yet.
    colourLines();
    // Wide enough for the whole title beside the window's buttons.
    const int title = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(windowTitle());
    // The width is the largest of 460, the title's width plus 200 and the layout's minimum width.
    // With a 300-pixel title that gives 500, and the height stays 440.
    resize(std::max({460, title + 200, minimumSizeHint().width()}), 440);
}

void TNotificar::colourLines()
{
    // If reading the settings throws trv::Error, the default-constructed thresholds are kept and
    // used.
    trv::StockThresholds t;
    try {
        t = trv::stockThresholds(trv::readConfig());
    } catch (const trv::Error&) {
        // a settings file that cannot be read colours with the defaults
    }
    LeyendaAdvertencia->setText(trv::warningLegend(t));
    LeyendaAlerta->setText(trv::alertLegend(t));
    // Each row's quantity item exists, because NoteRemaining sets column 2 on every row it adds.
    for (int r = 0; r < SG1->rowCount(); ++r) {
        QTableWidgetItem* qty = SG1->item(r, 2);
        double q = 0;
        bool number = false;
        // Text that toDecimal rejects leaves number false, so the row is treated as
        // StockLevel::None.
        try {
            q = trv::toDecimal(qty->text());
            number = true;
        } catch (const trv::Error&) {
        }
        const trv::StockLevel level = number ? trv::stockLevel(q, t) : trv::StockLevel::None;
        for (int c = 0; c < SG1->columnCount(); ++c) {
            QTableWidgetItem* it = SG1->item(r, c);
            if (!it)
                continue;
            // Clearing both roles puts back the grid's default colours. This matters for a row
            // that was coloured before but is now above the thresholds.
            if (level == trv::StockLevel::None) {
                it->setData(Qt::BackgroundRole, QVariant());
                it->setData(Qt::ForegroundRole, QVariant());
            } else {
                // Warning gets the warning colours; any other level that is not None gets the
                // alert colours.
                const trv::StockColours colours =
                    level == trv::StockLevel::Warning ? trv::warningColours() : trv::alertColours();
                it->setBackground(colours.background);
                it->setForeground(colours.text);
            }
        }
    }
}

void TNotificar::NoteRemaining(const QString& name, double quantity)
{
    // The quantity is formatted once and written either into an existing row or into a new one.
    const QString q = trv::decimalText(quantity);
    for (int r = 0; r < SG1->rowCount(); ++r) {
        const QTableWidgetItem* it = SG1->item(r, 1);
        // The first row whose name matches exactly is updated, and the early return keeps each
        // name on a single line.
        if (it && it->text() == name) {
            SG1->item(r, 2)->setText(q);
            return;
        }
    }
    const int r = SG1->rowCount();
    SG1->insertRow(r);
    // The hidden column gets an empty item so that every cell of the row exists.
    SG1->setItem(r, 0, new QTableWidgetItem(QString()));
    SG1->setItem(r, 1, new QTableWidgetItem(name));
    auto* qty = new QTableWidgetItem(q);
    qty->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SG1->setItem(r, 2, qty);
}

void TNotificar::ShowRemaining()
{
    // The hint is copied into the tooltip each time the window is shown.
    BGRAButton1->setToolTip(trv::hintOf(BGRAButton1));
    colourLines();
    exec();
}

void TNotificar::CloseAndClear()
{
    // Dropping the row count to zero removes every line, so the next sale starts from an empty
    // list.
    SG1->setRowCount(0);
    accept();
}
