#pragma once
// A tour of every window of the program, opened the way a user opens them:
// the login (and its password reset), signing in as the administrator, the
// sale screen with its product picker, client picker, custom product (and its
// ingredient picker) and remaining stock, every item of the main menu but
// those that end the session or the program or hand a document to the
// desktop, the weekly inventory report, the four list screens by their tab buttons with the recipe
// windows and the write-off detail, and the three kinds of message box.
// Each window is placed in the screen area (work screens fill it), laid out,
// handed to `visit` while it shows, and closed again. Used by the screenshot
// tool and by the layout test.
#include "catalogue/screens/seleccionaringrediente.h"
#include "catalogue/screens/umodificarp.h"
#include "inventory/screens/udetallesbajas.h"
#include "pos/screens/unotificar.h"
#include "pos/screens/pventaproductos.h"
#include "reports/screens/ureporsem.h"
#include "shell/screens/dialogs.h"
#include "shell/screens/pventas.h"
#include "shell/screens/registry.h"
#include "app/startup.h"
#include "shell/screens/wiring.h"
#include "shell/screens/workscreen.h"
#include "store/paths.h"
#include "messagetexts.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDate>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTimer>
#include <functional>

namespace trvtour {

using Visit = std::function<void(const QString& name, QWidget* window)>;

class Tour {
public:
    Tour(const QRect& area, Visit visit) : m_area(area), m_visit(std::move(visit)) {}

    // Names of windows that were asked for and did not appear.
    QStringList missed;
    // Names of the windows visited, in order.
    QStringList visited;

    void run()
    {
        using namespace trv;
        Starter::createWindows();
        auto* login = WindowRegistry::find<Tpuntodeventacategoria>();
        settle();
        show(QStringLiteral("login"), login);
        open(QStringLiteral("recordar_clave"), [login] { login->Label5Click(); });

        // The demo folder has no user yet: the first administrator registers
        // on the login screen, then signs in.
        login->E1->setText(QStringLiteral("Ana Ruiz"));
        login->E2->setText(QStringLiteral("ana"));
        login->E3->setText(QStringLiteral("clave1"));
        login->BGRAButton2->click();
        open(QStringLiteral("cumpleanos_al_entrar"), [login] { login->BGRAButton1->click(); }, true, 300);
        auto* sale = WindowRegistry::find<Tpuntodeventaproductos>();
        if (!sale || !sale->isVisible()) {
            missed << QStringLiteral("venta");
            return;
        }
        sale->AddProductLine(QStringLiteral("Hamburguesa sencilla"), 2);
        sale->AddProductLine(QStringLiteral("Gaseosa"), 1);
        show(QStringLiteral("venta"), sale);
        // The change in large figures, as the amount paid is typed.
        sale->E3->setText(QStringLiteral("50000"));
        show(QStringLiteral("venta_cambio"), sale);
        sale->E3->clear();

        // The sale screen's own windows.
        if (sale->LV1->count() > 0) {
            QListWidgetItem* item = sale->LV1->item(0);
            sale->LV1->setCurrentItem(item);
            open(QStringLiteral("venta_agregar_producto"), [sale, item] { emit sale->LV1->itemDoubleClicked(item); });
        }
        open(QStringLiteral("venta_seleccionar_cliente"), [sale] { sale->BGRAButton1->click(); });
        QWidget* custom = nullptr;
        open(QStringLiteral("venta_personalizar"), [sale] { sale->BGRAButton2->click(); }, false, 2000,
             [&custom](QWidget* w) { custom = w; });
        if (custom) {
            if (auto* add = custom->findChild<QPushButton*>(QStringLiteral("BGRAButton14")))
                open(QStringLiteral("venta_personalizar_ingrediente"), [add] { add->click(); });
            custom->close();
        }
        open(QStringLiteral("venta_existencias_restantes"), [] {
            auto* n = win<TNotificar>();
            n->NoteRemaining(QStringLiteral("Pan hamburguesa"), 58);
            n->NoteRemaining(QStringLiteral("Carne de res"), 38);
            n->NoteRemaining(QStringLiteral("Gaseosa 350 ml"), 47);
            n->NoteRemaining(QStringLiteral("Queso"), 8);     // a warning
            n->NoteRemaining(QStringLiteral("Lechuga"), 2);   // an alert
            n->ShowRemaining();
        });

        // Every item of the main menu.
        const QStringList skip = {QStringLiteral("MenuCerrarSesion"), QStringLiteral("MenuSalir"),
                                  QStringLiteral("MenuManual"), QStringLiteral("MenuReportarError"),
                                  QStringLiteral("MenuTutorial")};
        for (QAction* a : menuItems(sale->mainMenu())) {
            if (skip.contains(a->objectName()))
                continue;
            open(a->objectName(), [a] { a->trigger(); });
        }

        // The weekly inventory report of the last seven days.
        open(QStringLiteral("reporte_semanal"), [] {
            const QDate today = QDate::currentDate();
            win<TFReporteSemanal>()->ShowWeeklyInventoryReport(today.addDays(-6).toString(Qt::ISODate),
                                                               today.toString(Qt::ISODate),
                                                               QImage(resolvePath(QStringLiteral("Reporte.png"))));
        });

        // The message boxes, as the program shows them.
        QtDialogs real;
        open(QStringLiteral("mensaje_informacion"), [&real] { real.Info(QStringLiteral("USUARIO REGISTRADO")); });
        open(QStringLiteral("mensaje_pregunta"), [&real] { real.Ask(QStringLiteral("¿Desea cerrar Trivanta?")); });
        open(QStringLiteral("mensaje_error"), [&real] { real.Error(QStringLiteral("NO SE PUEDE ELIMINAR USTED MISMO")); });
        // And with the longest texts the program has.
        const QStringList texts = trvmsg::messageTexts(QStringLiteral(TRV_SOURCE_DIR));
        QStringList questions;
        for (const QString& t : texts) {
            if (t.contains(QLatin1Char('?')) || t.contains(QLatin1String("seguro"), Qt::CaseInsensitive))
                questions << t;
        }
        const QString longest = trvmsg::longest(texts);
        open(QStringLiteral("mensaje_informacion_largo"), [&] { real.Info(longest); });
        open(QStringLiteral("mensaje_pregunta_larga"), [&] { real.Ask(trvmsg::longest(questions)); });
        open(QStringLiteral("mensaje_error_largo"), [&] { real.Error(longest); });

        // The list screens by their tab buttons, and their own windows.
        TWorkScreen* from = sale;
        const std::pair<Screen, const char*> screens[] = {{Screen::Ingredients, "inventario"},
                                                          {Screen::Products, "productos"},
                                                          {Screen::Clients, "clientes"},
                                                          {Screen::Categories, "categorias"}};
        for (const auto& [which, name] : screens) {
            from->tabButton(which)->click();
            TWorkScreen* to = TWorkScreen::existing(which);
            if (!to || !to->isVisible()) {
                missed << QString::fromLatin1(name);
                continue;
            }
            // A selected row (on the ingredients screen, one in a stock colour).
            const int row = which == Screen::Ingredients ? 3 : 1;
            if (auto* grid = to->findChild<QTableView*>(QStringLiteral("DBG")); grid && grid->model()
                && grid->model()->rowCount() > row)
                grid->selectRow(row);
            show(QString::fromLatin1(name), to);
            if (which == Screen::Ingredients)
                open(QStringLiteral("inventario_detalle_bajas"), [] { win<TFdetallebajas>()->ShowWriteOffs(1); });
            if (which == Screen::Products) {
                open(QStringLiteral("productos_modificar_receta"), [] {
                    win<TFModificarP>()->OpenRecipeEditor(2, QStringLiteral("Trivanta v1.1 - Modificar Producto"), 1);
                });
                open(QStringLiteral("productos_seleccionar_ingredientes"), [] {
                    win<TFormseleccionaringredientes>()->OpenRecipeSelection(
                        1, QStringLiteral("Trivanta V1.1 - Seleccionar ingredientes"), QString(), 1);
                });
            }
            from = to;
        }
        from->tabButton(Screen::Sale)->click();
        settle();
    }

private:
    static QList<QAction*> menuItems(QMenuBar* bar)
    {
        QList<QAction*> out;
        std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
            for (QAction* a : actions) {
                if (a->isSeparator())
                    continue;
                if (a->menu())
                    walk(a->menu()->actions());
                else if (a->isVisible() && a->isEnabled())
                    out << a;
            }
        };
        walk(bar->actions());
        return out;
    }

    static void settle()
    {
        for (int i = 0; i < 6; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    static QSet<QWidget*> shownWindows()
    {
        QSet<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip))
                out.insert(w);
        }
        return out;
    }

    static QWidget* newWindow(const QSet<QWidget*>& before)
    {
        if (QWidget* m = QApplication::activeModalWidget(); m && !before.contains(m) && !m->inherits("TWorkScreen"))
            return m;
        for (QWidget* w : shownWindows()) {
            if (!before.contains(w) && !w->inherits("TBalloonHint") && !w->inherits("TWorkScreen"))
                return w;
        }
        return nullptr;
    }

    // Work screens fill the area; other windows keep their own size and are
    // centred in it.
    void place(QWidget* w)
    {
        if (w->inherits("TWorkScreen")) {
            // Work screens are kept maximised: they fill the screen.
            w->setGeometry(m_area);
        } else {
            QRect g(QPoint(0, 0), w->size());
            g.moveCenter(m_area.center());
            w->move(g.topLeft());
        }
        settle();
    }

    void show(const QString& name, QWidget* w)
    {
        settle();  // the screen's own showing (maximised) comes first
        place(w);
        visited << name;
        m_visit(name, w);
    }

    // Runs `how` and visits the window it opens (modal or not), then closes
    // it unless told not to. Gives up `grace` ms after `how` has returned.
    void open(const QString& name, const std::function<void()>& how, bool close = true, int grace = 2000,
              const std::function<void(QWidget*)>& keep = {})
    {
        const QSet<QWidget*> before = shownWindows();
        bool done = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (done)
                return;
            QWidget* w = newWindow(before);
            if (!w)
                return;
            done = true;
            poll.stop();
            show(name, w);
            if (keep)
                keep(w);
            if (close) {
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->reject();
                else
                    w->close();
                settle();
            }
        });
        poll.start();
        how();
        QElapsedTimer t;
        t.start();
        while (!done && t.elapsed() < grace)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        poll.stop();
        if (!done && grace >= 2000)
            missed << name;
    }

    QRect m_area;
    Visit m_visit;
};

} // namespace trvtour
