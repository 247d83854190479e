// The about box: its look, the licence text and the link to the maker's
// web site.
#include "testkit.h"

#include "periphery/screens/uacercade.h"
#include "pos/screens/pventaproductos.h"
#include "shell/screens/linklabel.h"
#include "shell/screens/look.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

// Every slot creates the about box through trv::win and checks it shown directly or from the menu.
class TestAbout : public QObject {
    Q_OBJECT
private slots:
    // The look is applied once, before every slot, since the colours and fonts checked below come
    // from it.
    void initTestCase() { trv::applyLook(*qApp); }

    // Opened from the sale screen's menu, the box must be modal, frameless, fixed at 240 by 275
    // and centred within one pixel on the screen's available area; BGRAButton1 hides it.
    void openedModallyFromTheMenu()
    {
        tk::Fixture fx(true);
        trv::wirePeriphery();
        trv::CurrentUser = {"ana", "Administrador", "1"};
        auto* sale = trv::win<Tpuntodeventaproductos>();
        sale->StartSaleScreen(1, "Trivanta v1.1 - Punto de venta");
        bool seen = false;
        tk::whenModal([&](QWidget* m) {
            seen = true;
            auto* w = qobject_cast<TFacerca*>(m);
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QStringLiteral("Acerca de"));
            QCOMPARE(w->size(), QSize(240, 275));
            QCOMPARE(w->minimumSize(), w->maximumSize());
            QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
            QVERIFY(w->isModal());
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            QVERIFY(qAbs(w->geometry().center().x() - screen.center().x()) <= 1);
            QVERIFY(qAbs(w->geometry().center().y() - screen.center().y()) <= 1);
            QTest::mouseClick(w->BGRAButton1, Qt::LeftButton);
            QVERIFY(!w->isVisible());
        });
        sale->menuAction("MenuAcerca")->trigger();
        QVERIFY(seen);
    }

    void contents()
    {
        // No demo data is needed for the box's own contents.
        tk::Fixture fx;
        auto* w = trv::win<TFacerca>();
        w->show();
        QCOMPARE(w->metaObject()->className(), "TFacerca");
        QVERIFY(!tk::child<QLabel>(w, "Image1")->pixmap().isNull());
        QCOMPARE(tk::child<QLabel>(w, "Label1")->text(), QStringLiteral("Versión 1.1"));
        // Where the shop's files are, whole in the tool tip.
        QCOMPARE(tk::child<QLabel>(w, "Label6")->toolTip(), QDir::toNativeSeparators(fx.dir.path()));
        // Zero-width spaces are stripped before comparing, so the label may carry them inside the
        // path.
        QCOMPARE(tk::child<QLabel>(w, "Label6")->text().remove(QChar(0x200B)),
                 QStringLiteral("Carpeta de trabajo:\n") + QDir::toNativeSeparators(fx.dir.path()));
        QCOMPARE(tk::child<QLabel>(w, "Label3")->text(),
                 QStringLiteral("Programa para punto de venta\ne inventario de comidas rápidas"));
        QCOMPARE(tk::child<QLabel>(w, "Label5")->text(), QStringLiteral("Visite el sitio web de Corvanel"));
        QCOMPARE(tk::child<QPushButton>(w, "BGRAButton2")->text(), QStringLiteral("Licencia"));
        QCOMPARE(tk::child<QPushButton>(w, "BGRAButton2")->toolTip(), QStringLiteral("Cerrar"));
        QCOMPARE(tk::child<QPushButton>(w, "BGRAButton1")->text(), QStringLiteral("Cerrar"));
        // The three text labels share one brown colour, which the link also returns to when the
        // pointer leaves.
        for (const char* n : {"Label1", "Label3", "Label5"})
            QCOMPARE(tk::child<QLabel>(w, n)->palette().color(QPalette::WindowText), QColor(140, 70, 0));
        // The version label is larger than the description, or its size is set in pixels.
        QVERIFY(tk::child<QLabel>(w, "Label1")->font().pointSizeF() > tk::child<QLabel>(w, "Label3")->font().pointSizeF()
                || tk::child<QLabel>(w, "Label1")->font().pixelSize() > 0);
        // Everything fits in the small window.
        for (QWidget* c : w->findChildren<QWidget*>()) {
            // Only visible direct children of the box are checked against its rect.
            if (c->isVisible() && c->parentWidget() == w)
                QVERIFY2(w->rect().contains(c->geometry()), qPrintable(c->objectName()));
        }
    }

    void licenceAndWebSite()
    {
        tk::Fixture fx;
        auto* w = trv::win<TFacerca>();
        w->show();
        // The licence button opens license.txt from the working folder as a file URL, and a click
        // on the link label opens the web site; both are recorded as documents, in that order, and
        // the box stays open.
        QTest::mouseClick(w->BGRAButton2, Qt::LeftButton);
        QTest::mouseClick(w->Label5, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(fx.dialogs.texts("document"),
                 (QStringList{QUrl::fromLocalFile(fx.path("license.txt")).toString(), QStringLiteral(TRV_WEBSITE)}));
        QCOMPARE(TFacerca::WebSite(), QStringLiteral(TRV_WEBSITE));
        QVERIFY(w->isVisible());
    }

    void linkHover()
    {
        tk::Fixture fx;
        auto* w = trv::win<TFacerca>();
        w->show();
        TLinkLabel* link = w->Label5;
        // A synthetic enter event at (2, 2) stands for the pointer reaching the label.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(link, &enter);
        QCOMPARE(link->text(), QStringLiteral(TRV_WEBSITE));
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QVERIFY(link->font().strikeOut());
        // Entering again keeps the address.
        QApplication::sendEvent(link, &enter);
        QCOMPARE(link->text(), QStringLiteral(TRV_WEBSITE));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        QCOMPARE(link->text(), QStringLiteral("Visite el sitio web de Corvanel"));
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(140, 70, 0));
        QVERIFY(!link->font().strikeOut());
        QCOMPARE(link->cursor().shape(), Qt::ArrowCursor);
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
