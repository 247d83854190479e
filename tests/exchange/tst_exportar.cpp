// The export and import dialog in both modes: its texts, the choice, the
// file dialogs in their order, the messages, cancelled dialogs, a failing
// file, and what an import shows on the sale screen.
#include "testkit.h"

#include "exchange/screens/uexportar.h"
#include "pos/screens/pventaproductos.h"
#include "pos/sale.h"
#include "shell/screens/pventas.h"
#include "shell/signin.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

using namespace trv;

namespace {

TFexportar* openMode(int mode)
{
    auto* w = win<TFexportar>();
    w->PrepareMode(mode, mode == 2 ? QStringLiteral("Trivanta v1.1 - Importar") : QStringLiteral("Trivanta v1.1 - Exportar"));
    w->show();
    return w;
}

// Clicks 8 pixels in from the left edge at half height instead of at the centre. QVERIFY returns
// only from this helper, so a failure is recorded but the calling test goes on.
void pick(TFexportar* w, const char* name)
{
    auto* rb = tk::child<QRadioButton>(w, QString::fromLatin1(name));
    QVERIFY(rb);
    QTest::mouseClick(rb, Qt::LeftButton, {}, QPoint(8, rb->height() / 2));
    QVERIFY(rb->isChecked());
}

void click(QPushButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

// WriteOnly truncates any earlier file. The file closes when f leaves scope, so the bytes are on
// disk before a dialog answer points to it. A failed open returns from this helper only.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Every exported column of every table, each value as SQLite quotes it; a
// user without the number the database gives it.
QStringList everyRow(tk::Fixture& fx)
{
    QStringList out;
    for (const ExchangeLayout& s : exchangeTables()) {
        QStringList cols;
        // For Usuarios the loop starts at column 1, so a reimport that numbers users afresh still
        // compares equal.
        for (int i = s.id == ExchangeTable::Usuarios ? 1 : 0; i < s.columns.size(); ++i)
            cols << QStringLiteral("quote(%1)").arg(s.columns.at(i));
        // ORDER BY rowid keeps insertion order, so the two lists compare line by line.
        for (const QStringList& r : fx.rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(cols.join(','), s.table)))
            out << s.table + QLatin1Char(':') + r.join(QLatin1Char('|'));
    }
    return out;
}

// Semicolon-separated lines with day/month/year dates, decimal commas and CRLF endings.
// importSales checks that 14/12/2026 is stored as 2026-12-14 and 4310,34 as 4310.34.
const QByteArray kSales = "1;1;0;14/12/2026;10:30:05;0;5000;4310,34;689,66;Efectivo;6000;1000\r\n"
                          "2;1;101;14/12/2026;11:00:00;0;3000;2586,21;413,79;Credito;0;0\r\n";
// Dash-separated product, sale and quantity. The second line quotes "-7" so its dash is not read
// as a separator, giving the row -7, 2, 1.
const QByteArray kSold = "1-1-2\r\n\"-7\"-2-1\r\n";

} // namespace

class ExportarTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initResources(); }
    // Runs after every test function, so the hook that importCategories sets does not reach later
    // tests.
    void cleanup() { exchangeEffects() = {}; }

    void texts_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("todo");
        QTest::newRow("export") << 1 << "Exportar" << "Exportar tablas" << "Seleccione que tabla desea exportar" << true;
        QTest::newRow("import") << 2 << "Importar" << "Importar tablas" << "Seleccione que tabla desea importar" << false;
    }

    void texts()
    {
        QFETCH(int, mode);
        tk::Fixture fx;
        auto* w = win<TFexportar>();
        // Before PrepareMode the title is still "EXPORTAR", whatever mode follows.
        QCOMPARE(w->windowTitle(), QStringLiteral("EXPORTAR"));
        QVERIFY(w->metaObject()->className() == QByteArray("TFexportar"));
        QCOMPARE(tk::child<QLabel>(w, "Label1")->text(), QStringLiteral("Exportar / Importar"));
        const QList<QPair<const char*, QString>> choices = {
            {"RB1", "Tabla cliente"}, {"RB2", "Tabla inventario"}, {"RB3", "Tabla productos"},
            {"RB4", "Tabla categoría"}, {"RB5", "Tabla usuarios"}, {"RB6", "Tabla ventas"},
            {"RB7", "Todo"}, {"RB8", "Tabla gastos"}, {"RB9", "Tabla bajas"}};
        // A choice made before is gone when the window opens again.
        openMode(1);
        // A choice is made in export mode before the window is opened again in the mode under
        // test. The loop below then checks that no button stays checked.
        pick(w, "RB6");
        w = openMode(mode);
        QCOMPARE(w->windowTitle(), mode == 2 ? QStringLiteral("Trivanta v1.1 - Importar") : QStringLiteral("Trivanta v1.1 - Exportar"));
        for (const auto& c : choices) {
            // The buttons are looked up inside GB1, so each one must be a child of the group box.
            auto* rb = tk::child<QRadioButton>(w->GB1, QString::fromLatin1(c.first));
            QVERIFY(rb);
            QCOMPARE(rb->text(), c.second);
            QVERIFY(!rb->isChecked());
        }
        QTEST(w->B1->text(), "caption");
        QTEST(w->B1->toolTip(), "hint");
        QTEST(w->GB1->title(), "group");
        QTEST(w->RB7->isEnabled(), "todo");
        // B1 carries the mode in its "tag" property, 1 for export and 2 for import.
        QCOMPARE(w->B1->property("tag").toInt(), mode);
        QCOMPARE(w->B2->text(), QStringLiteral("Cerrar"));
        QCOMPARE(w->LB1->text(), QStringLiteral("Progreso"));
        // The progress label and bar stay hidden while no work runs.
        QVERIFY(!w->LB1->isVisible());
        QVERIFY(!w->ProgressBar->isVisible());
        // Only one choice at a time.
        pick(w, "RB1");
        pick(w, "RB2");
        // Checking RB2 unchecks RB1, so the group keeps at most one choice.
        QVERIFY(!w->RB1->isChecked());
        // Nothing chosen.
        w = openMode(mode);
        // With no choice made, B1 shows one message and opens no file dialog.
        click(w->B1);
        QCOMPARE(fx.dialogs.texts(), QStringList{"Seleccione una opción"});
        click(w->B2);
        QVERIFY(!w->isVisible());
    }

    // The menu items open the window in their mode with their hint as title.
    void fromTheMenu()
    {
        tk::Fixture fx;
        wireApplication();
        auto* screen = TWorkScreen::screen(Screen::Clients);
        QString seen;
        // Records the title and the button caption of the modal window. If no modal appears, seen
        // stays empty and the compare below fails.
        tk::whenModal([&](QWidget* m) {
            auto* w = qobject_cast<TFexportar*>(m);
            QVERIFY(w);
            seen = w->windowTitle() + QLatin1Char('|') + w->B1->text();
        });
        screen->menuAction(QStringLiteral("MenuImportar"))->trigger();
        QCOMPARE(seen, QStringLiteral("Trivanta v1.1 - Importar|Importar"));
    }

    // Products and sales ask for two files, in order, with their titles; the
    // file chosen without extension gets ".CSV".
    void exportTwoFiles()
    {
        tk::Fixture fx;
        fx.exec(QStringLiteral("INSERT INTO ventas VALUES (1, 1, '0', '2026-12-14', '10:30:05', 0, 5000, 4310.34, 689.66, 'Efectivo', 6000, 1000);"
                               "INSERT INTO producto_has_ventas VALUES ('-7', 1, 2);"));
        auto* w = openMode(1);
        pick(w, "RB6");
        // Answers are used in the order the dialogs open: the first for sales, the second for sold
        // products. "v" has no extension and so must come out as v.CSV, while pv.txt keeps its
        // own.
        fx.dialogs.answer(fx.path("v"));
        fx.dialogs.answer(fx.path("pv.txt"));
        click(w->B1);
        QCOMPARE(fx.dialogs.texts(), (QStringList{"GUARDAR TABLA VENTAS", "GUARDAR TABLA PRODUCTOS VENDIDOS",
                                                  "Datos Guardados Exitosamente.."}));
        // The export turns the stored date 2026-12-14 back into 14/12/2026 and 4310.34 into
        // 4310,34.
        QCOMPARE(fx.fileBytes("v.CSV"), QByteArray("1;1;0;14/12/2026;10:30:05;0;5000;4310,34;689,66;Efectivo;6000;1000\r\n"));
        // The product id "-7" is quoted because it holds the dash that separates the fields. The
        // row ('-7', 1, 2) becomes "-7"-1-2.
        QCOMPARE(fx.fileBytes("pv.txt"), QByteArray("\"-7\"-1-2\r\n"));
        QVERIFY(!w->ProgressBar->isVisible());

        fx.dialogs.clear();
        pick(w, "RB3");
        fx.dialogs.answer(fx.path("p.CSV"));
        fx.dialogs.answer(fx.path("pi.CSV"));
        click(w->B1);
        QCOMPARE(fx.dialogs.texts(), (QStringList{"GUARDAR TABLA PRODUCTOS", "GUARDAR TABLA INGREDIENTES DEL PRODUCTO",
                                                  "Datos Guardados Exitosamente.."}));
    }

    // A cancelled save dialog writes nothing and says so; success is only
    // claimed for what was written.
    void exportCancelled()
    {
        tk::Fixture fx;
        fx.exec(QStringLiteral("INSERT INTO cliente VALUES ('5', 'Ana', 'Ruiz', '', '', NULL, '', '')"));
        auto* w = openMode(1);
        pick(w, "RB1");
        // No answer is queued, so the save dialog returns as cancelled.
        click(w->B1);  // no answer: cancelled
        QCOMPARE(fx.dialogs.texts(), (QStringList{"GUARDAR TABLA CLIENTES",
                                                  "No se guardó la tabla de clientes: se canceló el diálogo."}));
        QVERIFY(QDir(fx.dir.path()).entryList({"*.CSV"}, QDir::Files).isEmpty());

        fx.dialogs.clear();
        pick(w, "RB6");
        // An empty answer counts as a cancel too. The second dialog is still asked, and success is
        // shown because pv.CSV was written.
        fx.dialogs.answer(QString());
        fx.dialogs.answer(fx.path("pv.CSV"));
        click(w->B1);
        QCOMPARE(fx.dialogs.texts(), (QStringList{"GUARDAR TABLA VENTAS",
                                                  "No se guardó la tabla de ventas: se canceló el diálogo.",
                                                  "GUARDAR TABLA PRODUCTOS VENDIDOS", "Datos Guardados Exitosamente.."}));
        QCOMPARE(QDir(fx.dir.path()).entryList({"*.CSV"}, QDir::Files), QStringList{"pv.CSV"});
    }

    // "Todo" writes the ten fixed files without asking; without the folder
    // the error is shown and success is not claimed.
    void exportEverything()
    {
        tk::Fixture fx;
        // A name holding a comma and a path holding backslashes test the quoting of the
        // comma-separated category file.
        fx.exec(QStringLiteral("INSERT INTO categoria VALUES (1, 'Perros, y más', 'perro.jpg', 'imagenes\\iconos\\perro.jpg')"));
        auto* w = openMode(1);
        pick(w, "RB7");
        click(w->B1);
        QCOMPARE(fx.dialogs.texts(), QStringList{"Datos Guardados Exitosamente.."});
        QCOMPARE(QDir(fx.path("Exportar")).entryList(QDir::Files, QDir::Name),
                 (QStringList{"Tabla_Bajas.CSV", "Tabla_Categoria.CSV", "Tabla_Clientes.CSV", "Tabla_Gastos.CSV",
                              "Tabla_Inventario.CSV", "Tabla_Producto.CSV", "Tabla_Producto_Has_Ingredientes.CSV",
                              "Tabla_Producto_Ventas.CSV", "Tabla_Usuario.CSV", "Tabla_Ventas.CSV"}));
        // Only the field with the comma is quoted. The backslashes pass unchanged.
        QCOMPARE(fx.fileBytes("Exportar/Tabla_Categoria.CSV"),
                 QByteArray("1,\"Perros, y más\",perro.jpg,imagenes\\iconos\\perro.jpg\r\n"));

        // The folder is removed so that the second export finds no folder to write into.
        QVERIFY(QDir(fx.path("Exportar")).removeRecursively());
        fx.dialogs.clear();
        click(w->B1);
        // No info message may appear, so success is not claimed after the error.
        QCOMPARE(fx.dialogs.texts("info"), QStringList());
        QCOMPARE(fx.dialogs.texts("error").size(), 1);
        QVERIFY(fx.dialogs.texts("error").first().startsWith("No existe la carpeta"));
        QVERIFY(!w->ProgressBar->isVisible());
    }

    // Sales: two files, read as one step; the sale screen shows the next
    // order number.
    void importSales()
    {
        tk::Fixture fx;
        fx.exec(QStringLiteral("INSERT INTO consecutivo VALUES (0)"));
        // The user numbered 1 is the one kSales names in its second field.
        fx.exec(QStringLiteral("INSERT INTO usuario VALUES (1, 'Admin', 'admin', 'x', 'Administrador')"));
        auto* sale = win<Tpuntodeventaproductos>();
        // An old order line is placed on the sale screen. After the import it must be replaced,
        // not added to, so the count stays 1.
        sale->LB1->addItem(QStringLiteral("Orden de compra Nº: 1"));
        wireExchange();
        wirePos();
        write(fx.path("v.CSV"), kSales);
        write(fx.path("pv.CSV"), kSold);
        auto* w = openMode(2);
        pick(w, "RB6");
        fx.dialogs.answer(fx.path("v.CSV"));
        fx.dialogs.answer(fx.path("pv.CSV"));
        click(w->B1);
        // Two open dialogs and a single success message: the two files are read as one step.
        QCOMPARE(fx.dialogs.texts(), (QStringList{"Abrir Archivo", "Abrir Archivo Productos-Ventas", "Lectura exitosa.."}));
        QCOMPARE(fx.value("SELECT group_concat(cod || ':' || fecha || ':' || sub) FROM ventas"),
                 QStringLiteral("1:2026-12-14:4310.34,2:2026-12-14:2586.21"));
        QCOMPARE(fx.rows("SELECT producto_idproducto, ventas_cod, cantidad FROM producto_has_ventas"),
                 (QList<QStringList>{{"1", "1", "2"}, {"-7", "2", "1"}}));
        QCOMPARE(sale->LB1->count(), 1);
        // The imported sale codes run up to 2 and the screen shows 3, although consecutivo was 0.
        QCOMPARE(sale->LB1->item(0)->text(), QStringLiteral("Orden de compra Nº: 3"));
        QVERIFY(!w->ProgressBar->isVisible());

        // Again: nothing is added.
        fx.dialogs.clear();
        pick(w, "RB6");
        fx.dialogs.answer(fx.path("v.CSV"));
        fx.dialogs.answer(fx.path("pv.CSV"));
        click(w->B1);
        // A second import of the same files leaves 2 sales and 2 sold lines, so rows already
        // present are not added again.
        QCOMPARE(fx.value("SELECT (SELECT count(*) FROM ventas) || '/' || (SELECT count(*) FROM producto_has_ventas)"),
                 QStringLiteral("2/2"));
    }

    // A cancelled open dialog reads nothing and says so; the counter stays.
    void importCancelled()
    {
        tk::Fixture fx;
        fx.exec(QStringLiteral("INSERT INTO consecutivo VALUES (17)"));
        auto* w = openMode(2);
        pick(w, "RB6");
        // Both dialogs are cancelled. Each one gives its own message, and the second file is still
        // asked for after the first is cancelled.
        click(w->B1);
        QCOMPARE(fx.dialogs.texts(), (QStringList{"Abrir Archivo", "No se leyó la tabla de ventas: se canceló el diálogo.",
                                                  "Abrir Archivo Productos-Ventas",
                                                  "No se leyó la tabla de productos vendidos: se canceló el diálogo."}));
        QCOMPARE(fx.value("SELECT idconsecutivo FROM consecutivo"), QStringLiteral("17"));
        QCOMPARE(fx.value("SELECT count(*) FROM ventas"), QStringLiteral("0"));
    }

    // A failing line: the message names the file, the line and the field,
    // and nothing of the choice is stored. A second file that does not exist
    // says so and stores nothing of the first either: a pair is one step.
    void importFailures()
    {
        tk::Fixture fx;
        fx.exec(QStringLiteral("INSERT INTO categoria (idcategoria, nombre) VALUES (1, 'Perros')"));
        // The first line is valid; the second has "dos mil" in its price field.
        write(fx.path("p.CSV"), "1,1,Perro,5000,,\r\n2,1,Agua,dos mil,,\r\n");
        auto* w = openMode(2);
        pick(w, "RB3");
        fx.dialogs.answer(fx.path("p.CSV"));
        fx.dialogs.answer(QString());
        click(w->B1);
        // The cancel message for the second file comes before the read error, so reading starts
        // only after both dialogs. Lines are counted from 1.
        QCOMPARE(fx.dialogs.texts(),
                 (QStringList{"Abrir Archivo", "Abrir Archivo Productos-Ingredientes",
                              "No se leyó la tabla de ingredientes de los productos: se canceló el diálogo.",
                              "Ocurrio un error: Archivo \"p.CSV\", línea 2: \"dos mil\" no es un número válido para precio"}));
        // The valid first line is not stored either.
        QCOMPARE(fx.value("SELECT count(*) FROM producto"), QStringLiteral("0"));
        QVERIFY(!w->ProgressBar->isVisible());

        fx.dialogs.clear();
        write(fx.path("v.CSV"), kSales);
        pick(w, "RB6");
        fx.dialogs.answer(fx.path("v.CSV"));
        fx.dialogs.answer(fx.path("no-existe.CSV"));
        click(w->B1);
        const QStringList t = fx.dialogs.texts();
        // Two dialog titles and the error, with no success message.
        QCOMPARE(t.size(), 3);
        // The message holds the full path followed by the system's text for the failed open.
        QCOMPARE(t.at(2), QStringLiteral("Ocurrio un error: No se puede abrir el archivo \"%1\": No such file or directory")
                              .arg(fx.path("no-existe.CSV")));
        // v.CSV is valid, yet none of its sales are stored, because the second file of the pair
        // failed.
        QCOMPARE(fx.value("SELECT count(*) FROM ventas"), QStringLiteral("0"));
    }

    // The whole way: everything exported from the demo installation with
    // awkward values added, every file imported into a new installation; the
    // same rows, users who sign in with their passwords, the right next order.
    void wholeInstallation()
    {
        // This folder outlives the first fixture, so the exported files are still there after that
        // fixture's directory is gone.
        QTemporaryDir files;
        QStringList before;
        {
            tk::Fixture fx(true);
            // The password holds a semicolon and quotes. Only its digest is stored, so the
            // exported digest must come back byte for byte for the sign-in below to work.
            fx.db().Exec(QStringLiteral("INSERT INTO usuario VALUES (NULL, 'Ana, la jefa', 'ana', ?, 'Administrador')"),
                         {passwordDigest(QStringLiteral("clave-1;\"x\""))});
            fx.db().Exec(QStringLiteral("INSERT INTO usuario VALUES (NULL, 'Luis Ñúñez', 'luis', ?, 'Empleado')"),
                         {passwordDigest(QStringLiteral("4321"))});
            // The rows add commas, quotes, semicolons, negative amounts, a product id '05' with a
            // leading zero and the placeholder client '0'.
            fx.exec(QStringLiteral(
                "INSERT INTO cliente VALUES ('0', 'XXXXXXX', 'XXXXXXX', '########', 'XXXXXXXXXX', NULL, '', '');"
                "INSERT INTO cliente VALUES ('77', 'Pérez, \"Toño\"', 'de la Peña; hijo', '-1', 'Cra 1 - 2', '2026-12-01', '', '');"
                "INSERT INTO ingredientes VALUES (99, 'Ají-picante, \"extra\"', -0.75, '2026-12-01', '', 'CC');"
                "INSERT INTO producto_has_ingredientes VALUES (1, 99, 0.125);"
                "INSERT INTO ventas VALUES (1, 1, '0', '2026-12-14', '10:30:05', 0, 8500, 7327.59, 1172.41, 'Efectivo', 10000, 1500);"
                "INSERT INTO ventas VALUES (57, 2, '77', '2026-12-15', '18:00:00', -500, 6000, 6000, 0, 'Credito', 0, -6000);"
                "INSERT INTO producto_has_ventas VALUES ('1', 1, 1);"
                "INSERT INTO producto_has_ventas VALUES ('05', 57, 2);"
                "INSERT INTO consecutivo VALUES (57);"
                "INSERT INTO gastos VALUES (NULL, 'Ají-picante, \"extra\"', 99, '2026-12-14', 10, 9.25, 0.75);"
                "INSERT INTO debajas VALUES (NULL, 'Queso', 3, '2026-12-14', 1.5, 'se venció; \"todo\"');"));
            before = everyRow(fx);
            auto* w = openMode(1);
            pick(w, "RB7");
            click(w->B1);
            QCOMPARE(fx.dialogs.texts(), QStringList{"Datos Guardados Exitosamente.."});
            const QDir out(fx.path("Exportar"));
            for (const QString& f : out.entryList(QDir::Files))
                QVERIFY(QFile::copy(out.filePath(f), files.filePath(f)));
        }
        tk::Fixture fx;
        auto* w = openMode(2);
        // The list runs clients, inventory and categories first, then products, users, sales,
        // expenses and write-offs. Products and sales each take two files.
        const QList<QPair<const char*, QStringList>> imports = {
            {"RB1", {"Tabla_Clientes.CSV"}},
            {"RB2", {"Tabla_Inventario.CSV"}},
            {"RB4", {"Tabla_Categoria.CSV"}},
            {"RB3", {"Tabla_Producto.CSV", "Tabla_Producto_Has_Ingredientes.CSV"}},
            {"RB5", {"Tabla_Usuario.CSV"}},
            {"RB6", {"Tabla_Ventas.CSV", "Tabla_Producto_Ventas.CSV"}},
            {"RB8", {"Tabla_Gastos.CSV"}},
            {"RB9", {"Tabla_Bajas.CSV"}},
        };
        for (const auto& i : imports) {
            // Each choice queues its file answers in dialog order and then clicks B1.
            pick(w, i.first);
            for (const QString& f : i.second)
                fx.dialogs.answer(files.filePath(f));
            click(w->B1);
        }
        // One message per choice: a pair is read as one step.
        QCOMPARE(fx.dialogs.texts("info"), QStringList(8, QStringLiteral("Lectura exitosa..")));
        // Every row compares equal to the exported snapshot; user numbers are left out by
        // everyRow.
        QCOMPARE(everyRow(fx), before);
        // "ANA" in upper case tests the NOCASE comparison. A matching digest shows that the
        // password survived export and import.
        for (const auto& [login, password] : {std::pair{"ANA", "clave-1;\"x\""}, std::pair{"luis", "4321"}}) {
            QCOMPARE(fx.db().Select(QStringLiteral("SELECT 1 FROM usuario WHERE usuario = ? COLLATE NOCASE AND clave = ?"),
                                    {QString::fromUtf8(login), passwordDigest(QString::fromUtf8(password))}).size(), 1);
        }
        // consecutivo was 57, so the next order is 58.
        QCOMPARE(nextOrderNumber(fx.db()), qint64(58));

        // Signing in on the login screen.
        fx.dialogs.clear();
        auto* login = win<Tpuntodeventacategoria>();
        login->show();
        // E2 takes the user and E3 the password; Return in E3 signs in.
        QTest::keyClicks(login->E2, QStringLiteral("Ana"));
        QTest::keyClicks(login->E3, QStringLiteral("clave-1;\"x\""));
        QTest::keyClick(login->E3, Qt::Key_Return);
        QCOMPARE(fx.dialogs.texts(), QStringList{"Bienvenido: Ana, la jefa"});
        // Typed as "Ana", the login is stored as "ana", as written in the user row.
        QCOMPARE(CurrentUser.login, QStringLiteral("ana"));
        auto* sale = WindowRegistry::find<Tpuntodeventaproductos>();
        QVERIFY(sale);
        // After sign-in the sale screen exists and shows the order number from the imported
        // counter.
        QCOMPARE(sale->LB1->item(0)->text(), QStringLiteral("Orden de compra Nº: 58"));
    }

    // Categories: the sale screen reloads its pictures.
    void importCategories()
    {
        tk::Fixture fx;
        int reloaded = 0;
        // Counts how often the import calls the categories hook.
        exchangeEffects().CategoriesImported = [&] { ++reloaded; };
        // The second row quotes a name with a comma and leaves both picture fields empty.
        write(fx.path("c.CSV"), "1,Perros,perro.jpg,imagenes\\iconos\\perro.jpg\r\n2,\"Bebidas, frías\",,\r\n");
        auto* w = openMode(2);
        pick(w, "RB4");
        fx.dialogs.answer(fx.path("c.CSV"));
        click(w->B1);
        QCOMPARE(fx.dialogs.texts(), (QStringList{"Abrir Archivo", "Lectura exitosa.."}));
        // One import calls the hook once.
        QCOMPARE(reloaded, 1);
        QCOMPARE(fx.value("SELECT group_concat(nombre, '|') FROM (SELECT nombre FROM categoria ORDER BY idcategoria)"), QStringLiteral("Perros|Bebidas, frías"));
    }
};

// QTEST_MAIN supplies main. The moc include is needed because this Q_OBJECT class is declared in
// the .cpp file.
QTEST_MAIN(ExportarTest)
#include "tst_exportar.moc"
