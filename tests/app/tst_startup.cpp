#include "testkit.h"
#include "app/startup.h"
#include "shell/pventas.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QTranslator>

using namespace trv;

class StartupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }

    void loginScreenIsTheMainWindowAndBaseOpens()
    {
        tk::Fixture fx(true, false);
        Starter::prepare(*qApp);
        Starter::createWindows();
        auto* login = WindowRegistry::find<Tpuntodeventacategoria>();
        QVERIFY(login);
        QVERIFY(login->isVisible());
        QCOMPARE(login->windowTitle(), QString("Trivanta v1.1"));
        QCOMPARE(login->size(), QSize(800, 600));
        QCOMPARE(QString(login->metaObject()->className()), QString("Tpuntodeventacategoria"));
        QCOMPARE(QApplication::applicationName(), QString("Trivanta"));
        QVERIFY(base().Connected());
        // Spanish texts for Qt's own buttons come from the shipped catalogues.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString("&Sí"));
        QCOMPARE(QLocale().decimalPoint(), QString(","));
    }

    void missingCataloguesAreSkippedSilently()
    {
        tk::Fixture fx(false, false);
        QVERIFY(QDir(fx.path("languages")).removeRecursively());
        Starter::prepare(*qApp);
        Starter::createWindows();
        QVERIFY(WindowRegistry::find<Tpuntodeventacategoria>()->isVisible());
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString("&Yes"));
        QVERIFY(fx.dialogs.texts("error").isEmpty());
    }

    void catalogueFolderInOtherCapitals()
    {
        tk::Fixture fx(false, false);
        QVERIFY(QDir(fx.dir.path()).rename("languages", "Languages"));
        Starter::prepare(*qApp);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString("&Sí"));
    }

    void missingDatabaseStillShowsTheLoginScreen()
    {
        tk::Fixture fx(false, false);
        QVERIFY(QFile::remove(fx.path("BD/comidas.sqlite")));
        Starter::prepare(*qApp);
        Starter::createWindows();
        QVERIFY(WindowRegistry::find<Tpuntodeventacategoria>()->isVisible());
        QVERIFY(!base().Connected());
        QVERIFY(!QFile::exists(fx.path("BD/comidas.sqlite")));
    }

    void closingTheLoginRunsTheCloseStepsInOrder()
    {
        tk::Fixture fx(false, false);
        Starter::createWindows();
        QStringList ran;
        addCloseStep("uno", [&] { ran << "uno"; });
        addCloseStep("dos", [&] { ran << "dos"; throw DbError("falla"); });
        addCloseStep("tres", [&] { ran << "tres"; });
        WindowRegistry::find<Tpuntodeventacategoria>()->close();
        QCOMPARE(ran, QStringList({"uno", "dos", "tres"}));
        QCOMPARE(fx.dialogs.texts("error"), QStringList{"falla"});
        QVERIFY(!WindowRegistry::find<Tpuntodeventacategoria>()->isVisible());
    }

    void registryKeepsOneInstancePerClass()
    {
        tk::Fixture fx;
        auto* a = win<Tpuntodeventacategoria>();
        a->E2->setText("conserva");
        a->hide();
        QCOMPARE(win<Tpuntodeventacategoria>(), a);
        QCOMPARE(win<Tpuntodeventacategoria>()->E2->text(), QString("conserva"));
    }
};

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
