#include "app/startup.h"
#include "shell/look.h"
#include "shell/potranslator.h"
#include "shell/pventas.h"
#include "shell/controls.h"
#include "shell/dialogs.h"
#include "shell/guard.h"
#include "shell/registry.h"
#include "shell/workscreen.h"
#include "reports/reportcli.h"
#include "store/backup.h"
#include "store/paths.h"
#include "store/setup.h"
#include "store/ubase.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <cstdio>

namespace trv {

void Starter::prepare(QApplication& app)
{
    initResources();
    QApplication::setApplicationName(QStringLiteral("Trivanta"));
    QApplication::setApplicationDisplayName(QStringLiteral("Trivanta"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/trivanta/trivanta.png")));
    installPoTranslations(app, resolvePath(QStringLiteral("languages")), QStringLiteral("es"));
    applyRegionalSettings();
    applyLook(app);
}

void Starter::createWindows()
{
    // The login screen comes first and uses no database; then the data
    // module opens the connection.
    auto* login = win<Tpuntodeventacategoria>();
    if (!Tbase::instancePtr())
        new Tbase(qApp);
    wireApplication();
    login->show();
    // A database that cannot serve is named once, now, with what to do.
    guarded([] {
        if (const QString problem = databaseStartMessage(base()); !problem.isEmpty())
            dialogs().Error(problem);
    });
}

namespace {
void say(const QString& s)
{
    std::fprintf(stdout, "%s\n", s.toLocal8Bit().constData());
    std::fflush(stdout);
}
// "--backup FILE" and "--restore FILE" on the working folder's database.
int runBackupCommand(const QString& command, const QString& file)
{
    try {
        if (command == QLatin1String("backup")) {
            backupDatabase(resolvePath(kDatabaseFile), file);
            say(QStringLiteral("Respaldo hecho y revisado: %1").arg(QDir::toNativeSeparators(file)));
        } else {
            const QString aside = restoreDatabase(file);
            say(QStringLiteral("Respaldo restaurado: %1").arg(QDir::toNativeSeparators(file)));
            if (!aside.isEmpty())
                say(QStringLiteral("La base de datos anterior quedó guardada en %1").arg(QDir::toNativeSeparators(aside)));
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
} // namespace

int runProgram(int argc, char** argv)
{
    // Preparing a folder draws icons and needs no display.
    // So do the help and writing a report, which says nothing but its one
    // error line.
    bool setup = false;
    bool report = false;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--setup") == 0 || qstrcmp(argv[i], "--help") == 0 || qstrcmp(argv[i], "-h") == 0
            || qstrcmp(argv[i], "--help-all") == 0 || qstrcmp(argv[i], "--backup") == 0
            || qstrcmp(argv[i], "--restore") == 0)
            setup = true;
        if (qstrcmp(argv[i], "--report") == 0)
            setup = report = true;
    }
    if (report)
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                std::fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
        });
    if (setup && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Trivanta: punto de venta para comidas rápidas"));
    parser.addHelpOption();
    QCommandLineOption setupOpt(QStringLiteral("setup"), QStringLiteral("Prepara una carpeta de trabajo nueva."),
                                QStringLiteral("carpeta"));
    QCommandLineOption demoOpt(QStringLiteral("demo"), QStringLiteral("Con --setup: agrega datos de ejemplo."));
    QCommandLineOption workOpt(QStringLiteral("workdir"), QStringLiteral("Carpeta de trabajo (por defecto la actual)."),
                               QStringLiteral("carpeta"));
    QCommandLineOption reportOpt(QStringLiteral("report"),
                                 QStringLiteral("Escribe un reporte sin abrir ventanas (con --out): sales, cash, credit, "
                                                "best-sellers, products, recipes, menu, clients, barcodes, order (con --number), "
                                                "weekly (la semana del día --from)."),
                                 QStringLiteral("nombre"));
    QCommandLineOption fromOpt(QStringLiteral("from"), QStringLiteral("Con --report: fecha inicial AAAA-MM-DD (por defecto la final)."),
                               QStringLiteral("fecha"));
    QCommandLineOption toOpt(QStringLiteral("to"), QStringLiteral("Con --report: fecha final AAAA-MM-DD (por defecto hoy)."),
                             QStringLiteral("fecha"));
    QCommandLineOption outOpt(QStringLiteral("out"),
                              QStringLiteral("Con --report: archivo de salida; el formato sigue la extensión (.pdf, .xlsx, .html, .csv)."),
                              QStringLiteral("archivo"));
    QCommandLineOption numberOpt(QStringLiteral("number"), QStringLiteral("Con --report order: el número de la orden."),
                                 QStringLiteral("N"));
    QCommandLineOption backupOpt(QStringLiteral("backup"),
                                 QStringLiteral("Copia la base de datos en el archivo nuevo indicado y la revisa."),
                                 QStringLiteral("archivo"));
    QCommandLineOption restoreOpt(QStringLiteral("restore"),
                                  QStringLiteral("Pone en su lugar un respaldo revisado; guarda aparte la base actual."),
                                  QStringLiteral("archivo"));
    parser.addOptions({setupOpt, demoOpt, workOpt, reportOpt, fromOpt, toOpt, outOpt, numberOpt, backupOpt, restoreOpt});
    parser.process(app);
    // Files named on the command line are relative to where it was typed.
    const QString launchDir = QDir::currentPath();

    if (parser.isSet(setupOpt)) {
        try {
            const SetupReport r = setupWorkingFolder(parser.value(setupOpt), parser.isSet(demoOpt));
            say(QStringLiteral("Carpeta de trabajo lista: %1 (%2 archivos nuevos)")
                    .arg(QDir(parser.value(setupOpt)).absolutePath())
                    .arg(r.created.size()));
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    const QString outFile = parser.isSet(outOpt) ? QDir(launchDir).absoluteFilePath(parser.value(outOpt)) : QString();
    if (parser.isSet(workOpt)) {
        const QString dir = parser.value(workOpt);
        if (!QDir(dir).exists()) {
            std::fprintf(stderr, "No existe la carpeta de trabajo %s\n", dir.toLocal8Bit().constData());
            return 1;
        }
        QDir::setCurrent(dir);
    }
    setWorkDir(QDir::currentPath());
    if (parser.isSet(reportOpt)) {
        QString error;
        const int rc = runReportCommand({parser.value(reportOpt), parser.value(fromOpt), parser.value(toOpt),
                                         outFile, parser.value(numberOpt)},
                                        error);
        if (rc != 0)
            std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return rc;
    }
    if (parser.isSet(backupOpt) || parser.isSet(restoreOpt))
        return runBackupCommand(parser.isSet(backupOpt) ? QStringLiteral("backup") : QStringLiteral("restore"),
                                QDir(launchDir).absoluteFilePath(parser.value(parser.isSet(backupOpt) ? backupOpt : restoreOpt)));
    Starter::prepare(app);
    Starter::createWindows();
    const int rc = app.exec();
    WindowRegistry::reset();
    return rc;
}

} // namespace trv
