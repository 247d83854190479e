// Every window at 1024x768, opened the way a user opens it: no named control
// lies outside its window or is cut by the panel that holds it, no window is
// larger than the screen, and on the cashier's windows and in message boxes
// buttons, fields, radio buttons, check boxes and list rows are at least the
// touch size.
#include "../../tools/windowtour.h"
#include "pos/screens/upersonalizar.h"
#include "shell/screens/look.h"
#include "salekit.h"
#include "testkit.h"

#include <QTableWidget>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>

using namespace trv;

namespace {

const QSize kScreen(1024, 768);

bool insideScrolledArea(const QWidget* c, const QWidget* window)
{
    for (const QWidget* p = c->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); area && area->viewport() == p)
            return true;
    }
    return false;
}

bool touchControl(const QWidget* c)
{
    return qobject_cast<const QAbstractButton*>(c) || qobject_cast<const QLineEdit*>(c)
           || qobject_cast<const QComboBox*>(c) || qobject_cast<const QAbstractSpinBox*>(c);
}

bool named(const QWidget* c)
{
    return !c->objectName().isEmpty() && !c->objectName().startsWith(QLatin1String("qt_"));
}

// What is wrong with `w` at the screen size.
QStringList faults(const QString& name, QWidget* w)
{
    QStringList out;
    auto fault = [&](const QString& what) { out << name + QStringLiteral(": ") + what; };
    if (w->width() > kScreen.width() || w->height() > kScreen.height())
        fault(QStringLiteral("window %1x%2 larger than the screen").arg(w->width()).arg(w->height()));
    const bool cashier = isCashierWindow(w);
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(w) || c->isWindow())
            continue;
        const bool boxButton = qobject_cast<QDialogButtonBox*>(c->parentWidget()) != nullptr;
        if (!named(c) && !boxButton)
            continue;
        const QString id = c->objectName().isEmpty() ? c->metaObject()->className() : c->objectName();
        if (!insideScrolledArea(c, w)) {
            // Inside the window and inside every panel that holds it.
            for (QWidget* p = c->parentWidget(); p; p = p->parentWidget()) {
                const QRect r(c->mapTo(p, QPoint(0, 0)), c->size());
                if (!p->rect().contains(r)) {
                    fault(QStringLiteral("%1 (%2,%3 %4x%5) outside %6")
                              .arg(id)
                              .arg(r.x())
                              .arg(r.y())
                              .arg(r.width())
                              .arg(r.height())
                              .arg(p == w ? QStringLiteral("the window") : p->objectName()));
                    break;
                }
                if (p == w)
                    break;
            }
        }
        // A label's text is cut when the label is narrower than its text
        // (labels that wrap, or that are meant to show only what fits, aside).
        if (auto* l = qobject_cast<QLabel*>(c); l && !l->wordWrap() && !l->text().isEmpty()
                                               && l->sizePolicy().horizontalPolicy() != QSizePolicy::Ignored
                                               && l->width() < l->sizeHint().width())
            fault(QStringLiteral("%1 cuts its text (%2 of %3 px)").arg(id).arg(l->width()).arg(l->sizeHint().width()));
        // A list fits its width: its columns narrow before it scrolls sideways.
        // The weekly report's grid is a printed week of fixed-width columns
        // and scrolls by design.
        if (auto* t = qobject_cast<QTableView*>(c); t && t->horizontalScrollBar()->isVisible()
                                                    && !w->inherits("TFReporteSemanal"))
            fault(QStringLiteral("%1 scrolls sideways").arg(id));
        if (!cashier)
            continue;
        if (touchControl(c) && c->height() < kTouchSize)
            fault(QStringLiteral("%1 is %2 px tall").arg(id).arg(c->height()));
        if (auto* t = qobject_cast<QTableView*>(c); t && t->model() && t->model()->rowCount() > 0
                                                     && t->rowHeight(0) < kTouchSize)
            fault(QStringLiteral("%1 has rows of %2 px").arg(id).arg(t->rowHeight(0)));
        if (auto* l = qobject_cast<QListView*>(c); l && !qobject_cast<QTableView*>(c) && l->model()
                                                   && l->model()->rowCount() > 0 && l->viewMode() == QListView::ListMode
                                                   && l->selectionMode() != QAbstractItemView::NoSelection) {
            const int h = l->visualRect(l->model()->index(0, 0)).height();
            if (h < kTouchSize)
                fault(QStringLiteral("%1 has rows of %2 px").arg(id).arg(h));
        }
    }
    return out;
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { applyLook(*qApp); }

    void everyWindowFitsAt1024x768()
    {
        tk::Fixture fx(true, false);
        QStringList found;
        trvtour::Tour tour(QRect(QPoint(0, 0), kScreen),
                           [&](const QString& name, QWidget* w) { found << faults(name, w); });
        tour.run();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        if (!tour.missed.isEmpty())
            qInfo("menu items without a window: %s", qPrintable(tour.missed.join(QLatin1Char(' '))));
        for (const char* name :
             {"login", "recordar_clave", "venta", "venta_agregar_producto", "venta_seleccionar_cliente",
              "venta_personalizar", "venta_personalizar_ingrediente", "venta_existencias_restantes", "MenuExportar",
              "MenuItem21", "MenuItemFecha", "MenuCrearUsuario", "MenuVerUsuarios", "MenuItemMes", "MenuAcerca",
              "mensaje_informacion", "mensaje_pregunta", "mensaje_error", "inventario", "inventario_detalle_bajas",
              "productos", "productos_modificar_receta", "productos_seleccionar_ingredientes", "clientes",
              "categorias", "reporte_semanal"})
            QVERIFY2(tour.visited.contains(QLatin1String(name)), name);
    }

    // Message boxes show the icon of their kind, the text as written and
    // touch-size buttons.
    void messageBoxes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("buttons");
        QTest::newRow("info") << "info" << int(QMessageBox::Information) << 1;
        QTest::newRow("ask") << "ask" << int(QMessageBox::Question) << 2;
        QTest::newRow("error") << "error" << int(QMessageBox::Critical) << 1;
    }
    void messageBoxes()
    {
        QFETCH(QString, kind);
        QFETCH(int, icon);
        QFETCH(int, buttons);
        const QString text = QStringLiteral("VENTA REALIZADA\r\nCAMBIO = 8000 <b>");
        int shownIcon = -1;
        QString shownText;
        QList<int> heights;
        tk::whenModal([&](QWidget* m) {
            auto* box = qobject_cast<QMessageBox*>(m);
            QVERIFY(box);
            shownIcon = int(box->icon());
            shownText = box->text();
            for (QAbstractButton* b : box->buttons())
                heights << b->height();
        });
        QtDialogs real;
        if (kind == QLatin1String("info"))
            real.Info(text);
        else if (kind == QLatin1String("ask"))
            QVERIFY(!real.Ask(text));
        else
            real.Error(text);
        QCOMPARE(shownIcon, icon);
        QCOMPARE(shownText, text);
        QCOMPARE(heights.size(), buttons);
        for (int h : heights)
            QVERIFY2(h >= kTouchSize, qPrintable(QString::number(h)));
    }

    // On a large screen the sale screen's fonts, rows and picture tiles grow
    // with the window, and come back at the normal size.
    void saleScreenGrowsWithTheWindow()
    {
        tk::Fixture fx(true);
        auto* sale = tk::openSale();
        sale->AddProductLine(QStringLiteral("Gaseosa"), 1);
        QTest::qWait(50);  // the screen's own showing (maximised) first
        auto measure = [&](const QSize& size) {
            sale->setGeometry(QRect(QPoint(0, 0), size));
            QTest::qWait(50);
            return QList<int>{sale->editbuscar->fontInfo().pixelSize(), sale->SG1->rowHeight(0),
                              sale->LV1->iconSize().width(), sale->b2->height()};
        };
        const QList<int> normal = measure(QSize(1024, 768));
        const QList<int> large = measure(QSize(1920, 1080));
        const QList<int> back = measure(QSize(1024, 768));
        QCOMPARE(normal[1], kTouchSize);
        QCOMPARE(normal[2], 100);
        for (int i = 0; i < normal.size(); ++i)
            QVERIFY2(large[i] > normal[i], qPrintable(QStringLiteral("measure %1: %2 / %3 (%4x%5 shown %6)").arg(i).arg(normal[i]).arg(large[i]).arg(sale->width()).arg(sale->height()).arg(sale->isVisible())));
        QCOMPARE(back, normal);
    }

    // The custom product's help text keeps all four lines when the window's
    // fonts grow, and folded shows one whole line.
    void helpTextKeepsItsLinesOnLargeScreens()
    {
        tk::Fixture fx(true);
        auto* sale = tk::openSale();
        sale->BGRAButton2->click();
        auto* custom = WindowRegistry::find<TFPersonalizar>();
        QVERIFY(custom && custom->isVisible());
        for (const QSize& size : {QSize(1024, 768), QSize(1920, 1080)}) {
            sale->setGeometry(QRect(QPoint(0, 0), size));
            QTest::qWait(50);
            QLabel* help = custom->Label7;
            const int line = help->fontMetrics().lineSpacing();
            const QString at = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            QVERIFY2(help->contentsRect().height() >= 4 * line, qPrintable(at));
            QTest::mouseClick(help, Qt::LeftButton);
            QVERIFY2(help->height() >= line && help->height() < 2 * line, qPrintable(at));
            QTest::mouseClick(help, Qt::LeftButton);
        }
        QVERIFY(WindowRegistry::find<TFPersonalizar>()->Label7->fontInfo().pixelSize()
                > QFontInfo(QApplication::font()).pixelSize());
    }
};

QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
