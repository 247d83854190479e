/*
 * Starts the program: it reads the command line once, then either runs a single command that needs
 * no window and exits, or prepares the application and opens its windows. runProgram decides which
 * path to take. The PostgreSQL override is set before folder setup, and the working folder is made
 * current before reports, copies, reprints and backups run. The folder lock is taken before a
 * restore or the window start. Starter::prepare sets names, translations, regional settings and
 * the look, and Starter::createWindows then opens the data module, shows the login screen and
 * brings an older database up to date.
 */
#include "app/startup.h"
#include "shell/screens/look.h"
#include "shell/potranslator.h"
#include "shell/screens/pventas.h"
#include "shell/screens/controls.h"
#include "shell/screens/dialogs.h"
#include "shell/screens/guard.h"
#include "shell/screens/registry.h"
#include "shell/screens/workscreen.h"
#include "cash/audit.h"
#include "pos/receiptticket.h"
#include "reports/reportcli.h"
#include "store/backup.h"
#include "store/filegroup.h"
#include "store/copyto.h"
#include "store/location.h"
#include "store/pg_engine.h"
#include "store/paths.h"
#include "store/schema.h"
#include "store/setup.h"
#include "store/ubase.h"
#include "store/version.h"
#include "store/worklock.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cstdio>
#include <memory>

namespace trv {

// Resources are installed first, so the icon and look can read from them. The language folder is
// resolved through the working folder, so this runs only after runProgram has set it.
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

namespace {

// Quick migrations run with no window. Only when schemaStepsTakeLong reports long steps does a
// modal progress window appear, and it has no cancel button, so the steps cannot be interrupted
// halfway.
void migrateWithProgress(Tbase& db)
{
    if (!schemaStepsTakeLong(db)) {
        migrateSchema(db);
        return;
    }
    QProgressDialog window;
    window.setObjectName(QStringLiteral("ActualizandoBase"));
    window.setWindowTitle(QStringLiteral("Trivanta"));
    window.setCancelButton(nullptr);
    window.setWindowModality(Qt::ApplicationModal);
    // A minimum duration of 0 shows the window at once. Turning off auto-close and auto-reset
    // keeps it from hiding or resetting when the value reaches the total, so the final "updated"
    // label can still be seen.
    window.setMinimumDuration(0);
    window.setAutoClose(false);
    window.setAutoReset(false);
    window.setMinimumWidth(420);
    // The callback receives steps done, total steps and the current step's name. The label counts
    // the step in progress, so done=2 and total=5 reads "(3 de 5)". An empty name means the
    // migration has finished.
    migrateSchema(db, [&window](int done, int total, const QString& what) {
        window.setRange(0, total);
        window.setLabelText(what.isEmpty() ? QStringLiteral("Base de datos actualizada")
                                           : QStringLiteral("Actualizando la base de datos, espere por favor...\n%1 (%2 de %3)")
                                                 .arg(what)
                                                 .arg(done + 1)
                                                 .arg(total));
        window.setValue(done);
        window.show();
        // The migration blocks the event loop, so events are processed here to let the window
        // repaint after each step.
        QApplication::processEvents();
    });
}

} // namespace

void Starter::createWindows()
{
    // The login screen comes first and uses no database; then the data
    // module opens the connection.
    if (!Tbase::instancePtr())
        new Tbase(qApp);
    // A save that a kill cut is finished (or its temporary files removed)
    // before any window reads the settings.
    if (base().Connected())
        guarded([] { finishCutSaves(base()); });
    // The signal wiring is done before the login window is shown.
    auto* login = win<Tpuntodeventacategoria>();
    wireApplication();
    login->show();
    // A database that cannot serve is named once, now, with what to do.
    guarded([] {
        // A database that cannot serve gets its error shown and skips the migration entirely.
        if (const QString problem = databaseStartMessage(base()); !problem.isEmpty()) {
            dialogs().Error(problem);
            return;
        }
        // A database of an earlier version gets the steps it lacks, once;
        // on a large history that takes a while, and a window says so.
        migrateWithProgress(base());
    });
}

namespace {
void say(const QString& s)
{
    // Flushing keeps each line in order with stderr output when both streams go to a pipe or a
    // file.
    std::fprintf(stdout, "%s\n", s.toLocal8Bit().constData());
    std::fflush(stdout);
}
// "--backup FILE" and "--restore FILE [--forzar]" on the working folder's
// database. A restore first prints what the backup holds beside what was
// recorded when it was made, and refuses a changed backup unless forced.
int runBackupCommand(const QString& command, const QString& file, bool force)
{
    // A PostgreSQL database is not copied here. The user gets the pg_dump and pg_restore commands
    // instead, and the exit code is 1.
    if (databaseLocation().kind == EngineKind::PostgreSQL) {
        std::fprintf(stderr, "%s\n",
                     QStringLiteral("La base de datos está en un servidor PostgreSQL: respáldela con\n"
                                    "    pg_dump -Fc -f ARCHIVO \"CONEXION\"\n"
                                    "y restáurela en una base de datos vacía con\n"
                                    "    pg_restore -d \"CONEXION\" ARCHIVO")
                         .toLocal8Bit()
                         .constData());
        return 1;
    }
    try {
        if (command == QLatin1String("backup")) {
            backupDatabase(resolvePath(kDatabaseFile), file);
            say(QStringLiteral("Respaldo hecho y revisado: %1").arg(QDir::toNativeSeparators(file)));
        } else {
            // The backup is reviewed before anything is replaced. A non-empty changed list means
            // its figures differ from those recorded when the backup was made.
            const BackupReview review = reviewBackup(file);
            say(backupReviewText(review));
            if (!review.changed.isEmpty() && !force) {
                std::fprintf(stderr, "%s\n",
                             kMsgRestoreChanged.arg(review.changed.join(QStringLiteral(", "))).toLocal8Bit().constData());
                return 1;
            }
            // The result is where the previous database was set aside, or empty when nothing was
            // set aside.
            const QString aside = restoreDatabase(file);
            {
                // The restored database records that it was put in place.
                Tbase db;
                // The restored file gets the schema steps it lacks before the audit row is written
                // into it.
                migrateSchema(db);
                // The audit row is committed only if appendAudit returns. Any exception goes to
                // the catch below and exits with 1.
                Transaction t(db);
                appendAudit(db, kAuditRestore, QStringLiteral("Respaldo %1").arg(QFileInfo(file).fileName()));
                t.Commit();
            }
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

// The program's options, read by one parser before anything needs a display.
struct CommandLine {
    // Options given a value name take a value (for example --out FILE). The rest, such as --demo
    // and --forzar, are plain flags.
    QCommandLineParser parser;
    QCommandLineOption help{QStringList{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Muestra esta ayuda.")};
    QCommandLineOption version{QStringList{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Muestra la versión del programa.")};
    QCommandLineOption setup{QStringLiteral("setup"), QStringLiteral("Prepara una carpeta de trabajo nueva."),
                             QStringLiteral("carpeta")};
    QCommandLineOption demo{QStringLiteral("demo"), QStringLiteral("Con --setup: agrega datos de ejemplo.")};
    QCommandLineOption workdir{QStringLiteral("workdir"),
                               QStringLiteral("Carpeta de trabajo (por defecto ~/.local/share/Trivanta, que se prepara "
                                              "al primer inicio)."),
                               QStringLiteral("carpeta")};
    QCommandLineOption report{QStringLiteral("report"),
                              QStringLiteral("Escribe un reporte sin abrir ventanas (con --out): sales, cash, credit, "
                                             "best-sellers, products, recipes, menu, clients, barcodes, order (con --number), "
                                             "weekly (la semana del día --from), z (el corte Z --number, en .pdf o .txt), "
                                             "audit (la auditoría de --from a --to)."),
                              QStringLiteral("nombre")};
    QCommandLineOption from{QStringLiteral("from"), QStringLiteral("Con --report: fecha inicial AAAA-MM-DD (por defecto la final)."),
                            QStringLiteral("fecha")};
    QCommandLineOption to{QStringLiteral("to"), QStringLiteral("Con --report: fecha final AAAA-MM-DD (por defecto hoy)."),
                          QStringLiteral("fecha")};
    QCommandLineOption out{QStringLiteral("out"),
                           QStringLiteral("Con --report: archivo de salida; el formato sigue la extensión (.pdf, .xlsx, .html, .csv)."),
                           QStringLiteral("archivo")};
    QCommandLineOption number{QStringLiteral("number"), QStringLiteral("Con --report order: el número de la orden; con --report z: el número del corte."),
                              QStringLiteral("N")};
    QCommandLineOption backup{QStringLiteral("backup"),
                              QStringLiteral("Copia la base de datos en el archivo nuevo indicado y la revisa."),
                              QStringLiteral("archivo")};
    QCommandLineOption database{QStringLiteral("database"),
                                QStringLiteral("Usa la base de datos PostgreSQL indicada (cadena de conexión de libpq o URI "
                                               "postgresql://...) en lugar de la que dice Config.ini; con --setup crea en ella "
                                               "las tablas. La clave va en ~/.pgpass, no en la conexión."),
                                QStringLiteral("conexion")};
    QCommandLineOption copyTo{QStringLiteral("copy-to"),
                              QStringLiteral("Copia la base de datos SQLite de la carpeta de trabajo en la base de datos "
                                             "PostgreSQL vacía indicada, todo o nada, y escribe las filas de cada tabla."),
                              QStringLiteral("conexion")};
    QCommandLineOption restore{QStringLiteral("restore"),
                               QStringLiteral("Pone en su lugar un respaldo revisado; guarda aparte la base actual."),
                               QStringLiteral("archivo")};
    QCommandLineOption force{QStringLiteral("forzar"),
                             QStringLiteral("Con --restore: restaura también un respaldo cuyas cifras no coinciden con "
                                            "las registradas al hacerlo.")};
    QCommandLineOption reprint{QStringLiteral("reprint"),
                               QStringLiteral("Imprime otra vez el tiquete de la orden N en la impresora directa de "
                                              "Preferencias (red, usb, serie o archivo)."),
                               QStringLiteral("N")};

    // Help and version are added as ordinary options, so their texts are in Spanish and runProgram
    // handles them itself.
    CommandLine()
    {
        parser.setApplicationDescription(QStringLiteral("Trivanta: punto de venta para comidas rápidas"));
        parser.addOptions(
            {help, version, setup, demo, workdir, database, copyTo, report, from, to, out, number, backup, restore, force, reprint});
    }

    // Reads the arguments; what is wrong with them, in the program's words,
    // or nothing.
    QString read(const QStringList& args)
    {
        // When parsing fails, an unknown option is reported first. Otherwise the option missing
        // its value is pulled from the quoted name in the parser's error text. If that text has no
        // quoted name, it is passed on as is.
        if (!parser.parse(args)) {
            if (!parser.unknownOptionNames().isEmpty()) {
                const QString name = parser.unknownOptionNames().first();
                // A one-letter name gets one dash and longer names get two, so "x" becomes "-x"
                // and "out" becomes "--out".
                return QStringLiteral("Opción desconocida: %1%2. Vea --help.")
                    .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name);
            }
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("'([^']+)'")).match(parser.errorText());
            return m.hasMatch() ? QStringLiteral("Falta el valor de %1. Vea --help.").arg(m.captured(1))
                                : parser.errorText();
        }
        // The parser skips the first argument as the program name, so any positional argument left
        // over is an unexpected word.
        if (!parser.positionalArguments().isEmpty())
            return QStringLiteral("Argumento no reconocido: %1. Vea --help.").arg(parser.positionalArguments().first());
        if (parser.isSet(force) && !parser.isSet(restore))
            return QStringLiteral("La opción --forzar solo sirve con --restore. Vea --help.");
        return {};
    }

    // Preparing a folder, writing a report, the backups and a reprint need no
    // display.
    bool headless() const
    {
        // --backup counts as headless here, but runProgram still treats it on its own when taking
        // the folder lock.
        return parser.isSet(setup) || parser.isSet(report) || parser.isSet(backup) || parser.isSet(restore)
               || parser.isSet(reprint) || parser.isSet(copyTo);
    }
};

// The user's data folder for the program: $XDG_DATA_HOME/Trivanta, by
// default ~/.local/share/Trivanta.
QString defaultWorkDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trivanta");
}

bool hasDisplay()
{
    // Any of the three variables counts as a display. A QT_QPA_PLATFORM that is set, such as
    // offscreen, counts too.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}
} // namespace

int runProgram(int argc, char** argv)
{
    QStringList args;
    // The arguments are decoded with the local 8-bit encoding, the same one used to print messages
    // back.
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    CommandLine cl;
    // Argument errors exit with 2. Other failures exit with 1, a held folder lock with 3, and
    // success with 0.
    if (const QString problem = cl.read(args); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", problem.toLocal8Bit().constData());
        return 2;
    }
    if (cl.parser.isSet(cl.help)) {
        // The parser's own words, in the program's language.
        QString text = cl.parser.helpText();
        text.replace(QStringLiteral("Usage: <executable_name>"),
                     QStringLiteral("Uso: ") + QFileInfo(args.value(0, QStringLiteral("trivanta"))).fileName());
        text.replace(QStringLiteral(" [options]\n"), QStringLiteral(" [opciones]\n"));
        text.replace(QStringLiteral("\nOptions:\n"), QStringLiteral("\nOpciones:\n"));
        std::fprintf(stdout, "%s", text.toLocal8Bit().constData());
        return 0;
    }
    if (cl.parser.isSet(cl.version)) {
        std::fprintf(stdout, "Trivanta %s\n", programVersion().toLocal8Bit().constData());
        return 0;
    }
    // Only critical and fatal Qt messages reach stderr. Warnings and debug output are dropped.
    if (cl.headless()) {
        // Such a command says nothing but its result or its one error line.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
            if (type == QtCriticalMsg || type == QtFatalMsg)
                std::fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
        });
        // Without a display, the offscreen platform lets the QApplication below be made anyway.
        if (!hasDisplay())
            qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (!hasDisplay()) {
        std::fprintf(stderr, "%s\n",
                     QStringLiteral("No hay pantalla donde abrir el programa (DISPLAY vacío). Ábralo en el escritorio "
                                    "o con xvfb-run; --help lista lo que se hace sin pantalla.")
                         .toLocal8Bit()
                         .constData());
        return 1;
    }

    // The application object is made only after the platform choice above, because that choice is
    // read from the environment when it is built.
    QApplication app(argc, argv);
    // Files named on the command line are relative to where it was typed.
    const QString launchDir = QDir::currentPath();
    const QCommandLineParser& parser = cl.parser;

    // The override is set before --setup runs, so setupWorkingFolder gets it through
    // databaseOverride().
    if (parser.isSet(cl.database)) {
        // A blank or whitespace-only connection is an argument error and exits with 2.
        if (parser.value(cl.database).trimmed().isEmpty()) {
            std::fprintf(stderr, "%s\n", "Falta la conexión de --database. Vea --help.");
            return 2;
        }
        setDatabaseOverride(parser.value(cl.database));
    }
    // --setup works on the folder it names, ignores --workdir and returns before any folder is
    // made current.
    if (parser.isSet(cl.setup)) {
        try {
            const SetupReport r = setupWorkingFolder(parser.value(cl.setup), parser.isSet(cl.demo), databaseOverride());
            say(QStringLiteral("Carpeta de trabajo lista: %1 (%2 archivos nuevos)")
                    .arg(QDir(parser.value(cl.setup)).absolutePath())
                    .arg(r.created.size()));
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    const QString outFile = parser.isSet(cl.out) ? QDir(launchDir).absoluteFilePath(parser.value(cl.out)) : QString();
    const QString dir = parser.isSet(cl.workdir) ? parser.value(cl.workdir) : defaultWorkDir();
    // Only a window start without --workdir prepares the default folder, and only when its
    // database file is missing. A headless command on a missing default folder stops at the
    // existence check below.
    if (!parser.isSet(cl.workdir) && !cl.headless()) {
        // Started from the desktop's menu: the user's own folder, prepared
        // (an empty shop) the first time.
        try {
            if (!QFileInfo::exists(QDir(dir).filePath(QStringLiteral("BD/comidas.sqlite"))))
                setupWorkingFolder(dir, false);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    if (!QDir(dir).exists()) {
        std::fprintf(stderr, "No existe la carpeta de trabajo %s\n", dir.toLocal8Bit().constData());
        return 1;
    }
    // The working folder is set from the current path so that it is absolute even when --workdir
    // was given as a relative path.
    QDir::setCurrent(dir);
    setWorkDir(QDir::currentPath());
    // Reports run without the folder lock and print the error text only when the code is non-zero.
    if (parser.isSet(cl.report)) {
        QString error;
        const int rc = runReportCommand({parser.value(cl.report), parser.value(cl.from), parser.value(cl.to), outFile,
                                         parser.value(cl.number)},
                                        error);
        if (rc != 0)
            std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return rc;
    }
    // The copy prints each table's row counts in both databases and the total copied. The
    // connection is repeated without its password.
    if (parser.isSet(cl.copyTo)) {
        try {
            const QList<CopiedTable> counts = copyShopToPostgres(resolvePath(kDatabaseFile), parser.value(cl.copyTo));
            qint64 rows = 0;
            for (const CopiedTable& t : counts) {
                say(QStringLiteral("%1: %2 filas en SQLite, %3 en PostgreSQL").arg(t.table).arg(t.source).arg(t.target));
                rows += t.target;
            }
            say(QStringLiteral("Copia terminada: %1 tablas, %2 filas. Para usarla escriba en [basedatos] de Config.ini "
                               "motor=postgresql y conexion=%3")
                    .arg(counts.size())
                    .arg(rows)
                    .arg(conninfoWithoutPassword(parser.value(cl.copyTo))));
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    if (parser.isSet(cl.reprint)) {
        QString message;
        const int rc = runReprintCommand(parser.value(cl.reprint), message);
        // A successful reprint writes its message to stdout and a failed one to stderr.
        std::fprintf(rc == 0 ? stdout : stderr, "%s\n", message.toLocal8Bit().constData());
        return rc;
    }
    // One program per working folder: a second copy (a double click too
    // many) says so and brings nothing up; a restore waits for none either.
    std::unique_ptr<WorkFolderLock> lock;
    // Every path that reaches this point except --backup takes the lock, both restore and the
    // window start.
    if (!parser.isSet(cl.backup)) {
        lock = std::make_unique<WorkFolderLock>(workDir());
        if (!lock->held()) {
            std::fprintf(stderr, "%s\n", lock->refusal().toLocal8Bit().constData());
            // A window start shows the refusal in a dialog as well, after prepare has set its
            // language and look.
            if (!cl.headless()) {
                Starter::prepare(app);
                dialogs().Error(lock->refusal());
            }
            return 3;
        }
    }
    // Backup and restore run after the lock check, with their file resolved against launchDir.
    if (parser.isSet(cl.backup) || parser.isSet(cl.restore))
        return runBackupCommand(parser.isSet(cl.backup) ? QStringLiteral("backup") : QStringLiteral("restore"),
                                QDir(launchDir).absoluteFilePath(parser.value(parser.isSet(cl.backup) ? cl.backup : cl.restore)),
                                parser.isSet(cl.force));
    Starter::prepare(app);
    Starter::createWindows();
    const int rc = app.exec();
    // The windows are dropped after the event loop ends, while the application object still
    // exists.
    WindowRegistry::reset();
    return rc;
}

} // namespace trv
