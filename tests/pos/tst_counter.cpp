// The counter as the cashier sees it: the change in large figures beside the
// total, search boxes whose prompt is replaced by what is typed, an order
// grid that shows six lines at 1024x768, the remaining stock in the stock
// colours and one tap that opens a category when the preference says so.
#include "salekit.h"
#include "screenkit.h"
#include "testkit.h"

#include "catalogue/screens/productosproductos.h"
#include "inventory/stocklevel.h"
#include "pos/screens/seleccionarcliente.h"
#include "pos/screens/uagregarp.h"
#include "pos/screens/unotificar.h"
#include "pos/screens/upersonalizar.h"
#include "shell/screens/look.h"
#include "store/config.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

using namespace trv;
using tk::openSale;
using tk::type;

class CounterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { applyLook(*qApp); }

    // The change shows as "V. pagado" is typed, as large as the total, empty
    // while the amount paid is below the total; after the sale it stays
    // until the next order starts.
    void changeFigureFollowsThePaidAmount()
    {
        tk::Fixture fx(true);
        iniWrite(QStringLiteral("inventario"), QStringLiteral("controlinv"), QStringLiteral("N"));
        auto* s = openSale();
        QLineEdit* change = s->ECambio;
        QCOMPARE(change->objectName(), QStringLiteral("ECambio"));
        QCOMPARE(s->findChild<QLabel*>(QStringLiteral("LabelCambio"))->text(), QStringLiteral("Cambio"));
        QVERIFY(change->isReadOnly());
        QCOMPARE(change->fontInfo().pixelSize(), s->E2->fontInfo().pixelSize());
        QCOMPARE(change->font().bold(), s->E2->font().bold());
        QCOMPARE(change->height(), s->E2->height());
        // Beside the total, on the same row.
        QCOMPARE(change->y(), s->E2->y());

        s->AddProductLine(QStringLiteral("Gaseosa"), 2);
        const int total = s->E2->text().toInt();
        QVERIFY(total > 0);
        QCOMPARE(change->text(), QString());
        QStringList seen;
        s->E3->setFocus();
        for (const QString& typed : {QString::number(total / 10), QString::number(total - 1), QString::number(total),
                                     QString::number(total + 1500)}) {
            type(s->E3, typed);
            seen << change->text();
        }
        QCOMPARE(seen, (QStringList{"", "", "0", "1500"}));
        type(s->E3, QString());
        QCOMPARE(change->text(), QString());

        type(s->E3, QString::number(total + 2500));
        iniWrite(QStringLiteral("general"), QStringLiteral("cliente"), QStringLiteral("NO"));
        iniWrite(QStringLiteral("general"), QStringLiteral("impresion"), QStringLiteral("NO"));
        iniWrite(QStringLiteral("inventario"), QStringLiteral("mostraring"), QStringLiteral("NO"));
        s->b2->click();
        QVERIFY2(fx.dialogs.last().contains(QStringLiteral("CAMBIO = 2500")), qPrintable(fx.dialogs.last()));
        QCOMPARE(s->SG1->rowCount(), 0);
        QCOMPARE(change->text(), QStringLiteral("2500"));
        // The next order starts: the old change goes.
        s->AddProductLine(QStringLiteral("Gaseosa"), 1);
        QCOMPARE(change->text(), QString());
        type(s->E3, QString::number(total));
        QCOMPARE(change->text(), QString::number(total / 2));
    }

    // Typing in a search box that shows "Buscar:" replaces the prompt, after
    // a click as after Tab.
    void searchPromptIsReplaced()
    {
        tk::Fixture fx(true);
        auto* s = openSale();
        QStringList seen;
        tk::whenModal([&](QWidget* m) {
            auto* p = qobject_cast<TFormseleccionarcliente*>(m);
            QCOMPARE(p->E1->text(), QStringLiteral("Buscar:"));
            QTest::mouseClick(p->E1, Qt::LeftButton, {}, QPoint(p->E1->width() / 2, p->E1->height() / 2));
            QCoreApplication::processEvents();
            QTest::keyClicks(p->E1, QStringLiteral("Mar"));
            seen << p->E1->text();
            QTest::keyClick(p->E1, Qt::Key_Return);
            seen << tk::items(p->LB1);
            p->B2->click();
        });
        s->BGRAButton1->click();
        QCOMPARE(seen, (QStringList{"Mar", "Marta Rodríguez - 52987654 - 3205550303"}));
        QCOMPARE(fx.dialogs.texts(), QStringList());

        // The product picker's and the custom product's boxes as well.
        auto* custom = win<TFPersonalizar>();
        custom->show();
        QLineEdit* boxes[] = {win<TFApro>()->E0, custom->E0};
        win<TFApro>()->show();
        for (QLineEdit* box : boxes) {
            box->window()->activateWindow();
            box->setText(QStringLiteral("Buscar:"));
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
            QCoreApplication::processEvents();
            QTest::keyClicks(box, QStringLiteral("Gas"));
            QCOMPARE(box->text(), QStringLiteral("Gas"));
        }
    }

    // At 1024x768 the order grid shows at least six whole lines.
    void orderGridShowsSixLines()
    {
        tk::Fixture fx(true);
        auto* s = openSale();
        for (const char* p : {"Gaseosa", "Hamburguesa sencilla", "Hamburguesa doble", "Perro sencillo",
                              "Perro especial", "Pizza hawaiana", "Jugo de naranja"})
            s->AddProductLine(QString::fromUtf8(p), 1);
        s->showNormal();
        s->setGeometry(QRect(0, 0, 1024, 768));
        QTest::qWait(50);
        const int rows = s->SG1->viewport()->height() / s->SG1->rowHeight(0);
        if (qEnvironmentVariableIsSet("TRV_DEBUG_LAYOUT"))
            for (QWidget* c : s->findChildren<QWidget*>())
                if (c->isVisible() && !c->objectName().isEmpty() && !c->objectName().startsWith(QLatin1String("qt_")))
                    qInfo("%s %d,%d %dx%d", qPrintable(c->objectName()), c->mapTo(s, QPoint()).x(), c->mapTo(s, QPoint()).y(), c->width(), c->height());
        QVERIFY2(rows >= 6, qPrintable(QStringLiteral("%1 lines of %2 px in %3 px").arg(rows).arg(s->SG1->rowHeight(0)).arg(s->SG1->viewport()->height())));
    }

    // The remaining stock in the ingredients screen's colours, with its
    // legend, for the thresholds of the settings file.
    void remainingStockInStockColours()
    {
        tk::Fixture fx;
        iniWrite(QStringLiteral("advertencia"), QStringLiteral("maximo"), QStringLiteral("10"));
        iniWrite(QStringLiteral("advertencia"), QStringLiteral("minimo"), QStringLiteral("3"));
        iniWrite(QStringLiteral("alerta"), QStringLiteral("max"), QStringLiteral("2"));
        auto* n = win<TNotificar>();
        n->NoteRemaining(QStringLiteral("Pan"), 40);
        n->NoteRemaining(QStringLiteral("Queso"), 5);
        n->NoteRemaining(QStringLiteral("Lechuga"), 2);
        QList<QStringList> seen;
        tk::whenModal([&](QWidget* m) {
            auto* w = qobject_cast<TNotificar*>(m);
            for (int r = 0; r < w->SG1->rowCount(); ++r)
                seen << QStringList{w->SG1->item(r, 1)->text(), w->SG1->item(r, 1)->background().color().name(),
                                    w->SG1->item(r, 2)->foreground().color().name()};
            seen << QStringList{w->LeyendaAdvertencia->text(), w->LeyendaAlerta->text()};
            // The title is whole: the window is wider than its title.
            QVERIFY(w->width() > QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(w->windowTitle()) + 150);
        });
        n->ShowRemaining();
        const QString plain = QColor(Qt::black).name();
        QCOMPARE(seen, (QList<QStringList>{{"Pan", plain, plain},
                                           {"Queso", warningColours().background.name(), warningColours().text.name()},
                                           {"Lechuga", alertColours().background.name(), alertColours().text.name()},
                                           {"Advertencia: de 3 a 10", "Alerta: 2 o menos"}}));
    }

    // The delete buttons say what they do, in the colour of deleting, apart
    // from their neighbours; the one that deletes everything stands out most.
    void deleteButtonsStandOut()
    {
        tk::Fixture fx(true);
        CurrentUser = {QStringLiteral("admin"), QStringLiteral("Administrador"), QStringLiteral("1")};
        auto* w = win<TFormSelecProductos>();
        w->OpenScreen(0, QStringLiteral("Trivanta"));
        QTest::qWait(50);
        auto button = [w](const char* name) { return w->findChild<QPushButton*>(QString::fromLatin1(name)); };
        QPushButton* select = button("B11");
        QPushButton* one = button("B10");
        QPushButton* all = button("B9");
        QVERIFY(select && one && all);
        QCOMPARE(one->text(), QStringLiteral("Borrar"));
        QCOMPARE(all->text(), QStringLiteral("Borrar todos"));
        QCOMPARE(one->toolTip(), QStringLiteral("Borrar producto actual"));
        auto colour = [](QPushButton* b) { return b->grab().toImage().pixelColor(6, b->height() / 2).name(); };
        const QString plain = colour(select), danger = colour(one), strongest = colour(all);
        QVERIFY2(plain != danger && danger != strongest && plain != strongest,
                 qPrintable(plain + QLatin1Char(' ') + danger + QLatin1Char(' ') + strongest));
        QVERIFY(one->x() - select->geometry().right() >= 20);
        QVERIFY(all->x() - one->geometry().right() >= 20);
        // The confirmation stays.
        fx.dialogs.answer(false);
        all->click();
        QCOMPARE(fx.dialogs.texts(QStringLiteral("ask")), QStringList{"Esta seguro que desea borrar todos los productos "});
    }

    // With "Un toque abre la categoría" one click opens the picker; without
    // it (the default) a click only selects.
    void oneTapOpensTheCategory_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("opens");
        QTest::newRow("default") << QString() << false;
        QTest::newRow("NO") << "NO" << false;
        QTest::newRow("SI") << "SI" << true;
    }
    void oneTapOpensTheCategory()
    {
        QFETCH(QString, setting);
        QFETCH(bool, opens);
        tk::Fixture fx(true);
        if (!setting.isEmpty())
            iniWrite(QStringLiteral("general"), QStringLiteral("untoque"), setting);
        QCOMPARE(readConfig().oneTapOpens, opens);
        auto* s = openSale();
        QListWidgetItem* item = s->LV1->item(0);
        QTest::mouseClick(s->LV1->viewport(), Qt::LeftButton, {}, s->LV1->visualItemRect(item).center());
        auto* picker = WindowRegistry::find<TFApro>();
        QCOMPARE(picker && picker->isVisible(), opens);
        QCOMPARE(fx.dialogs.texts(), QStringList());
    }
};

// The counter's screen is 1024x768.
int main(int argc, char** argv)
{
    return tk::runOnScreen<CounterTest>(argc, argv, QSize(1024, 768));
}
#include "tst_counter.moc"
