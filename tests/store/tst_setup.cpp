/*
 * Checks what setupWorkingFolder lays out: the database and its support files, the demo's menu and
 * settings, and that a second run keeps what is already there. The column order and the stored
 * value types of each table are also checked. The path helpers resolvePath, safeFileName and
 * firstFreeFileName are checked to keep names inside the working folder.
 */
#include "domainkit.h"

#include <QImageReader>

using namespace trv;

class SetupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newFolderHoldsEverything()
    {
        QTemporaryDir dir;
        // The second argument is false, so the folder gets no Config.ini, as the check below
        // expects.
        const SetupReport r = setupWorkingFolder(dir.path() + "/caja", false);
        QVERIFY(r.databaseCreated);
        const QString root = dir.path() + "/caja/";
        // QVERIFY2 reports the name of any listed file that is not a regular file.
        for (const char* f : {"BD/comidas.sqlite", "Consultas.txt", "imagenes/iconos/iconos.txt", "num.qlx",
                              "config-cab.qlx", "config-pie.qlx", "Reporte.png", "tutorial/tutorial.html",
                              "license.txt", "languages/lclstrconsts.es.po", "languages/lr_const.es.po"})
            QVERIFY2(QFileInfo(root + f).isFile(), f);
        QVERIFY(QFileInfo(root + "Exportar").isDir());
        QVERIFY(QFileInfo(root + "imagenes/iconos/productos").isDir());
        QVERIFY(!QFile::exists(root + "Config.ini"));  // only the demo brings one

        QFile list(root + "imagenes/iconos/iconos.txt");
        QVERIFY(list.open(QIODevice::ReadOnly));
        // Empty parts are skipped, so a final line break adds no empty name.
        const QStringList names = QString::fromUtf8(list.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(names, defaultIconNames());
        QCOMPARE(names.size(), 15);
        for (const QString& n : names) {
            QImageReader img(root + "imagenes/iconos/" + n);
            // The format is the one QImageReader detects for the file.
            QCOMPARE(img.format(), QByteArray("jpeg"));
            QCOMPARE(img.size(), QSize(100, 100));
        }
        QFile num(root + "num.qlx");
        QVERIFY(num.open(QIODevice::ReadOnly));
        QVERIFY(num.readAll().startsWith("0000000000"));

        // A new installation has no users, no sales, an empty counter.
        tk::Folder fx;  // same code, its own folder
        QCOMPARE(fx.value("SELECT count(*) FROM usuario"), QString("0"));
        QCOMPARE(fx.value("SELECT count(*) FROM consecutivo"), QString("0"));
    }

    void tablesHaveTheirColumnsInStoredOrder_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        QTest::newRow("usuario") << "usuario" << "idusuario nombre usuario clave categoria";
        QTest::newRow("cliente") << "cliente" << "cedula nom ape tel dir ultima fechaN email";
        QTest::newRow("categoria") << "categoria" << "idcategoria nombre imagen ruta";
        QTest::newRow("producto") << "producto" << "idproducto categoria_idcategoria nom precio imagen barcode";
        QTest::newRow("ingredientes") << "ingredientes" << "codingrediente nom cantidad fechaingreso fechaven unidad";
        QTest::newRow("recetas") << "producto_has_ingredientes" << "producto_idproducto ingredientes_codingrediente cantidad";
        QTest::newRow("ventas") << "ventas" << "cod usuario_idusuario cliente_cedula fecha hora descuento total sub IVA pago pagado cambio";
        QTest::newRow("lineas") << "producto_has_ventas" << "producto_idproducto ventas_cod cantidad";
        QTest::newRow("productotemp") << "productotemp" << "idproducto categoria_idcategoria nom precio";
        QTest::newRow("proingtemp") << "proingtemp" << "producto_idproducto ingredientes_codingrediente cantidad";
        QTest::newRow("consecutivo") << "consecutivo" << "idconsecutivo";
        QTest::newRow("gastos") << "gastos" << "id ingredientes_nom ingredientes_codingrediente fecha cantini cantfin gastado";
        QTest::newRow("debajas") << "debajas" << "iddebajas ingredientes_nom ingredientes_codingrediente fecha numero razon";
    }
    void tablesHaveTheirColumnsInStoredOrder()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        tk::Folder fx;
        QStringList got;
        for (const QStringList& r : fx.rows(QString("PRAGMA table_info(%1)").arg(table)))
            got << r.at(1);
        QCOMPARE(got.join(' '), columns);
    }

    void storedFormsReadBack()
    {
        tk::Folder fx;
        // The quantities and the price are given as text.
        fx.exec("INSERT INTO ingredientes VALUES (NULL,'Sal','0.5','2026-01-01','2026-02-01','Gramos');"
                "INSERT INTO producto_has_ingredientes VALUES ('3','4','0.25');"
                "INSERT INTO producto VALUES (NULL, 1, 'A', '1500', '', '');");
        // The text values come back as real and integer, so the columns convert what they store to
        // numbers.
        QCOMPARE(fx.value("SELECT typeof(cantidad) FROM ingredientes"), QString("real"));
        QCOMPARE(fx.value("SELECT typeof(cantidad) FROM producto_has_ingredientes"), QString("real"));
        QCOMPARE(fx.value("SELECT typeof(precio) FROM producto"), QString("integer"));
        // The NULL id becomes 1, and the row in sqlite_sequence shows that the table counts its
        // ids with AUTOINCREMENT.
        QCOMPARE(fx.value("SELECT idproducto FROM producto"), QString("1"));
        QCOMPARE(fx.value("SELECT seq FROM sqlite_sequence WHERE name='producto'"), QString("1"));
    }

    void setupNeverOverwrites()
    {
        QTemporaryDir dir;
        // The first setup makes the demo folder. The test then changes Config.ini and
        // Consultas.txt and empties producto before setting up again.
        setupWorkingFolder(dir.path(), true);
        QFile cfg(dir.path() + "/Config.ini");
        QVERIFY(cfg.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cfg.write("[general]\ncliente=NO\n");
        cfg.close();
        QFile cons(dir.path() + "/Consultas.txt");
        QVERIFY(cons.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cons.write("<1>\nSELECT 1\n<END>\n");
        cons.close();
        {
            // The connection is opened in its own scope so that it is closed before the second
            // setup.
            SQLite::Database db((dir.path() + "/BD/comidas.sqlite").toStdString(), SQLite::OPEN_READWRITE);
            db.exec("DELETE FROM producto");
        }
        // Running setup on a folder that is already filled creates nothing and does not make the
        // database again.
        const SetupReport r = setupWorkingFolder(dir.path(), true);
        QVERIFY(!r.databaseCreated);
        QVERIFY(r.created.isEmpty());
        QCOMPARE(iniReadFile(dir.path() + "/Config.ini", "general", "cliente"), QString("NO"));
        QFile again(dir.path() + "/Consultas.txt");
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), QByteArray("<1>\nSELECT 1\n<END>\n"));
        SQLite::Database db((dir.path() + "/BD/comidas.sqlite").toStdString(), SQLite::OPEN_READONLY);
        // The demo products stay deleted: the existing database is left as it was.
        QCOMPARE(db.execAndGet("SELECT count(*) FROM producto").getInt(), 0);
    }

    void demoBringsAMenuAndSettings()
    {
        tk::Folder fx(true);
        QCOMPARE(fx.value("SELECT count(*) FROM usuario"), QString("0"));
        QCOMPARE(fx.value("SELECT count(*) FROM categoria"), QString("6"));
        // The demo has nine products with 13-character barcodes. The next checks show that all
        // nine have recipe lines and a category.
        QCOMPARE(fx.value("SELECT count(*) FROM producto WHERE length(barcode) = 13"), QString("9"));
        QCOMPARE(fx.value("SELECT count(DISTINCT producto_idproducto) FROM producto_has_ingredientes"), QString("9"));
        QCOMPARE(fx.value("SELECT count(*) FROM producto p JOIN categoria c ON c.idcategoria = p.categoria_idcategoria"),
                 QString("9"));
        // Every product and category picture exists.
        for (const QStringList& r : fx.rows("SELECT imagen FROM producto UNION SELECT ruta FROM categoria"))
            QVERIFY2(fileExists(r.first()), qPrintable(r.first()));
        QCOMPARE(iniRead("tooltip", "Activo"), QString("NO"));
        QCOMPARE(iniRead("facturacion", "Pre"), QString("16T"));
        QCOMPARE(iniRead("inventario", "controlinv"), QString("C"));
        QCOMPARE(iniRead("alerta", "max"), QString("5"));
        TQuery birthdays(fx.db());
        // Numbered query 9 returns exactly one record on the demo data.
        birthdays.LoadNumbered(9);
        QCOMPARE(birthdays.RecordCount(), 1);
    }

    // ---- paths
    void pathsResolveInsideTheWorkingFolder()
    {
        tk::Folder fx;
        // Backslashes become slashes, and each component takes the letter case of the folder or
        // file on disk.
        QCOMPARE(resolvePath("IMAGENES\\Iconos\\PIZZAS.JPG"), fx.path("imagenes/iconos/pizzas.jpg"));
        QCOMPARE(resolvePath("bd/comidas.sqlite"), fx.path("BD/comidas.sqlite"));
        QCOMPARE(resolvePath("imagenes\\iconos\\productos\\nuevo.png"), fx.path("imagenes/iconos/productos/nuevo.png"));
        // Parent steps, absolute paths and drive letters all throw FileError.
        for (const char* bad : {"..\\x", "imagenes/../../etc/passwd", "/etc/passwd", "C:\\x"})
            QVERIFY_THROWS_EXCEPTION(FileError, resolvePath(bad));
        // fileExists gives false for a path that leaves the folder and does not throw.
        QVERIFY(!fileExists("../x"));
    }

    void safeFileNamesStayOneComponent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Pizza" << "Pizza";
        QTest::newRow("slashes") << "a/b\\c" << "a_b_c";
        // The result is always a single component: "../../etc" gives "_.._etc".
        QTest::newRow("dots") << "../../etc" << "_.._etc";
        QTest::newRow("refused characters") << "x:*?\"<>|y" << "x_______y";
        // Text made only of blanks gives the fixed name "imagen".
        QTest::newRow("empty") << "   " << "imagen";
        QTest::newRow("accented") << "Piña" << "Piña";
    }
    void safeFileNamesStayOneComponent()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(safeFileName(text), name);
    }

    void firstFreeNameCountsUp()
    {
        tk::Folder fx;
        // When no file has the name yet, the plain base name and extension are used.
        QCOMPARE(firstFreeFileName("imagenes\\iconos\\productos\\", "Pizza", ".png"), QString("Pizza.png"));
        // Opening the files for writing creates them empty. The search ignores letter case, so
        // pizza1.PNG takes the number 1 and the next free name is Pizza2.png.
        for (const char* f : {"imagenes/iconos/productos/Pizza.png", "imagenes/iconos/productos/pizza1.PNG"}) {
            QFile file(fx.path(f));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(firstFreeFileName("imagenes\\iconos\\productos\\", "Pizza", ".png"), QString("Pizza2.png"));
    }
};

QTEST_MAIN(SetupTest)
#include "tst_setup.moc"
