// The windows of the reports: the date-range dialog of the sales reports
// with its checks and date reset rule, the menu hooks, and the preview
// (pages, navigation, printing, saving).
#include "testkit.h"
#include "repkit.h"
#include "reports/screens/preview.h"
#include "reports/reportbook.h"
#include "reports/screens/ureporteventa.h"
#include "shell/screens/guard.h"

#include <QScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

using namespace trv;

namespace {

// Returns every visible top-level preview window, so tests can count the previews a click opened.
QList<TReportPreview*> previews()
{
    QList<TReportPreview*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TReportPreview*>(w); p && p->isVisible())
            out << p;
    return out;
}

void closePreviews()
{
    for (TReportPreview* p : previews())
        p->close();
    // Delivers pending deferred deletions, so any preview scheduled for deletion by its close is
    // destroyed before the next test counts previews.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A document that is only pages (like a printable grid): two pages with
// their number.
class TwoPages : public PagedDocument {
public:
    QString title() const override { return QStringLiteral("Dos páginas"); }
    QPageLayout pageLayout() const override
    {
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                           QPageLayout::Millimeter);
    }
    // Remembers the resolution the preview or printer asks for, so paintPage scales with it. The
    // page count is fixed at two.
    int paginate(int dpi) override
    {
        m_dpi = dpi;
        return 2;
    }
    void paintPage(int index, QPainter& p) override
    {
        QFont f;
        // The font and position scale with the resolution. At the default 300 dpi the text is 50
        // pixels high and drawn at (150, 150).
        f.setPixelSize(m_dpi / 6);
        p.setFont(f);
        p.drawText(QPointF(m_dpi / 2, m_dpi / 2), QStringLiteral("Hoja %1").arg(index + 1));
    }

private:
    int m_dpi = 300;
};

} // namespace

class ReportWindowsTest : public QObject {
    Q_OBJECT
    rk::SharedShop<tk::Fixture> shop;

private Q_SLOTS:
    // Closes every preview after each test, so the next test's previews() starts at zero.
    void cleanup() { closePreviews(); }
    void cleanupTestCase() { shop.reset(); }
    void dialogChecksTheDates_data();
    void dialogChecksTheDates();
    void dialogModesAndDateReset_data();
    void dialogModesAndDateReset();
    void menuHooksOpenPreviews_data();
    void menuHooksOpenPreviews();
    void salesMenuOpensModalDialogAndPreview();
    void previewNavigatesPages();
    void previewSavesAndPrints();
    void previewOfPlainPages();
    void missingLogoShowsTheFileError();
};

// Each row gives which date to clear, the message expected, and the object name of the editor that
// should get focus.
void ReportWindowsTest::dialogChecksTheDates_data()
{
    QTest::addColumn<bool>("emptyStart");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("start") << true << "Digite Fecha Inicial" << "DE1";
    QTest::newRow("end") << false << "Digite Fecha Final" << "DE2";
}

void ReportWindowsTest::dialogChecksTheDates()
{
    QFETCH(bool, emptyStart);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    tk::Fixture& fx = shop();
    fx.dialogs.clear();
    auto* d = win<TFRepVentas>();
    d->PrepareSalesReportDialog(QStringLiteral("Ventas por fecha"), 1);
    d->show();
    QVERIFY(QTest::qWaitForWindowActive(d));
    (emptyStart ? d->DE1 : d->DE2)->clearDate();
    // b2 runs the report. With a date missing it only shows the message.
    QTest::mouseClick(d->b2, Qt::LeftButton);
    QCOMPARE(fx.dialogs.texts(), QStringList{message});
    // Focus moves to the empty date editor, and no preview opens.
    QCOMPARE(d->focusWidget(), d->findChild<QWidget*>(focus));
    QVERIFY(previews().isEmpty());
    d->hide();
}

void ReportWindowsTest::dialogModesAndDateReset_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<bool>("datesReset");
    // Codes are compared in the document's order. Only mode 1 resets the dates after running.
    QTest::newRow("all sales") << 1 << "REPORTE DE VENTAS" << QStringList{"1", "2", "7", "3"} << true;
    QTest::newRow("cash") << 2 << "Reporte de ventas - Efectivo" << QStringList{"1", "2"} << false;
    QTest::newRow("credit") << 3 << "Reporte de ventas - Credito" << QStringList{"3"} << false;
}

void ReportWindowsTest::dialogModesAndDateReset()
{
    QFETCH(int, mode);
    QFETCH(QString, caption);
    QFETCH(QStringList, codes);
    QFETCH(bool, datesReset);
    tk::Fixture& fx = shop();
    fx.dialogs.clear();
    auto* d = win<TFRepVentas>();
    d->PrepareSalesReportDialog(QStringLiteral("Ventas"), mode);
    // Preparing sets both dates to today and stores the mode in b2's "tag" property.
    QCOMPARE(d->DE1->value(), QDate::currentDate());
    QCOMPARE(d->DE2->value(), QDate::currentDate());
    QCOMPARE(d->b2->property("tag").toInt(), mode);
    d->show();
    d->DE1->setValue(QDate(2026, 3, 1));
    d->DE2->setValue(QDate(2026, 3, 10));
    QTest::mouseClick(d->b2, Qt::LeftButton);
    QCOMPARE(fx.dialogs.texts(), QStringList());
    const auto shown = previews();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0]->windowTitle(), caption);
    // The preview owns the document. The cast checks that it is a ReportDocument before reading
    // its lines.
    auto* doc = dynamic_cast<ReportDocument*>(&shown[0]->document());
    QVERIFY(doc);
    QStringList got;
    for (const auto& l : doc->lines())
        if (l.kind == ReportDocument::LineKind::Detail)
            got << doc->cellTexts(l).value(0);
    QCOMPARE(got, codes);
    // After a run, mode 1 puts both dates back to today, while modes 2 and 3 keep the dates typed.
    const QDate expectStart = datesReset ? QDate::currentDate() : QDate(2026, 3, 1);
    const QDate expectEnd = datesReset ? QDate::currentDate() : QDate(2026, 3, 10);
    QCOMPARE(d->DE1->value(), expectStart);
    QCOMPARE(d->DE2->value(), expectEnd);
    // The dialog stays open for further reports.
    QVERIFY(d->isVisible());
    // b3 hides the dialog.
    QTest::mouseClick(d->b3, Qt::LeftButton);
    QVERIFY(!d->isVisible());
}

void ReportWindowsTest::menuHooksOpenPreviews_data()
{
    QTest::addColumn<int>("hook");
    QTest::addColumn<QString>("caption");
    QTest::newRow("best sellers") << 0 << "PRODUCTOS MAS VENDIDOS";
    QTest::newRow("product list") << 1 << "LISTA DE PRODUCTOS";
    QTest::newRow("recipes") << 2 << "PRODUCTOS - INGREDIENTES";
    QTest::newRow("clients") << 3 << "DIRECTORIO DE CLIENTES";
    QTest::newRow("menu card") << 4 << "CARTA DE PRODUCTOS";
    QTest::newRow("barcodes") << 5 << "Reporte Código de barras";
}

void ReportWindowsTest::menuHooksOpenPreviews()
{
    QFETCH(int, hook);
    QFETCH(QString, caption);
    tk::Fixture& fx = shop();
    fx.dialogs.clear();
    wireReports();
    const FrameActions& a = frameActions();
    // The hook index in the data rows selects from this array, in the same order.
    const std::function<void()> hooks[] = {a.ShowBestSellersReport, a.ShowProductList, a.ShowProductIngredientsReport,
                                           a.ShowClientDirectory,   a.ShowMenuCard,    a.ShowBarcodeReport};
    QVERIFY(hooks[hook]);
    // The hook is called through guarded, and the dialog log must stay empty.
    guarded(hooks[hook]);
    QCOMPARE(fx.dialogs.texts(), QStringList());
    const auto shown = previews();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0]->windowTitle(), caption);
    QCOMPARE(shown[0]->windowModality(), Qt::NonModal);
    // Report documents can be exported, so the Excel and HTML buttons are enabled.
    QVERIFY(shown[0]->BExcel->isEnabled());
    QVERIFY(shown[0]->BHtml->isEnabled());
}

void ReportWindowsTest::salesMenuOpensModalDialogAndPreview()
{
    tk::Fixture& fx = shop();
    fx.dialogs.clear();
    wireReports();
    QString title;
    Qt::WindowModality modality = Qt::NonModal;
    // The callback acts on the dialog while it is shown modally. The OpenSalesReportDialog call
    // below returns only after b3 closes it, so the results are checked afterwards.
    tk::whenModal([&](QWidget* m) {
        auto* d = qobject_cast<TFRepVentas*>(m);
        QVERIFY(d);
        title = d->windowTitle();
        // Only the start date is set. The end date stays at today, as set when the dialog was
        // prepared.
        d->DE1->setValue(QDate(2026, 3, 1));
        QTest::mouseClick(d->b2, Qt::LeftButton);
        const auto shown = previews();
        QCOMPARE(shown.size(), 1);
        // Over the modal dialog the preview is modal too, so it can be used.
        modality = shown[0]->windowModality();
        shown[0]->close();
        d->b3->click();
    });
    frameActions().OpenSalesReportDialog(2, QStringLiteral("Ventas en efectivo"));
    QCOMPARE(title, QStringLiteral("Ventas en efectivo"));
    QCOMPARE(modality, Qt::ApplicationModal);
    QCOMPARE(fx.dialogs.texts(), QStringList());
}

void ReportWindowsTest::previewNavigatesPages()
{
    tk::Fixture& fx = shop();
    // Adds the same 120 April sales as in tst_reports, built with a recursive query. INSERT OR
    // IGNORE skips codes that already exist.
    fx.exec(QStringLiteral("INSERT OR IGNORE INTO ventas WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 219) SELECT i, 1, '0', '2026-04-02', '08:00:00', 0, 100, 86.21, 13.79, "
                           "'Efectivo', 100, 0 FROM n"));
    auto* p = showPreview(salesReport(fx.db(), QStringLiteral("Abril"), QStringLiteral("2026-04-01"),
                                      QStringLiteral("2026-04-30")));
    QVERIFY(QTest::qWaitForWindowExposed(p));
    // The 120 sales fill three pages, and the label beside the page box reads "de 3".
    QCOMPARE(p->pageCount(), 3);
    QCOMPARE(p->LPaginas->text(), QStringLiteral("de 3"));
    QCOMPARE(p->currentPage(), 1);
    QTest::mouseClick(p->BUltima, Qt::LeftButton);
    QCOMPARE(p->currentPage(), 3);
    // The page box follows the navigation buttons.
    QCOMPARE(p->EPagina->value(), 3);
    QTest::mouseClick(p->BAnterior, Qt::LeftButton);
    QCOMPARE(p->currentPage(), 2);
    QTest::mouseClick(p->BPrimera, Qt::LeftButton);
    QCOMPARE(p->currentPage(), 1);
    p->EPagina->setValue(3);
    QCOMPARE(p->currentPage(), 3);
    // Zooming keeps the page in view.
    p->CBZoom->setCurrentIndex(p->CBZoom->findText(QStringLiteral("200 %")));
    QCOMPARE(p->currentPage(), 3);
    // The page in view is drawn: dark text on the white paper.
    const QImage shot = p->SAPaginas->viewport()->grab().toImage();
    int dark = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            dark += qGray(shot.pixel(x, y)) < 60;
    QVERIFY(dark > 50);
}

void ReportWindowsTest::previewSavesAndPrints()
{
    tk::Fixture& fx = shop();
    fx.dialogs.clear();
    auto* p = showPreview(clientDirectoryReport(fx.db()));
    // Cancelled: nothing written.
    QTest::mouseClick(p->BPdf, Qt::LeftButton);
    // With no answer queued, the save dialog returns nothing. Its title is logged and the status
    // line stays empty.
    QCOMPARE(fx.dialogs.texts(QStringLiteral("save")), QStringList{"Guardar como PDF"});
    QCOMPARE(p->LEstado->text(), QString());

    const QString pdf = fx.path(QStringLiteral("directorio.pdf"));
    fx.dialogs.answer(pdf);
    QTest::mouseClick(p->BPdf, Qt::LeftButton);
    // The saved PDF has the same drawn text as the clients reference used by tst_reports.
    QCOMPARE(rk::joinedPages(rk::pdfPages(pdf)), rk::readText(rk::referenceDir() + QStringLiteral("clients.txt")));
    QCOMPARE(p->LEstado->text(), QStringLiteral("Guardado en %1").arg(QDir::toNativeSeparators(pdf)));

    // Without an extension the format's own is added.
    fx.dialogs.answer(fx.path(QStringLiteral("directorio")));
    QTest::mouseClick(p->BExcel, Qt::LeftButton);
    QCOMPARE(rk::xlsxRows(fx.path(QStringLiteral("directorio.xlsx"))).size(), 4);   // title, headings, 2 clients
    fx.dialogs.answer(fx.path(QStringLiteral("directorio.html")));
    QTest::mouseClick(p->BHtml, Qt::LeftButton);
    QCOMPARE(rk::htmlRows(fx.path(QStringLiteral("directorio.html"))).size(), 3);

    // Printing: the printer chosen in the set-up gets every page.
    fx.dialogs.pdfPath = fx.path(QStringLiteral("impreso.pdf"));
    fx.dialogs.answer(true);
    QTest::mouseClick(p->BImprimir, Qt::LeftButton);
    fx.dialogs.pdfPath.clear();
    const QString printed = rk::pdfPages(fx.path(QStringLiteral("impreso.pdf"))).join(QLatin1Char('\n'));
    QVERIFY(printed.contains(QStringLiteral("DIRECTORIO DE CLIENTES")));
    QVERIFY(printed.contains(QStringLiteral("Carrera 7, 45")));
    QCOMPARE(p->LEstado->text(), QStringLiteral("Reporte enviado a la impresora"));
    QCOMPARE(fx.dialogs.texts(QStringLiteral("error")), QStringList());
}

void ReportWindowsTest::previewOfPlainPages()
{
    tk::Fixture& fx = shop();
    fx.dialogs.clear();
    // The preview takes ownership of the document.
    auto* p = showPreview(std::make_unique<TwoPages>());
    QCOMPARE(p->windowTitle(), QStringLiteral("Dos páginas"));
    QCOMPARE(p->pageCount(), 2);
    // A plain paged document is not a report, so only PDF export and printing are offered, and the
    // PDF gets both pages.
    QVERIFY(!p->BExcel->isEnabled());
    QVERIFY(!p->BHtml->isEnabled());
    fx.dialogs.answer(fx.path(QStringLiteral("dos.pdf")));
    QTest::mouseClick(p->BPdf, Qt::LeftButton);
    const QStringList pages = rk::pdfPages(fx.path(QStringLiteral("dos.pdf")));
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[1].contains(QStringLiteral("Hoja 2")));
}

void ReportWindowsTest::missingLogoShowsTheFileError()
{
    tk::Fixture& fx = shop();
    fx.dialogs.clear();
    wireReports();
    // Moves the logo away, so both the menu card and the sales report fail on it.
    QVERIFY(QFile::rename(fx.path(QStringLiteral("Reporte.png")), fx.path(QStringLiteral("otro.png"))));
    guarded(frameActions().ShowMenuCard);
    auto* d = win<TFRepVentas>();
    d->PrepareSalesReportDialog(QStringLiteral("Ventas por fecha"), 1);
    d->show();
    QTest::mouseClick(d->b2, Qt::LeftButton);
    d->hide();
    // The logo is restored before any check, so a failing check does not leave the shared shop
    // without it.
    QVERIFY(QFile::rename(fx.path(QStringLiteral("otro.png")), fx.path(QStringLiteral("Reporte.png"))));
    // Each attempt shows its own file error, and no preview opens.
    QCOMPARE(fx.dialogs.texts(QStringLiteral("error")),
             (QStringList{"No se encuentra el archivo \"Reporte.png\"", "No se encuentra el archivo \"Reporte.png\""}));
    QVERIFY(previews().isEmpty());
}

QTEST_MAIN(ReportWindowsTest)
#include "tst_reportwindows.moc"
