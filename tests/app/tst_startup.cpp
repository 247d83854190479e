/*
 * Starts the program in-process through Starter::prepare and Starter::createWindows, and also runs
 * the built program as a child process with its display variables removed, to check what a user
 * meets at start and on the command line. The in-process tests cover the login window, the
 * language catalogues, a missing database, the close steps and the window registry, each with its
 * own Fixture. The child-process tests compare exit code, standard error and standard output
 * exactly, and the first-start test reads the database the program left in a temporary data
 * folder. Translators are removed after every test, so each test starts from Qt's untranslated
 * texts.
 */
#include "testkit.h"
#include "app/startup.h"
#include "periphery/screens/uacercade.h"
#include "shell/screens/pventas.h"

#include <QLabel>

#include <QCloseEvent>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTranslator>

using namespace trv;

class StartupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test function. Every translator owned by the application is uninstalled and
    // deleted, so Spanish texts loaded by one test's prepare do not make a later test see "&Sí"
    // where it expects "&Yes".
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
        // prepare also sets the default locale, and that locale's decimal point is a comma.
        QCOMPARE(QLocale().decimalPoint(), QString(","));
    }

    void missingCataloguesAreSkippedSilently()
    {
        tk::Fixture fx(false, false);
        // With the catalogues folder gone, Qt's texts stay in English and no error dialog is
        // shown; the login window still opens.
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
        // A folder named Languages instead of languages is still found; only prepare runs here.
        QVERIFY(QDir(fx.dir.path()).rename("languages", "Languages"));
        Starter::prepare(*qApp);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString("&Sí"));
    }

    void missingDatabaseStillShowsTheLoginScreen()
    {
        tk::Fixture fx(false, false);
        // The login still opens without a database, the base stays unconnected, and starting does
        // not create the missing file again.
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
        // Close steps run in the order they were added. The DbError thrown by dos does not stop
        // tres, and its text reaches the user as the one error dialog, after which the login
        // window is hidden.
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
        // win<> hands back the same instance even after it was hidden, with its field's text kept.
        auto* a = win<Tpuntodeventacategoria>();
        a->E2->setText("conserva");
        a->hide();
        QCOMPARE(win<Tpuntodeventacategoria>(), a);
        QCOMPARE(win<Tpuntodeventacategoria>()->E2->text(), QString("conserva"));
    }

    // The command line, through the program itself with no display: errors
    // are one line on stderr with a non-zero exit, and --help lists every
    // option.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("rc");
        QTest::addColumn<QString>("err");
        // Rows expect exit code 2 for wrong usage, with each message ending in Vea --help. They
        // expect 1 when the arguments are valid but the work cannot be done.
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << "Opción desconocida: --bogus. Vea --help.\n";
        QTest::newRow("unknown short option") << QStringList{"-x"} << 2 << "Opción desconocida: -x. Vea --help.\n";
        QTest::newRow("value missing") << QStringList{"--workdir", ".", "--report"} << 2
                                       << "Falta el valor de --report. Vea --help.\n";
        QTest::newRow("stray argument") << QStringList{"ventas.pdf"} << 2
                                        << "Argumento no reconocido: ventas.pdf. Vea --help.\n";
        // No arguments means opening the windows, which fails with code 1 because commandLine
        // removes every display variable.
        QTest::newRow("windows without a display") << QStringList{} << 1
                                                   << "No hay pantalla donde abrir el programa (DISPLAY vacío). "
                                                      "Ábralo en el escritorio o con xvfb-run; --help lista lo que se "
                                                      "hace sin pantalla.\n";
        QTest::newRow("missing working folder") << QStringList{"--workdir", "no-existe", "--report", "products", "--out", "p.pdf"}
                                                << 1 << "No existe la carpeta de trabajo no-existe\n";
        QTest::newRow("database without connection") << QStringList{"--workdir", ".", "--database", "", "--backup", "r.sqlite"}
                                                     << 2 << "Falta la conexión de --database. Vea --help.\n";
        QTest::newRow("force without a restore") << QStringList{"--workdir", ".", "--backup", "r.sqlite", "--forzar"} << 2
                                                 << "La opción --forzar solo sirve con --restore. Vea --help.\n";
        // This connection string names a PostgreSQL server, so --backup refuses with code 1 and
        // prints pg_dump and pg_restore commands instead.
        QTest::newRow("backup of a server's database")
            << QStringList{"--workdir", ".", "--database", "host=/no-existe dbname=tienda", "--backup", "r.sqlite"} << 1
            << "La base de datos está en un servidor PostgreSQL: respáldela con\n"
               "    pg_dump -Fc -f ARCHIVO \"CONEXION\"\n"
               "y restáurela en una base de datos vacía con\n"
               "    pg_restore -d \"CONEXION\" ARCHIVO\n";
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, rc);
        QFETCH(QString, err);
        // The child runs in an empty temporary folder, and that folder must still be empty at the
        // end: a failed run writes nothing there.
        QTemporaryDir dir;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(v));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        // The program is looked for one folder above the test binary, and each run may take up to
        // a minute.
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../trivanta"), args);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), rc);
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()), err);
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void helpListsEveryOption()
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../trivanta"), {QStringLiteral("--help")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardError(), QByteArray());
        const QString help = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY(help.startsWith(QStringLiteral("Uso: trivanta [opciones]\n")));
        for (const char* opt : {"-h, --help", "-v, --version", "--setup <carpeta>", "--demo", "--workdir <carpeta>", "--report <nombre>",
                                "--from <fecha>", "--to <fecha>", "--out <archivo>", "--number <N>",
                                "--backup <archivo>", "--restore <archivo>", "--reprint <N>", "--database <conexion>",
                                "--copy-to <conexion>", "--forzar"})
            QVERIFY2(help.contains(QLatin1String(opt)), opt);
    }

    // One version: what --version prints is what the login screen, its title
    // and the about box show.
    void oneVersionEverywhere()
    {
        QProcess p;
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../trivanta"), {QStringLiteral("--version")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        // The output must be one line: the program's name, then two or three dot-separated
        // numbers. For "Trivanta 1.1\n" the capture is 1.1. That value must be the login label's
        // text, follow "Trivanta v" in the title and follow "Versión " in the about box.
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^Trivanta (\\d+\\.\\d+(\\.\\d+)?)\n$")).match(out);
        QVERIFY2(m.hasMatch(), qPrintable(out));
        const QString version = m.captured(1);
        tk::Fixture fx;
        auto* login = win<Tpuntodeventacategoria>();
        QCOMPARE(login->BGRALabelFX5->text(), version);
        QCOMPARE(login->windowTitle(), QStringLiteral("Trivanta v") + version);
        QCOMPARE(tk::child<QLabel>(win<TFacerca>(), "Label1")->text(), QStringLiteral("Versión ") + version);
    }

    // Started from the desktop's menu, without --workdir: the user's data
    // folder is prepared as a new, empty shop.
    void firstStartPreparesTheUsersFolder()
    {
        QTemporaryDir home;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With no --workdir the program uses XDG_DATA_HOME/Trivanta as its shop. The offscreen
        // platform lets it open windows without a display, so it keeps running; the test polls for
        // the database file for up to a minute and then kills it.
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(home.path());
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../trivanta"), QStringList{});
        const QString shop = home.path() + QStringLiteral("/Trivanta");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(shop + QStringLiteral("/BD/comidas.sqlite")), 60000);
        p.kill();
        p.waitForFinished();
        QVERIFY(QFile::exists(shop + QStringLiteral("/Consultas.txt")));
        // The program may be stopped in the middle of its first write; a
        // connection that may write rolls that back before reading.
        SQLite::Database db((shop + QStringLiteral("/BD/comidas.sqlite")).toStdString(), SQLite::OPEN_READWRITE);
        // The prepared shop starts with no users and no products.
        QCOMPARE(db.execAndGet("SELECT count(*) FROM usuario").getInt(), 0);
        QCOMPARE(db.execAndGet("SELECT count(*) FROM producto").getInt(), 0);
    }
};

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
