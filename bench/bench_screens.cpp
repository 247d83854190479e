// Times the screen actions of a cashier through the real windows (offscreen)
// on a catalogue of 5,000 clients / 2,000 products and on one 16 times as
// large, and prints for each action the time at 1x, at 16x and the ratio,
// then the memory (resident set) at the end of each session.
//
//   bench_screens [rounds]            both sizes, each in its own process
//   bench_screens --scale N [rounds]  one size; prints "action<TAB>ms" lines
//
// Each action is run `rounds` times (default 7) after one warm-up; the
// median is shown. A session signs in, then repeats the actions from the
// sale screen.
#include "benchkit.h"
#include "../tests/catalogue_gen.h"
#include "catalogue/screens/clientes.h"
#include "catalogue/screens/productosproductos.h"
#include "pos/screens/pventaproductos.h"
#include "pos/screens/seleccionarcliente.h"
#include "pos/screens/uagregarp.h"
#include "shell/screens/dialogs.h"
#include "shell/screens/pventas.h"
#include "shell/screens/registry.h"
#include "app/startup.h"
#include "shell/screens/workscreen.h"
#include "store/paths.h"
#include "store/settings.h"
#include "store/setup.h"
#include "store/ubase.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

using namespace trv;

namespace {
using bk::median;
using bk::memoryMb;
using bk::settle;
using bk::timed;

bool gridShows(QTableView* grid, const QString& text)
{
    QAbstractItemModel* m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->index(r, 0).data().toString() == text)
            return true;
    }
    return false;
}

QListWidgetItem* itemNamed(QListWidget* l, const QString& text)
{
    for (int i = 0; i < l->count(); ++i) {
        if (l->item(i)->text() == text)
            return l->item(i);
    }
    return nullptr;
}

int runSession(int scale, int rounds)
{
    QTemporaryDir dir;
    bk::prepareFolder(dir.path());
    Starter::prepare(*qApp);
    const tk::CatalogueSize size = tk::CatalogueSize::scaled(scale);
    tk::fillCatalogue(dir.path(), size);
    ScopedScriptedDialogs dialogs;

    Starter::createWindows();
    auto* login = WindowRegistry::find<Tpuntodeventacategoria>();
    QTest::keyClicks(login->E1, QStringLiteral("Ana Ruiz"));
    QTest::keyClicks(login->E2, QStringLiteral("ana"));
    QTest::keyClicks(login->E3, QStringLiteral("clave1"));
    login->BGRAButton2->click();
    login->BGRAButton1->click();
    auto* sale = WindowRegistry::find<Tpuntodeventaproductos>();
    if (!sale || !sale->isVisible()) {
        std::fprintf(stderr, "sign-in failed: %s\n", qPrintable(dialogs.last()));
        return 1;
    }
    settle();

    std::map<QString, std::vector<double>> times;
    const QStringList order = {QStringLiteral("clients screen, open and come back"),
                               QStringLiteral("client search, type a cedula until its row shows"),
                               QStringLiteral("client picker, open and close"),
                               QStringLiteral("product picker of a category, open"),
                               QStringLiteral("products screen, open and come back")};

    for (int round = -1; round < rounds; ++round) {
        auto note = [&](int k, double ms) {
            if (round >= 0)
                times[order.at(k)].push_back(ms);
        };
        // 1. The clients screen and back to the sale.
        auto* clients = WindowRegistry::find<TFormClientes>();
        note(0, timed([&] {
                 sale->tabButton(Screen::Clients)->click();
                 settle();
                 clients = WindowRegistry::find<TFormClientes>();
                 clients->tabButton(Screen::Sale)->click();
             }));

        // 2. A cedula typed into the clients screen's search, until its row
        // shows in the grid (a search may wait for a pause in typing).
        sale->tabButton(Screen::Clients)->click();
        settle();
        clients = WindowRegistry::find<TFormClientes>();
        const QString cedula = tk::generatedCedula((size.clients * (round + 2)) / (rounds + 3));
        note(1, timed([&] {
                 clients->E0->clear();
                 QTest::keyClicks(clients->E0, cedula);
                 QElapsedTimer wait;
                 wait.start();
                 while (!gridShows(clients->DBG, cedula) && wait.elapsed() < 5000) {
                     QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
                 }
                 if (!gridShows(clients->DBG, cedula))
                     std::fprintf(stderr, "cedula %s not shown\n", qPrintable(cedula));
             }));
        clients->tabButton(Screen::Sale)->click();
        settle();

        // 3. The client picker, opened from the sale screen and closed.
        note(2, timed([&] {
                 QTimer::singleShot(0, [] {
                     settle();
                     if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                         d->reject();
                 });
                 sale->BGRAButton1->click();
             }));

        // 4. The product picker of a category.
        const QString category = tk::generatedCategoryName((round + 1) % size.categories);
        sale->LV1->setCurrentItem(itemNamed(sale->LV1, category));
        note(3, timed([&] { QTest::keyClick(sale->LV1, Qt::Key_Return); }));
        if (auto* picker = WindowRegistry::find<TFApro>())
            picker->close();
        settle();

        // 5. The products screen and back.
        note(4, timed([&] {
                 sale->tabButton(Screen::Products)->click();
                 settle();
                 WindowRegistry::find<TFormSelecProductos>()->tabButton(Screen::Sale)->click();
             }));
    }

    for (const QString& k : order)
        std::printf("%s\t%.1f\n", qPrintable(k), median(times[k]));
    std::printf("memory at the end (MB)\t%.1f\n", memoryMb("VmRSS:"));
    std::printf("peak memory (MB)\t%.1f\n", memoryMb("VmHWM:"));
    std::fflush(stdout);
    WindowRegistry::reset();
    return 0;
}

QList<QPair<QString, double>> parse(const QByteArray& out)
{
    QList<QPair<QString, double>> rows;
    for (const QByteArray& line : out.split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() == 2)
            rows.append({QString::fromUtf8(parts.at(0)), parts.at(1).toDouble()});
    }
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    bk::offscreenUnlessSet();
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() > 2 && args.at(1) == QLatin1String("--scale")) {
        const int rounds = args.size() > 3 ? std::max(1, args.at(3).toInt()) : 7;
        return runSession(std::max(1, args.at(2).toInt()), rounds);
    }
    const QString rounds = args.size() > 1 ? args.at(1) : QStringLiteral("7");
    QList<QPair<QString, double>> results[2];
    const int scales[2] = {1, 16};
    for (int k = 0; k < 2; ++k) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QApplication::applicationFilePath(),
                {QStringLiteral("--scale"), QString::number(scales[k]), rounds});
        if (!p.waitForFinished(-1) || p.exitCode() != 0) {
            std::fprintf(stderr, "session at %dx failed\n", scales[k]);
            return 1;
        }
        results[k] = parse(p.readAllStandardOutput());
    }
    std::printf("| action | 1x | 16x | ratio |\n|---|---|---|---|\n");
    for (int i = 0; i < results[0].size() && i < results[1].size(); ++i) {
        const auto& a = results[0].at(i);
        const auto& b = results[1].at(i);
        if (a.first.contains(QLatin1String("(MB)")))
            std::printf("| %s | %.0f MB | %.0f MB | |\n", qPrintable(a.first), a.second, b.second);
        else
            std::printf("| %s | %.1f ms | %.1f ms | %.2fx |\n", qPrintable(a.first), a.second, b.second,
                        a.second > 0 ? b.second / a.second : 0.0);
    }
    return 0;
}
