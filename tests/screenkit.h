#pragma once
// Runs a test on an offscreen screen of a chosen size (the offscreen
// platform's own screen is 800x600): the platform is told the screen's size
// through its configuration file.
#include <QApplication>
#include <QFile>
#include <QList>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>

namespace tk {

template <class Test>
int runOnScreen(int argc, char** argv, const QSize& size)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(QStringLiteral(R"({"screens":[{"name":"pantalla","x":0,"y":0,"width":%1,"height":%2,)"
                           R"("logicalDpi":96,"logicalBaseDpi":96}]})")
                .arg(size.width())
                .arg(size.height())
                .toUtf8());
    f.close();
    QList<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (qstrcmp(argv[i], "-platform") == 0 && i + 1 < argc) {
            ++i;
            continue;
        }
        args << argv[i];
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    int n = int(args.size());
    args << nullptr;
    QApplication app(n, args.data());
    Test t;
    return QTest::qExec(&t, n, args.data());
}

} // namespace tk
