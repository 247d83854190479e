// Saves a picture of every window of the program into a folder: the windows
// are opened as a user opens them (see windowtour.h) on a copy of a working
// folder, on the screen the program runs on.
//
//   trivanta_screenshots --workdir DIR --out DIR
#include "shell/screens/look.h"
#include "store/paths.h"
#include "windowtour.h"

#include <QCommandLineParser>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption workOpt(QStringLiteral("workdir"), QStringLiteral("Working folder (a copy: it is changed)."),
                               QStringLiteral("dir"));
    QCommandLineOption outOpt(QStringLiteral("out"), QStringLiteral("Folder of the pictures."), QStringLiteral("dir"));
    parser.addOptions({workOpt, outOpt});
    parser.process(app);
    if (!parser.isSet(workOpt) || !parser.isSet(outOpt)) {
        std::fprintf(stderr, "usage: %s --workdir DIR --out DIR\n", argv[0]);
        return 2;
    }
    const QString out = QDir(parser.value(outOpt)).absolutePath();
    QDir().mkpath(out);
    if (!QDir::setCurrent(parser.value(workOpt))) {
        std::fprintf(stderr, "no working folder %s\n", qPrintable(parser.value(workOpt)));
        return 1;
    }
    trv::setWorkDir(QDir::currentPath());
    trv::Starter::prepare(app);
    // Messages are answered by script (questions get No); the message boxes
    // themselves are shown by the tour.
    trv::ScopedScriptedDialogs scripted;

    const QRect area = QGuiApplication::primaryScreen()->geometry();
    int failures = 0;
    trvtour::Tour tour(area, [&](const QString& name, QWidget* w) {
        const QString file = out + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!w->grab().save(file)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(file));
            ++failures;
            return;
        }
        std::printf("%s %dx%d\n", qPrintable(file), w->width(), w->height());
        std::fflush(stdout);
    });
    tour.run();
    for (const QString& name : tour.missed)
        std::printf("not shown: %s\n", qPrintable(name));
    trv::WindowRegistry::reset();
    return failures ? 1 : 0;
}
