#include "app/startup.h"
#include "shell/look.h"
#include "shell/potranslator.h"
#include "shell/pventas.h"
#include "shell/controls.h"
#include "shell/registry.h"
#include "shell/workscreen.h"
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
}

namespace {
void say(const QString& s)
{
    std::fprintf(stdout, "%s\n", s.toLocal8Bit().constData());
    std::fflush(stdout);
}
} // namespace

int runProgram(int argc, char** argv)
{
    // Preparing a folder draws icons and needs no display.
    bool setup = false;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--setup") == 0)
            setup = true;
    }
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
    parser.addOptions({setupOpt, demoOpt, workOpt});
    parser.process(app);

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
    if (parser.isSet(workOpt)) {
        const QString dir = parser.value(workOpt);
        if (!QDir(dir).exists()) {
            std::fprintf(stderr, "No existe la carpeta de trabajo %s\n", dir.toLocal8Bit().constData());
            return 1;
        }
        QDir::setCurrent(dir);
    }
    setWorkDir(QDir::currentPath());
    Starter::prepare(app);
    Starter::createWindows();
    const int rc = app.exec();
    WindowRegistry::reset();
    return rc;
}

} // namespace trv
