// Every window opens centred on the window that opened it and wholly on a
// 1024x768 screen (with room for its title bar), the report preview too;
// closing the preview of a sales report is the end of the report: the date
// dialog is gone with it.
#include "../../tools/windowtour.h"
#include "reports/screens/preview.h"
#include "reports/screens/ureporteventa.h"
#include "shell/screens/look.h"
#include "screenkit.h"
#include "testkit.h"

#include <QPointer>
#include <QScreen>

using namespace trv;

namespace {

struct Opened {
    QString what;
    QRect geometry;
    QRect opener;  // empty: none
};

// Notes each window as it is shown, after the look has placed it.
class Recorder : public QObject {
public:
    QList<Opened> opened;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Show || e->spontaneous() || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow() || (w->windowType() != Qt::Window && w->windowType() != Qt::Dialog)
            || w->inherits("TWorkScreen") || (w->windowState() & Qt::WindowMaximized))
            return false;
        QWidget* opener = w->parentWidget() ? w->parentWidget()->window() : QApplication::activeWindow();
        const QString what = w->metaObject()->className() + QStringLiteral(" ") + w->windowTitle();
        opened << Opened{what, w->geometry(), opener && opener != w ? opener->frameGeometry() : QRect()};
        return false;
    }
};

Recorder* recorder()
{
    static Recorder* r = nullptr;
    if (!r) {
        r = new Recorder;
        // Installed before the look's placing, so it sees where that put the
        // window (the last filter installed runs first).
        qApp->installEventFilter(r);
        applyLook(*qApp);
    }
    return r;
}

QStringList faults(const QList<Opened>& opened)
{
    QStringList out;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect room = screen.adjusted(4, 30, -4, -4);
    for (const Opened& o : opened) {
        const QRect g = o.geometry;
        if (!room.contains(g))
            out << QStringLiteral("%1 at %2,%3 %4x%5 is not wholly on the screen")
                       .arg(o.what).arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
        if (o.opener.isEmpty())
            continue;
        // Centred on its opener, unless the screen's edge stopped it.
        QRect centred = g;
        centred.moveCenter(o.opener.center());
        if (room.contains(centred) && (qAbs(g.center().x() - o.opener.center().x()) > 1
                                       || qAbs(g.center().y() - o.opener.center().y()) > 1))
            out << QStringLiteral("%1 at %2,%3 is not centred on its opener (%4,%5 %6x%7)")
                       .arg(o.what).arg(g.x()).arg(g.y()).arg(o.opener.x()).arg(o.opener.y())
                       .arg(o.opener.width()).arg(o.opener.height());
    }
    return out;
}

} // namespace

class PlacementTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        recorder();
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
    }

    void everyWindowOpensCentredAndWhole()
    {
        tk::Fixture fx(true, false);
        recorder()->opened.clear();
        trvtour::Tour tour(QGuiApplication::primaryScreen()->availableGeometry(), [](const QString&, QWidget*) {});
        tour.run();
        QList<Opened> opened = recorder()->opened;
        QVERIFY2(opened.size() > 15, qPrintable(QString::number(opened.size())));
        const QStringList found = faults(opened);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // A window larger than the screen is made smaller and shown whole; one
    // opened from a window near the screen's edge stays on the screen.
    void largeWindowsAreMadeToFit()
    {
        recorder()->opened.clear();
        QWidget opener;
        opener.setGeometry(900, 600, 200, 150);
        opener.show();
        QWidget big(&opener, Qt::Window);
        big.resize(1400, 1000);
        big.show();
        QWidget small(&opener, Qt::Window);
        small.resize(300, 200);
        small.show();
        const QStringList found = faults(recorder()->opened);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        QVERIFY(big.width() <= 1024 && big.height() <= 768 - 34);
    }

    // The sales report's preview opens whole over its date dialog; closing
    // it closes the dialog too.
    void previewOpensWholeAndClosesTheReport()
    {
        tk::Fixture fx(true);
        recorder()->opened.clear();
        QPointer<TReportPreview> preview;
        bool dialogShownWithPreview = false;
        tk::whenModal([&](QWidget* m) {
            auto* d = qobject_cast<TFRepVentas*>(m);
            QVERIFY(d);
            QTest::mouseClick(d->b2, Qt::LeftButton);
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* p = qobject_cast<TReportPreview*>(w); p && p->isVisible())
                    preview = p;
            }
            QVERIFY(preview);
            dialogShownWithPreview = d->isVisible();
            preview->BCerrar->click();
        });
        win<TFRepVentas>()->OpenSalesReportDialog(QStringLiteral("Ventas por fecha"), 1);
        QVERIFY(dialogShownWithPreview);
        QVERIFY(!win<TFRepVentas>()->isVisible());
        QCOMPARE(fx.dialogs.texts(), QStringList());
        QStringList found = faults(recorder()->opened);
        bool previewSeen = false;
        for (const Opened& o : recorder()->opened)
            previewSeen = previewSeen || o.what.startsWith(QLatin1String("TReportPreview"));
        QVERIFY(previewSeen);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

// The test runs on an offscreen screen of 1024x768.
int main(int argc, char** argv)
{
    return tk::runOnScreen<PlacementTest>(argc, argv, QSize(1024, 768));
}

#include "tst_placement.moc"
