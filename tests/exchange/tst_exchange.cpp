// Export and import of the tables as text files, against real database files:
// round trips of awkward values, files of earlier installations, malformed
// files, repeated imports, the users' passwords and the order counter.
#include "domainkit.h"

#include "exchange/exchange.h"
#include "pos/sale.h"
#include "shell/signin.h"

#include <QDir>
#include <QFileInfo>

using namespace trv;

// Registers ExchangeTable with Qt's meta-type system so it can be a QTest data column and be read
// back with QFETCH; every _data function below that adds an ExchangeTable column depends on it.
Q_DECLARE_METATYPE(trv::ExchangeTable)

namespace {

// Every row of a table with each value as SQLite quotes it: the stored type
// shows ('5' is text, 5 a whole number, 5.0 a real, NULL nothing). On the
// server each column has one type: the values as it gives them.
QList<QStringList> stored(tk::Folder& fx, const ExchangeLayout& s, int fromColumn = 0)
{
    // The list starts at fromColumn, so roundTrip passes 1 for the users table and leaves out the
    // first column of its layout; with the default 0 every column of the layout is read.
    QStringList cols;
    // Without fx.pg each column is wrapped in quote(), so a text '5' and an integer 5 come back as
    // different strings and a change of stored type fails the comparison; with fx.pg the plain
    // column is read.
    for (int i = fromColumn; i < s.columns.size(); ++i)
        cols << (fx.pg ? s.columns.at(i) : QStringLiteral("quote(%1)").arg(s.columns.at(i)));
    // Ordering by rowid makes the list follow insertion order, so comparing before and after also
    // checks that the import stores rows in the order of the file's lines.
    return fx.rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(cols.join(QStringLiteral(", ")), s.table));
}

// Values a careless file format gets wrong, inserted with SQLite directly.
const char* kHostile[] = {
    // cliente
    "INSERT INTO cliente VALUES ('0', 'XXXXXXX', 'XXXXXXX', '########', 'XXXXXXXXXX', NULL, '', '');"
    "INSERT INTO cliente VALUES ('101', 'Pérez, Ana', 'O''Neil \"la jefa\"', '-300', 'Cra 5 - 12; piso 2', '2024-03-05', '1990-01-01', 'a@b.co');"
    "INSERT INTO cliente VALUES ('102', '', ' Ñandú ', '', 'línea 1\r\nlínea 2', NULL, NULL, NULL);"
    "INSERT INTO cliente VALUES ('103', '\"empieza con comillas', 'termina,', ',', '\"\"', '', NULL, NULL);",
    // ingredientes
    "INSERT INTO ingredientes VALUES (1, 'Pan-integral', -2.5, '2026-01-02', '2026-12-31', 'Unidad');"
    "INSERT INTO ingredientes VALUES (2, 'Salsa \"BBQ\"; picante, roja', 0.1, '2025-02-28', NULL, 'CC');"
    "INSERT INTO ingredientes VALUES (3, 'UN=raro-ID=9', 1e-7, '', '2026-01-01', '');"
    "INSERT INTO ingredientes VALUES (4, 'Azúcar', 1234567.125, '2026-01-02', '2026-01-03', 'Kilogramos');",
    // producto
    "INSERT INTO producto VALUES (1, 1, 'Perro, grande', 5000, 'imagenes\\iconos\\productos\\perro.jpg', '7700000000017');"
    "INSERT INTO producto VALUES (2, 7, 'Combo \"2x1\" - niños', 100, '', '');"
    "INSERT INTO producto VALUES (5, 0, 'Café; tinto', 0, NULL, NULL);",
    // producto_has_ingredientes
    "INSERT INTO producto_has_ingredientes VALUES (1, 1, 2);"
    "INSERT INTO producto_has_ingredientes VALUES (1, 2, 0.5);"
    "INSERT INTO producto_has_ingredientes VALUES (2, 4, 1.75);",
    // categoria
    "INSERT INTO categoria VALUES (0, 'Personalizado', '', '');"
    "INSERT INTO categoria VALUES (1, 'Perros, y más', 'perro.jpg', 'imagenes\\iconos\\perro.jpg');"
    "INSERT INTO categoria VALUES (7, 'Bebidas \"frías\"', 'a-b;c.png', NULL);",
    // usuario
    "INSERT INTO usuario VALUES (1, 'Admin, Jefe', 'admin', '0192023a7bbd73250516f069df18b500', 'Administrador');"
    "INSERT INTO usuario VALUES (2, 'José \"Pepe\" Ñúñez', 'pepe', 'e10adc3949ba59abbe56e057f20f883e', 'Empleado');",
    // ventas
    "INSERT INTO ventas VALUES (1, 1, '0', '2026-12-14', '10:30:05', 0, 5000, 4310.34, 689.66, 'Efectivo', 6000, 1000);"
    "INSERT INTO ventas VALUES (2, 2, '101', '2026-01-02', '23:59:59', -500, 4500, 4500, 0, 'Credito', 0, -4500);"
    "INSERT INTO ventas VALUES (40, 1, NULL, '2024-02-29', '00:00:00', 0, 0, 0.1, 0.2, 'Efectivo', NULL, NULL);",
    // producto_has_ventas
    "INSERT INTO producto_has_ventas VALUES ('1', 1, 2);"
    "INSERT INTO producto_has_ventas VALUES ('05', 1, 1);"
    "INSERT INTO producto_has_ventas VALUES ('5', 1, 0.5);"
    "INSERT INTO producto_has_ventas VALUES ('2', 40, 3);",
    // gastos
    "INSERT INTO gastos VALUES (1, 'Pan-integral', 1, '2026-12-14', 10, 7.5, 2.5);"
    "INSERT INTO gastos VALUES (2, 'Salsa; \"BBQ\"', 2, '2026-12-14', -1, 0, 0.333);",
    // debajas
    "INSERT INTO debajas VALUES (1, 'Pan-integral', 1, '2026-12-14', 2, '');"
    "INSERT INTO debajas VALUES (2, 'Azúcar', 4, '2026-12-15', 0.5, 'se cayó; \"todo\", -sin querer');"
    "INSERT INTO debajas VALUES (3, 'Azúcar', 4, '2026-12-16', -1, NULL);",
};

// Every table gets between two and four rows from the batches, which is what roundTrip's size
// check needs.
void fillAll(tk::Folder& fx)
{
    QString all = QStringLiteral("BEGIN;");
    // Each batch already ends its statements with semicolons, so plain concatenation in array
    // order gives one valid script.
    for (const char* sql : kHostile)
        all += QString::fromUtf8(sql);
    // The whole script runs with a single exec, wrapped in one BEGIN and COMMIT.
    fx.exec(all + QStringLiteral("COMMIT;"));
}

// Copies the literal's bytes up to its first NUL without any text conversion, so expected file
// contents are compared byte for byte, accented letters included; the binary case in
// malformed_data builds its QByteArray with an explicit length of 4 because it holds a NUL.
QByteArray utf8(const char* s)
{
    return QByteArray(s);
}

} // namespace

// Qt Test runs each private slot below as a test, calling init before each run and, for a slot
// with a _data companion, running it once per data row; all of them share the one tk::Folder held
// in m_fx.
class ExchangeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One working folder for the whole program; every test starts from
    // empty tables.
    void initTestCase()
    {
        initResources();
        // Created once for the whole run; tests undo each other only through init's DELETEs, and
        // productsKeepTheirCategories swaps in a different folder that the later slots then use.
        m_fx = std::make_unique<tk::Folder>();
    }
    void cleanupTestCase() { m_fx.reset(); }
    // The thirteen tables include productotemp, proingtemp and consecutivo, so the order counter
    // also starts empty in each test.
    void init()
    {
        QStringList sql;
        for (const char* t : {"usuario", "cliente", "categoria", "producto", "ingredientes", "producto_has_ingredientes",
                              "ventas", "producto_has_ventas", "productotemp", "proingtemp", "consecutivo", "gastos",
                              "debajas"}) {
            sql << QStringLiteral("DELETE FROM %1;").arg(QLatin1String(t));
            // The keys start again, as the first time (on a server, from
            // the table's sequence).
            if (m_fx->pg)
                sql << QStringLiteral("ALTER SEQUENCE %1_rowid RESTART;").arg(QLatin1String(t));
        }
        // Emptying sqlite_sequence resets every AUTOINCREMENT counter, so a row inserted with a
        // NULL key gets 1 again; keys() relies on this when it expects the new user to be number
        // 3.
        if (!m_fx->pg)
            sql << QStringLiteral("DELETE FROM sqlite_sequence;");
        m_fx->exec(QStringLiteral("BEGIN;") + sql.join(QString()) + QStringLiteral("COMMIT;"));
        // exportEverything deletes the Exportar folder to test its failure path, so the folder is
        // made again before every test; mkpath does nothing when it already exists.
        QDir().mkpath(m_fx->path(QStringLiteral("Exportar")));
    }

    // One row per entry of exchangeTables(), named after its SQL table, so adding a layout adds a
    // round-trip case with no change here.
    void roundTrip_data()
    {
        QTest::addColumn<ExchangeTable>("table");
        for (const ExchangeLayout& s : exchangeTables())
            QTest::newRow(qPrintable(s.table)) << s.id;
    }

    // Every table: export, empty the table, import; the rows stored are the
    // rows that were there, value for value and type for type.
    void roundTrip()
    {
        tk::runCase([&] {
            QFETCH(ExchangeTable, table);
            tk::Folder& fx = *m_fx;
            fillAll(fx);
            const ExchangeLayout& s = exchangeLayout(table);
            // A user gets a new number on import: the rest of the row must match.
            const int from = table == ExchangeTable::Usuarios ? 1 : 0;
            const QList<QStringList> before = stored(fx, s, from);
            // A table with fewer than two rows would make the round trip prove little; fillAll
            // gives every table at least two.
            QVERIFY(before.size() >= 2);
            const QByteArray bytes = exportTable(fx.db(), table);
            // The exported bytes must not begin with these three bytes: the file starts directly
            // with the first row's text.
            QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
            // Only a lower bound: a value holding CR LF adds one more, so the four cliente rows,
            // one of them with "línea 1\r\nlínea 2", give five.
            QCOMPARE(bytes.count("\r\n") >= before.size(), true);
            // Only the table under test is emptied; the others keep fillAll's rows, so the
            // references the imported rows make still find their targets.
            fx.exec(QStringLiteral("DELETE FROM %1").arg(s.table));
            const ImportResult r = importBytes(fx.db(), table, bytes);
            // inserted counts the rows stored, which must equal the rows exported.
            QCOMPARE(r.inserted, before.size());
            // For users the first column is left out here, and the byte comparison of the
            // re-export below is skipped for them too, since their numbers change on import.
            QCOMPARE(stored(fx, s, from), before);
            // What comes out again is the same file.
            if (table != ExchangeTable::Usuarios)
                QCOMPARE(exportTable(fx.db(), table), bytes);
            // A second import of the same file adds nothing.
            QCOMPARE(importBytes(fx.db(), table, bytes).inserted, 0);
            // The rows are unchanged after the second import, so a skipped line leaves the stored
            // row's values alone as well.
            QCOMPARE(stored(fx, s, from), before);
        });
    }

    // The bytes of a few lines: separators, quotes, dates and decimals as the
    // regional settings write them, CR LF after every line.
    void fileText_data()
    {
        // Each expected text is the whole export of one table after fillAll, compared byte for
        // byte.
        QTest::addColumn<ExchangeTable>("table");
        QTest::addColumn<QByteArray>("expected");
        // Commas separate fields; a field holding a comma or quote is wrapped in quotes with inner
        // quotes doubled, a stored NULL is written as nothing and a stored '' as "", so row 102
        // writes its empty name as "" and its NULL date as an empty last field. Row 101's
        // 2024-03-05 becomes 05/03/2024, and row 103's value of two quote characters becomes six.
        // Only six fields are written though the inserts give eight values.
        QTest::newRow("cliente") << ExchangeTable::Clientes
                                 << utf8("0,XXXXXXX,XXXXXXX,########,XXXXXXXXXX,\r\n"
                                         "101,\"Pérez, Ana\",\"O'Neil \"\"la jefa\"\"\",-300,Cra 5 - 12; piso 2,05/03/2024\r\n"
                                         "102,\"\", Ñandú ,\"\",\"línea 1\r\nlínea 2\",\r\n"
                                         "103,\"\"\"empieza con comillas\",\"termina,\",\",\",\"\"\"\"\"\",\"\"\r\n");
        QTest::newRow("ingredientes")
            << ExchangeTable::Inventario
            << utf8("ID=1-\"NOM=Pan-integral\"-\"CANT=-2,5\"-FI=02/01/2026-FV=31/12/2026-UN=Unidad\r\n"
                    "ID=2-\"NOM=Salsa \"\"BBQ\"\"; picante, roja\"-CANT=0,1-FI=28/02/2025-FV=-UN=CC\r\n"
                    "ID=3-\"NOM=UN=raro-ID=9\"-CANT=0,0000001-\"FI=\"-FV=01/01/2026-\"UN=\"\r\n"
                    "ID=4-NOM=Azúcar-CANT=1234567,125-FI=02/01/2026-FV=03/01/2026-UN=Kilogramos\r\n");
        // Sales use semicolons, so 4310.34 is written 4310,34 without quotes; whole numbers stay
        // whole (5000), and row 40's NULL client and NULL last two values become empty fields.
        QTest::newRow("ventas") << ExchangeTable::Ventas
                                << utf8("1;1;0;14/12/2026;10:30:05;0;5000;4310,34;689,66;Efectivo;6000;1000\r\n"
                                        "2;2;101;02/01/2026;23:59:59;-500;4500;4500;0;Credito;0;-4500\r\n"
                                        "40;1;;29/02/2024;00:00:00;0;0;0,1;0,2;Efectivo;;\r\n");
        // Pairs are joined by hyphens; the text key '05' keeps its leading zero and 0.5 is written
        // 0,5.
        QTest::newRow("producto_has_ventas") << ExchangeTable::ProductosVentas
                                             << utf8("1-1-2\r\n05-1-1\r\n5-1-0,5\r\n2-40-3\r\n");
        // The password digests are written as stored; a name with a comma or quotes is quoted as
        // in the client file.
        QTest::newRow("usuario") << ExchangeTable::Usuarios
                                 << utf8("1,\"Admin, Jefe\",admin,0192023a7bbd73250516f069df18b500,Administrador\r\n"
                                         "2,\"José \"\"Pepe\"\" Ñúñez\",pepe,e10adc3949ba59abbe56e057f20f883e,Empleado\r\n");
    }

    void fileText()
    {
        tk::runCase([&] {
            QFETCH(ExchangeTable, table);
            tk::Folder& fx = *m_fx;
            if (fx.pg && table == ExchangeTable::ProductosVentas)
                QSKIP("Solo con SQLite: una cantidad 0,5 en una columna de números enteros");
            // fillAll runs inside the case, so each data row starts from the tables init has
            // emptied.
            fillAll(fx);
            QFETCH(QByteArray, expected);
            QCOMPARE(exportTable(fx.db(), table), expected);
        });
    }

    // Files written by earlier installations carry no quotes; they read as
    // they always did. A hyphen inside an inventory value (name, negative
    // quantity) continues that value instead of being lost.
    void earlierFiles_data()
    {
        // Each row gives the file text, an SQLite query that renders what got stored, and the
        // single string that query must return.
        QTest::addColumn<ExchangeTable>("table");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("cliente") << ExchangeTable::Clientes
                                 << utf8("55,María José,Gómez,3001234567,Calle 10 # 4-20,05/03/2024\r\n"
                                         "56,Luis,Mora,,Cra 1,\r\n")
                                 << "SELECT group_concat(quote(cedula)||'|'||quote(nom)||'|'||quote(dir)||'|'||quote(tel)||'|'||quote(ultima), ' / ') FROM cliente"
                                 << QStringList{"'55'|'María José'|'Calle 10 # 4-20'|'3001234567'|'2024-03-05' / "
                                                "'56'|'Luis'|'Cra 1'|NULL|NULL"};
        // The second line uses lower-case prefixes and ends in LF alone; "nom=Pan-integral" keeps
        // its hyphen inside the name, and "cant=-3" is read as -3 and stored as the real -3.0.
        QTest::newRow("ingredientes") << ExchangeTable::Inventario
                                      << utf8("ID=8-NOM=Queso-CANT=2,5-FI=01/02/2026-FV=15/02/2026-UN=Libra\r\n"
                                              "id=9-nom=Pan-integral-cant=-3-fi=01/02/2026-fv=15/02/2026-un=Unidad\n")
                                      << "SELECT group_concat(codingrediente||'|'||nom||'|'||quote(cantidad)||'|'||fechaingreso||'|'||fechaven||'|'||unidad, ' / ') FROM ingredientes"
                                      << QStringList{"8|Queso|2.5|2026-02-01|2026-02-15|Libra / "
                                                     "9|Pan-integral|-3.0|2026-02-01|2026-02-15|Unidad"};
        // cod and total come back unquoted, so they are stored as numbers; sub and IVA are read
        // with the decimal comma into 4310.34 and 689.66.
        QTest::newRow("ventas") << ExchangeTable::Ventas
                                << utf8("7;1;0;14/12/2026;10:30:05;0;5000;4310,34;689,66;Efectivo;6000;1000\r\n")
                                << "SELECT quote(cod)||'|'||quote(fecha)||'|'||quote(sub)||'|'||quote(IVA)||'|'||quote(total) FROM ventas"
                                << QStringList{"7|'2026-12-14'|4310.34|689.66|5000"};
        // The quantity 2 is stored as the real 2.0 and 0,25 as 0.25.
        QTest::newRow("producto_has_ingredientes") << ExchangeTable::ProductosIngredientes
                                                   << utf8("3-4-0,25\r\n3-5-2\r\n")
                                                   << "SELECT group_concat(quote(producto_idproducto)||'|'||quote(ingredientes_codingrediente)||'|'||quote(cantidad), ' / ') FROM producto_has_ingredientes"
                                                   << QStringList{"3|4|0.25 / 3|5|2.0"};
    }

    void earlierFiles()
    {
        TK_SQLITE_ONLY("lo guardado se lee con quote() y group_concat() de SQLite");
        tk::runCase([&] {
            QFETCH(ExchangeTable, table);
            QFETCH(QByteArray, file);
            tk::Folder& fx = *m_fx;
            // The rows the lines refer to.
            if (table == ExchangeTable::Ventas)
                fx.exec("INSERT INTO usuario VALUES (1, 'Admin', 'admin', 'x', 'Administrador')");
            // The recipe lines name product 3 and ingredients 4 and 5, and the product in turn
            // needs category 1.
            if (table == ExchangeTable::ProductosIngredientes)
                fx.exec("INSERT INTO categoria (idcategoria, nombre) VALUES (1, 'Perros');"
                        "INSERT INTO producto (idproducto, categoria_idcategoria, nom, precio) VALUES (3, 1, 'Perro', 1);"
                        "INSERT INTO ingredientes (codingrediente, nom, cantidad) VALUES (4, 'Pan', 1), (5, 'Salsa', 1)");
            // The file gets the upper-case .CSV extension and is read from disk by importFile
            // rather than passed as bytes.
            const QString path = fx.path(QStringLiteral("viejo.CSV"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
            f.close();
            importFile(fx.db(), table, path);
            QFETCH(QString, query);
            QFETCH(QStringList, expected);
            // fx.value returns one string; it is put in a one-element list to compare with the
            // expected column.
            QCOMPARE(QStringList{fx.value(query)}, expected);
        });
    }

    // A bad line stops the import with a message that names it; nothing of
    // the file is stored, the rest is not read.
    void malformed_data()
    {
        QTest::addColumn<ExchangeTable>("table");
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<QString>("message");
        const QByteArray good = "1,Ana,Ruiz,1,Calle,\r\n2,Beto,Paz,2,Calle,\r\n";
        // Three fields against the six a client line needs.
        QTest::newRow("short line") << ExchangeTable::Clientes << good + "3,Caro,Díaz\r\n"
                                    << "Línea 3: tiene 3 campos y se esperan 6";
        // The comma inside the unquoted Pérez, Ana splits it in two, giving seven fields.
        QTest::newRow("long line") << ExchangeTable::Clientes << good + "3,Pérez, Ana,Díaz,1,Calle,\r\n"
                                   << "Línea 3: tiene 7 campos y se esperan 6";
        QTest::newRow("binary bytes") << ExchangeTable::Clientes << good + "3," + QByteArray("\xff\xfe\x00\x01", 4) + ",x,1,c,\r\n"
                                      << "Línea 3: tiene bytes que no son texto UTF-8";
        // One line of over a million bytes, far past the 65536-byte limit the message states.
        QTest::newRow("1 MB line") << ExchangeTable::Clientes << good + "3," + QByteArray(1024 * 1024, 'a') + ",x,1,c,\r\n"
                                   << "Línea 3: es demasiado larga (más de 65536 bytes)";
        QTest::newRow("quote never closed") << ExchangeTable::Clientes << good + "3,\"Caro,Díaz,1,c,\r\n4,a,b,c,d,\r\n"
                                            << "Línea 3: comillas sin cerrar";
        QTest::newRow("empty key") << ExchangeTable::Clientes << good + ",Caro,Díaz,1,c,\r\n"
                                   << "Línea 3: falta el valor de cedula";
        // 31/02/2024 has the right form, but no such day exists.
        QTest::newRow("bad date") << ExchangeTable::Clientes << good + "3,Caro,Díaz,1,c,31/02/2024\r\n"
                                  << "Línea 3: \"31/02/2024\" no es una fecha válida para ultima";
        QTest::newRow("bad number") << ExchangeTable::Productos
                                    << QByteArray("1,1,Perro,5000,,\r\n2,1,Agua,2000,,\r\n3,1,Té,mil,,\r\n")
                                    << "Línea 3: \"mil\" no es un número válido para precio";
        // The first field here is not checked as a number in the other cases either; the bad value
        // is the sale number in the second field.
        QTest::newRow("bad key in pairs") << ExchangeTable::ProductosVentas << QByteArray("1-1-2\r\n2-1-1\r\n3-x-1\r\n")
                                          << "Línea 3: \"x\" no es un número válido para ventas_cod";
        // The third line has no ID= field at all, though its other fields are well formed.
        QTest::newRow("inventory without ID") << ExchangeTable::Inventario
                                              << QByteArray("ID=1-NOM=a-CANT=1-FI=-FV=-UN=\r\nID=2-NOM=b-CANT=1-FI=-FV=-UN=\r\n"
                                                            "NOM=c-CANT=1\r\n")
                                              << "Línea 3: falta el valor de ID";
    }

    void malformed()
    {
        QFETCH(ExchangeTable, table);
        QFETCH(QByteArray, bad);
        tk::Folder& fx = *m_fx;
        const ExchangeLayout& s = exchangeLayout(table);
        // The rows the good lines refer to.
        fx.exec("INSERT INTO ventas (cod) VALUES (1); INSERT INTO categoria (idcategoria, nombre) VALUES (1, 'Perros')");
        QString message;
        // If nothing is thrown, message stays empty and QTEST reports it against the expected
        // text.
        try {
            importBytes(fx.db(), table, bad);
        } catch (const Error& e) {
            message = e.text();
        }
        QTEST(message, "message");
        QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM %1").arg(s.table)), QStringLiteral("0"));
        // The database is left usable: no transaction stays open.
        fx.db().Exec(QStringLiteral("INSERT INTO consecutivo VALUES (5)"));
        // Reading back 5 shows the insert made after the failed import took effect.
        QCOMPARE(fx.value("SELECT idconsecutivo FROM consecutivo"), QStringLiteral("5"));
    }

    // Values no row may hold, on the second of three lines: the message
    // names the line and the field, and nothing of the file is stored.
    void refusedValues_data()
    {
        QTest::addColumn<ExchangeTable>("table");
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<QString>("message");
        // sale.mid(1) drops the leading order number 1, so "0" + sale.mid(1) is the same sale with
        // order 0, and "1,5" + sale.mid(1) one with order 1,5.
        const QByteArray sale = "1;1;0;14/12/2026;10:00:00;0;1000;862,07;137,93;Efectivo;1000;0";
        auto sales = [&](const QByteArray& line) { return "10;1;0;14/12/2026;10:00:00;0;1000;862,07;137,93;Efectivo;1000;0\r\n" + line + "\r\n12;1;0;14/12/2026;10:00:00;0;1000;862,07;137,93;Efectivo;1000;0\r\n"; };
        // Products 10 and 12 frame the bad line; category 1 is the only category refusedValues
        // creates, so 9 is unknown.
        auto products = [](const QByteArray& line) { return "10,1,Perro,5000,,\r\n" + line + "\r\n12,1,Agua,2000,,\r\n"; };
        QTest::newRow("negative price") << ExchangeTable::Productos << products("11,1,Té,-5000,,")
                                        << "Línea 2: campo precio: \"-5000\" no puede ser negativo";
        QTest::newRow("absurd price") << ExchangeTable::Productos << products("11,1,Té,100000000000000000000000,,")
                                      << "Línea 2: campo precio: \"100000000000000000000000\" está fuera del rango admitido";
        QTest::newRow("unknown category") << ExchangeTable::Productos << products("11,9,Té,500,,")
                                          << "Línea 2: campo categoria_idcategoria: la categoría 9 no existe";
        QTest::newRow("empty name") << ExchangeTable::Productos << products("11,1,\"\",500,,")
                                    << "Línea 2: campo nom: está vacío";
        QTest::newRow("key twice") << ExchangeTable::Productos << products("10,1,Té,500,,")
                                   << "Línea 2: campo idproducto: \"10\" se repite; ya está en la línea 1";
        QTest::newRow("order 0") << ExchangeTable::Ventas << sales("0" + sale.mid(1))
                                 << "Línea 2: campo cod: \"0\" debe ser mayor que cero";
        QTest::newRow("order -5") << ExchangeTable::Ventas << sales("-5" + sale.mid(1))
                                  << "Línea 2: campo cod: \"-5\" debe ser mayor que cero";
        QTest::newRow("order 1,5") << ExchangeTable::Ventas << sales("1,5" + sale.mid(1))
                                   << "Línea 2: campo cod: \"1,5\" no es un número entero";
        QTest::newRow("unknown user") << ExchangeTable::Ventas << sales("11;7;0;14/12/2026;10:00:00;0;1000;862,07;137,93;Efectivo;1000;0")
                                      << "Línea 2: campo usuario_idusuario: el usuario 7 no existe";
        QTest::newRow("Bitcoin") << ExchangeTable::Ventas << sales("11;1;0;14/12/2026;10:00:00;0;1000;862,07;137,93;Bitcoin;1000;0")
                                 << "Línea 2: campo pago: \"Bitcoin\" no es una forma de pago conocida (Efectivo o Credito)";
        QTest::newRow("negative total") << ExchangeTable::Ventas << sales("11;1;0;14/12/2026;10:00:00;0;-1000;862,07;137,93;Efectivo;1000;0")
                                        << "Línea 2: campo total: \"-1000\" no puede ser negativo";
        QTest::newRow("hour 99:99:99") << ExchangeTable::Ventas << sales("11;1;0;14/12/2026;99:99:99;0;1000;862,07;137,93;Efectivo;1000;0")
                                       << "Línea 2: campo hora: \"99:99:99\" no es una hora válida";
        QTest::newRow("no date") << ExchangeTable::Ventas << sales("11;1;0;;10:00:00;0;1000;862,07;137,93;Efectivo;1000;0")
                                 << "Línea 2: campo fecha: está vacío";
        // The product field holds the text Perro and is accepted; only sale 1 exists, so sale 99
        // is refused.
        QTest::newRow("line of an unknown sale") << ExchangeTable::ProductosVentas << QByteArray("Perro-1-1\r\nPerro-99-1\r\n")
                                                 << "Línea 2: campo ventas_cod: la venta 99 no existe";
        // The quoted quantity -2 is read whole and then refused for being negative.
        QTest::newRow("negative quantity sold") << ExchangeTable::ProductosVentas << QByteArray("Perro-1-1\r\nAgua-1-\"-2\"\r\n")
                                                << "Línea 2: campo cantidad: \"-2\" no puede ser negativo";
        QTest::newRow("recipe of an unknown ingredient") << ExchangeTable::ProductosIngredientes << QByteArray("1-1-1\r\n1-8-1\r\n")
                                                          << "Línea 2: campo ingredientes_codingrediente: el ingrediente 8 no existe";
        // Only Administrador and Empleado are accepted as roles.
        QTest::newRow("unknown role") << ExchangeTable::Usuarios << QByteArray("5,Ana,ana,x,Empleado\r\n6,Luis,luis,x,Jefe\r\n")
                                      << "Línea 2: campo categoria: \"Jefe\" no es Administrador ni Empleado";
        QTest::newRow("empty category name") << ExchangeTable::Categorias << QByteArray("5,Postres,,\r\n6,,,\r\n")
                                             << "Línea 2: campo nombre: está vacío";
    }
    void refusedValues()
    {
        QFETCH(ExchangeTable, table);
        QFETCH(QByteArray, bad);
        tk::Folder& fx = *m_fx;
        // One row in each parent table (user 1, category 1, product 1, ingredient 1 and sale 1)
        // plus a counter of 1 give the good lines their references.
        fx.exec("INSERT INTO usuario VALUES (1, 'Admin', 'admin', 'x', 'Administrador');"
                "INSERT INTO categoria (idcategoria, nombre) VALUES (1, 'Perros');"
                "INSERT INTO producto (idproducto, categoria_idcategoria, nom, precio) VALUES (1, 1, 'Perro', 1);"
                "INSERT INTO ingredientes (codingrediente, nom, cantidad) VALUES (1, 'Pan', 1);"
                "INSERT INTO ventas (cod, usuario_idusuario) VALUES (1, 1);"
                "INSERT INTO consecutivo VALUES (1)");
        // Counted before the import, since the seeding already puts one row in most of these
        // tables.
        const QString before = fx.value(QStringLiteral("SELECT count(*) FROM %1").arg(exchangeLayout(table).table));
        QString message;
        try {
            importBytes(fx.db(), table, bad);
        } catch (const Error& e) {
            message = e.text();
        }
        QTEST(message, "message");
        QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM %1").arg(exchangeLayout(table).table)), before);
        // The counter stays 1, so even a refused sales file does not move it.
        QCOMPARE(fx.value("SELECT idconsecutivo FROM consecutivo"), QStringLiteral("1"));
    }

    // A pair is one step: good sales with a bad lines file store neither;
    // the message names the file, the line and the field. The lines may
    // refer to sales of the same import.
    void pairIsAllOrNothing()
    {
        tk::Folder& fx = *m_fx;
        // The counter starts at 4, so nextOrderNumber gives 5 while no sale is stored.
        fx.exec("INSERT INTO usuario VALUES (1, 'Admin', 'admin', 'x', 'Administrador'); INSERT INTO consecutivo VALUES (4)");
        // f closes when the lambda returns, so the bytes are on disk before an import opens the
        // file.
        auto put = [&](const QString& name, const QByteArray& bytes) {
            QFile f(fx.path(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        put("v.CSV", "20;1;0;14/12/2026;10:00:00;0;1000;862,07;137,93;Efectivo;1000;0\r\n"
                     "21;1;0;14/12/2026;11:00:00;0;2000;1724,14;275,86;Credito;0;-2000\r\n");
        put("pv.CSV", "Perro-20-1\r\nAgua-21-x\r\n");
        // Sales come first in the list; the lines of pv.CSV name sales 20 and 21, which exist only
        // inside this import.
        const QList<ImportChoice> pair = {{ExchangeTable::Ventas, fx.path("v.CSV")},
                                          {ExchangeTable::ProductosVentas, fx.path("pv.CSV")}};
        try {
            importFiles(fx.db(), pair);
            QFAIL("imported");
        } catch (const Error& e) {
            // With more than one file the message starts with the file's name.
            QCOMPARE(e.text(), QStringLiteral("Archivo \"pv.CSV\", línea 2: \"x\" no es un número válido para cantidad"));
        }
        QCOMPARE(fx.value("SELECT (SELECT count(*) FROM ventas) || '/' || (SELECT count(*) FROM producto_has_ventas)"),
                 QStringLiteral("0/0"));
        // The failed pair leaves the counter at 4, so next is still 5.
        QCOMPARE(nextOrderNumber(fx.db()), qint64(5));

        put("pv.CSV", "Perro-20-1\r\nAgua-21-2\r\n");
        // The same pair with a valid quantity; one result comes back per file, in list order.
        const QList<ImportResult> r = importFiles(fx.db(), pair);
        QCOMPARE(r.size(), 2);
        QCOMPARE(r.at(1).inserted, 2);
        QCOMPARE(fx.value("SELECT (SELECT count(*) FROM ventas) || '/' || (SELECT count(*) FROM producto_has_ventas)"),
                 QStringLiteral("2/2"));
        // 22 is one past 21, the highest sale now stored, which beats the old counter of 4.
        QCOMPARE(nextOrderNumber(fx.db()), qint64(22));
    }

    // Moving a shop: the sales file beside the users file of the same export
    // keeps each sale with its seller, by login, in a folder whose users have
    // other numbers; a number that file does not know is refused.
    void salesKeepTheirSellers()
    {
        tk::Folder& fx = *m_fx;
        // The export lives in a temporary folder apart from the test folder and is deleted when
        // from goes out of scope.
        QTemporaryDir from;
        auto put = [&](const QString& name, const QByteArray& bytes) {
            QFile f(QDir(from.path()).filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        // In the exporting shop jefe is 1, ana 2 and luis 3.
        put("Tabla_Usuario.CSV", "1,Jefe,jefe,x,Administrador\r\n2,Ana,ana,x,Empleado\r\n3,Luis,luis,x,Empleado\r\n");
        put("Tabla_Ventas.CSV", "1;2;0;14/12/2026;10:00:00;0;1000;862,07;137,93;Efectivo;1000;0\r\n"
                                "2;3;0;14/12/2026;11:00:00;0;2000;1724,14;275,86;Efectivo;2000;0\r\n"
                                "3;1;0;14/12/2026;12:00:00;0;3000;2586,21;413,79;Efectivo;3000;0\r\n");
        // The new folder's first administrator, then the imported users.
        fx.exec("INSERT INTO usuario VALUES (1, 'Nueva', 'nueva', 'x', 'Administrador')");
        importFile(fx.db(), ExchangeTable::Usuarios, QDir(from.path()).filePath("Tabla_Usuario.CSV"));
        // The existing admin keeps 1 and the imported users take 2, 3 and 4 in file order, so ana
        // moves from 2 to 3.
        QCOMPARE(fx.rows("SELECT idusuario, usuario FROM usuario ORDER BY idusuario"),
                 (QList<QStringList>{{"1", "nueva"}, {"2", "jefe"}, {"3", "ana"}, {"4", "luis"}}));
        // With the users file in the same folder, sale 1's seller 2 is read as ana and stored as
        // 3, sale 2's seller 3 as luis (4) and sale 3's seller 1 as jefe (2).
        importFile(fx.db(), ExchangeTable::Ventas, QDir(from.path()).filePath("Tabla_Ventas.CSV"));
        QCOMPARE(fx.rows("SELECT v.cod, u.usuario FROM ventas v JOIN usuario u ON u.idusuario = v.usuario_idusuario ORDER BY v.cod"),
                 (QList<QStringList>{{"1", "ana"}, {"2", "luis"}, {"3", "jefe"}}));

        // Seller 9 is not in the users file next to this one.
        put("Tabla_Ventas.CSV", "4;2;0;14/12/2026;10:00:00;0;1000;862,07;137,93;Efectivo;1000;0\r\n"
                                "5;9;0;14/12/2026;11:00:00;0;2000;1724,14;275,86;Efectivo;2000;0\r\n");
        try {
            importFile(fx.db(), ExchangeTable::Ventas, QDir(from.path()).filePath("Tabla_Ventas.CSV"));
            QFAIL("imported");
        } catch (const Error& e) {
            QCOMPARE(e.text(), QStringLiteral("Archivo \"Tabla_Ventas.CSV\", línea 2: campo usuario_idusuario: el usuario 9 "
                                              "no está en el archivo de usuarios junto al de ventas"));
        }
        QCOMPARE(fx.value("SELECT count(*) FROM ventas"), QStringLiteral("3"));
    }

    // Moving a catalogue into a folder that already holds the demo categories
    // under the same numbers: the products file beside the categories file
    // of the same export keeps each product in its category, by name; a
    // category that is not stored here is refused, naming it. Without the
    // categories file the numbers are taken as they come.
    void productsKeepTheirCategories()
    {
        // The shared folder is replaced by one built with tk::Folder(true); the check below shows
        // it starts with six categories, and every later test runs on this folder.
        m_fx.reset();
        m_fx = std::make_unique<tk::Folder>(true);
        tk::Folder& fx = *m_fx;
        QCOMPARE(fx.rows("SELECT idcategoria, nombre FROM categoria ORDER BY idcategoria"),
                 (QList<QStringList>{{"1", "Hamburguesas"}, {"2", "Perros"}, {"3", "Pizzas"}, {"4", "Arepas"},
                                     {"5", "Gaseosas"}, {"6", "Jugos"}}));
        QTemporaryDir from;
        const QString products = QDir(from.path()).filePath("Tabla_Producto.CSV");
        auto put = [&](const QString& name, const QByteArray& bytes) {
            QFile f(QDir(from.path()).filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        };
        // Here Jugos is 6 and Perros 2; the file has them as 1 and 2, perros in lower case, plus
        // Postres at 3 and Helados at 8.
        put("Tabla_Categoria.CSV", "1,Jugos,jugos.jpg,\r\n2,perros,perros.jpg,\r\n3,Postres,postres.jpg,\r\n"
                                   "8,Helados,helados.jpg,\r\n");
        importFile(fx.db(), ExchangeTable::Categorias, QDir(from.path()).filePath("Tabla_Categoria.CSV"));
        // Only Helados is added, under its own number 8: Jugos and perros match stored names, and
        // Postres is not stored, as the first refusal below confirms.
        QCOMPARE(fx.rows("SELECT idcategoria, nombre FROM categoria WHERE idcategoria > 6"),
                 (QList<QStringList>{{"8", "Helados"}}));

        // The file's category 1 (Jugos) becomes 6 here, 2 becomes Perros despite the lower case in
        // the file, and 8 becomes Helados.
        put("Tabla_Producto.CSV", "20,1,Jugo de mora,3500,,\r\n21,2,Perro ranchero,9500,,\r\n22,8,Helado,2000,,\r\n");
        importFile(fx.db(), ExchangeTable::Productos, products);
        QCOMPARE(fx.rows("SELECT p.idproducto, p.nom, c.nombre FROM producto p JOIN categoria c "
                         "ON c.idcategoria = p.categoria_idcategoria WHERE p.idproducto >= 20 ORDER BY 1"),
                 (QList<QStringList>{{"20", "Jugo de mora", "Jugos"}, {"21", "Perro ranchero", "Perros"},
                                     {"22", "Helado", "Helados"}}));

        // Refused whole, naming the line and the category.
        const QList<QPair<QByteArray, QString>> refused = {
            {"23,8,Paleta,1500,,\r\n24,3,Torta,4000,,\r\n",
             "Archivo \"Tabla_Producto.CSV\", línea 2: campo categoria_idcategoria: la categoría \"Postres\" (número 3 en "
             "el archivo de categorías) no existe: importe primero la tabla de categorías o, si su número ya es de otra "
             "categoría aquí, créela en la ventana de categorías"},
            {"23,8,Paleta,1500,,\r\n24,9,Torta,4000,,\r\n",
             "Archivo \"Tabla_Producto.CSV\", línea 2: campo categoria_idcategoria: la categoría 9 no está en el archivo "
             "de categorías junto al de productos"},
        };
        for (const auto& [bytes, message] : refused) {
            put("Tabla_Producto.CSV", bytes);
            try {
                importFile(fx.db(), ExchangeTable::Productos, products);
                QFAIL("imported");
            } catch (const Error& e) {
                QCOMPARE(e.text(), message);
            }
            QCOMPARE(fx.value("SELECT count(*) FROM producto"), QStringLiteral("12"));
        }

        // Created here under a number of its own, the category takes them.
        fx.exec("INSERT INTO categoria VALUES (NULL, 'Postres', 'postres.jpg', '')");
        // Postres, inserted just above with a NULL key, took the next number, 9, since 8 is
        // Helados.
        put("Tabla_Producto.CSV", "24,3,Torta,4000,,\r\n");
        importFile(fx.db(), ExchangeTable::Productos, products);
        // The file's category 3 is Postres by name, now stored as 9.
        QCOMPARE(fx.rows("SELECT categoria_idcategoria FROM producto WHERE idproducto = 24"), (QList<QStringList>{{"9"}}));

        // No categories file: the numbers as they are.
        QVERIFY(QFile::remove(QDir(from.path()).filePath("Tabla_Categoria.CSV")));
        put("Tabla_Producto.CSV", "25,3,Pizza mexicana,7000,,\r\n");
        importFile(fx.db(), ExchangeTable::Productos, products);
        // With no categories file the 3 stays 3, which here is Pizzas.
        QCOMPARE(fx.rows("SELECT categoria_idcategoria FROM producto WHERE idproducto = 25"), (QList<QStringList>{{"3"}}));
    }

    // A file saved again by a Spanish spreadsheet: dates as dd/mm/yy or
    // dd/mm/yyyy, every field quoted, empty quoted fields, an inventory line
    // quoted whole with a decimal comma. What is ambiguous is refused with
    // its line.
    void spreadsheetEditedFiles()
    {
        TK_SQLITE_ONLY("lo guardado se lee con quote() de SQLite");
        tk::Folder& fx = *m_fx;
        fx.exec("INSERT INTO usuario VALUES (1, 'Admin', 'admin', 'x', 'Administrador')");
        // Every field is quoted; 14/12/26 reads as 2026-12-14 and 1/2/2026 as 2026-02-01.
        importBytes(fx.db(), ExchangeTable::Ventas,
                    "\"30\";\"1\";\"0\";\"14/12/26\";\"10:00:00\";\"0\";\"1000\";\"862,07\";\"137,93\";\"Efectivo\";\"\";\"\"\r\n"
                    "\"31\";\"1\";\"\";\"1/2/2026\";\"10:00:00\";\"0\";\"1000\";\"862,07\";\"137,93\";\"Credito\";\"0\";\"-1000\"\r\n");
        QCOMPARE(fx.rows("SELECT cod, fecha, quote(cliente_cedula), quote(pagado), quote(sub) FROM ventas ORDER BY cod"),
                 (QList<QStringList>{{"30", "2026-12-14", "'0'", "NULL", "862.07"}, {"31", "2026-02-01", "''", "0", "862.07"}}));
        importBytes(fx.db(), ExchangeTable::Inventario,
                    "\"ID=7-NOM=Queso-CANT=2,5-FI=01/02/26-FV=15/02/2026-UN=Libra\"\r\n"
                    "\"ID=8\"-\"NOM=Pan\"-\"CANT=3\"-\"FI=\"-\"FV=\"-\"UN=Unidad\"\r\n");
        QCOMPARE(fx.rows("SELECT codingrediente, nom, quote(cantidad), quote(fechaingreso), quote(fechaven), unidad FROM ingredientes ORDER BY 1"),
                 (QList<QStringList>{{"7", "Queso", "2.5", "'2026-02-01'", "'2026-02-15'", "Libra"},
                                     {"8", "Pan", "3.0", "''", "''", "Unidad"}}));
        for (const QByteArray& bad : {QByteArray("\"32\";\"1\";\"0\";\"12/14/26\";\"10:00:00\";\"0\";\"1\";\"1\";\"0\";\"Efectivo\";\"1\";\"0\"\r\n"),
                                      QByteArray("\"32\";\"1\";\"0\";\"14-12-2026\";\"10:00:00\";\"0\";\"1\";\"1\";\"0\";\"Efectivo\";\"1\";\"0\"\r\n"),
                                      QByteArray("\"32\";\"1\";\"0\";\"14/12/2026\";\"10:00:00\";\"0\";\"1.000,50\";\"1\";\"0\";\"Efectivo\";\"1\";\"0\"\r\n")}) {
            QString message;
            try {
                importBytes(fx.db(), ExchangeTable::Ventas, bad);
            } catch (const Error& e) {
                message = e.text();
            }
            QVERIFY2(message.startsWith("Línea 1: "), qPrintable(message));
        }
        // Only sales 30 and 31 from the first import remain.
        QCOMPARE(fx.value("SELECT count(*) FROM ventas"), QStringLiteral("2"));
    }

    void missingFile()
    {
        tk::Folder& fx = *m_fx;
        const QString path = fx.path(QStringLiteral("no-existe.CSV"));
        // The missing path must raise FileError from importFile.
        QVERIFY_THROWS_EXCEPTION(FileError, importFile(fx.db(), ExchangeTable::ProductosVentas, path));
    }

    // Keys: a client whose cedula is stored keeps its data; a login stored in
    // other capitals is skipped; two-column keys compare the stored text
    // exactly ("05" is not "5").
    void keys()
    {
        tk::Folder& fx = *m_fx;
        fillAll(fx);
        // 101 is already stored, so its line is skipped and the row keeps the name Pérez, Ana; 104
        // is new, giving 4 + 1 = 5 clients.
        importBytes(fx.db(), ExchangeTable::Clientes, "101,Otro,Nombre,1,x,\r\n104,Nueva,Cliente,2,y,\r\n");
        QCOMPARE(fx.value("SELECT nom FROM cliente WHERE cedula = '101'"), QStringLiteral("Pérez, Ana"));
        QCOMPARE(fx.value("SELECT count(*) FROM cliente"), QStringLiteral("5"));

        // A login twice in one file (in other capitals) is refused, naming
        // both lines; a login stored in other capitals is skipped.
        QVERIFY_THROWS_EXCEPTION(Error, importBytes(fx.db(), ExchangeTable::Usuarios,
                                                    "9,Nuevo,nuevo,abc,Empleado\r\n9,Nuevo,NUEVO,abc,Empleado\r\n"));
        // PEPE matches the stored pepe regardless of case and is skipped, so only nuevo is
        // inserted; both lines carry 9, which the new number replaces.
        const ImportResult u = importBytes(fx.db(), ExchangeTable::Usuarios,
                                           "9,Otra,PEPE,abc,Empleado\r\n9,Nuevo,nuevo,abc,Empleado\r\n");
        QCOMPARE(u.lines, 2);
        QCOMPARE(u.inserted, 1);
        // A server's key sequence does not take back the key of the refused
        // file: the next one is given.
        QCOMPARE(fx.rows("SELECT idusuario, nombre FROM usuario WHERE usuario = 'nuevo'"),
                 (QList<QStringList>{{fx.pg ? "4" : "3", "Nuevo"}}));

        fx.exec("INSERT INTO ventas (cod) VALUES (41)");
        // ('05', 1) and ('2', 40) are stored by fillAll and are skipped; '005' differs as text
        // from '05', and sale 41 was just added, so two rows go in.
        const ImportResult v = importBytes(fx.db(), ExchangeTable::ProductosVentas, "05-1-9\r\n005-1-9\r\n2-40-9\r\n2-41-9\r\n");
        QCOMPARE(v.inserted, 2);
        QCOMPARE(fx.rows("SELECT producto_idproducto, ventas_cod, cantidad FROM producto_has_ventas WHERE cantidad = 9"),
                 (QList<QStringList>{{"005", "1", "9"}, {"2", "41", "9"}}));
        // The pair (1, 1) is stored and (1, 3) is new, so one row goes in.
        const ImportResult r = importBytes(fx.db(), ExchangeTable::ProductosIngredientes, "1-1-7\r\n1-3-7\r\n");
        QCOMPARE(r.inserted, 1);
        // A pair twice in one file is refused, naming both lines.
        try {
            importBytes(fx.db(), ExchangeTable::ProductosIngredientes, "2-1-7\r\n2-3-7\r\n2-3-8\r\n");
            QFAIL("imported");
        } catch (const Error& e) {
            QCOMPARE(e.text(), QStringLiteral("Línea 3: campos producto_idproducto y ingredientes_codingrediente: \"2\" y "
                                              "\"3\" se repiten; ya están en la línea 2"));
        }
        QCOMPARE(fx.value("SELECT count(*) FROM producto_has_ingredientes WHERE producto_idproducto = 2"), QStringLiteral("1"));
    }

    // Imported users sign in with the password they had.
    void usersKeepTheirPassword()
    {
        tk::Folder& fx = *m_fx;
        // The stored value is passwordDigest's output bound as a parameter; the password text
        // holds commas, a semicolon, a hyphen and quotes.
        fx.db().Exec(QStringLiteral("INSERT INTO usuario VALUES (NULL, 'Ana Ruiz', 'ana', ?, 'Empleado')"),
                     {passwordDigest(QStringLiteral("clave, con; todo-\"raro\""))});
        fx.db().Exec(QStringLiteral("INSERT INTO usuario VALUES (NULL, 'Jefe', 'jefe', ?, 'Administrador')"),
                     {passwordDigest(QStringLiteral("1234"))});
        const QByteArray bytes = exportTable(fx.db(), ExchangeTable::Usuarios);
        // All users are replaced by one admin with login root, so both exported logins are new
        // here and get new numbers.
        fx.exec(QStringLiteral("DELETE FROM usuario; INSERT INTO usuario VALUES (1, 'Nuevo admin', 'root', 'x', 'Administrador')"));
        QCOMPARE(importBytes(fx.db(), ExchangeTable::Usuarios, bytes).inserted, 2);
        // A sign-in matches the login regardless of case and the digest exactly, and must find
        // exactly one row.
        auto signsIn = [&](const QString& login, const QString& password) {
            return fx.db()
                .Select(QStringLiteral("SELECT idusuario FROM usuario WHERE usuario = ? COLLATE NOCASE AND clave = ?"),
                        {login, passwordDigest(password)})
                .size()
                == 1;
        };
        QVERIFY(signsIn(QStringLiteral("ANA"), QStringLiteral("clave, con; todo-\"raro\"")));
        QVERIFY(signsIn(QStringLiteral("jefe"), QStringLiteral("1234")));
        // A different password gives a different digest and no row.
        QVERIFY(!signsIn(QStringLiteral("jefe"), QStringLiteral("12345")));
    }

    // After a sales file the next order number is past every stored order:
    // the file's line count, or the highest stored number when higher.
    void orderCounter_data()
    {
        // A negative lines value writes its absolute value of lines, numbered from 501 instead of
        // 1.
        QTest::addColumn<QString>("before");  // SQL run first
        QTest::addColumn<int>("lines");
        QTest::addColumn<qint64>("next");
        QTest::newRow("empty tables") << QString() << 40 << qint64(41);
        // A counter of 900 before the import does not survive it: 40 lines give 41.
        QTest::newRow("counter far ahead") << "INSERT INTO consecutivo VALUES (900)" << 40 << qint64(41);
        QTest::newRow("higher order stored")
            << "INSERT INTO consecutivo VALUES (3); INSERT INTO ventas (cod) VALUES (100)" << 40 << qint64(101);
        // Lines -5 give orders 501 to 505; the highest, 505, beats the line count 5, so next is
        // 506.
        QTest::newRow("file numbers above its line count") << "INSERT INTO consecutivo VALUES (3)" << -5 << qint64(506);
    }

    void orderCounter()
    {
        tk::runCase([&] {
            QFETCH(QString, before);
            QFETCH(int, lines);
            tk::Folder& fx = *m_fx;
            // Every generated sale names seller 1.
            fx.exec("INSERT INTO usuario VALUES (1, 'Admin', 'admin', 'x', 'Administrador')");
            if (!before.isEmpty())
                fx.exec(before);
            QByteArray file;
            const int n = std::abs(lines);
            for (int i = 1; i <= n; ++i) {
                // Positive lines number orders 1 to n; negative ones 501 to 500 + n.
                const int cod = lines < 0 ? 500 + i : i;
                file += QByteArray::number(cod) + ";1;0;14/12/2026;10:00:00;0;1000;862,07;137,93;Efectivo;1000;0\r\n";
            }
            const ImportResult r = importBytes(fx.db(), ExchangeTable::Ventas, file);
            // lines counts the lines read, here n.
            QCOMPARE(r.lines, n);
            QTEST(nextOrderNumber(fx.db()), "next");
            // The number offered next is not already a stored order.
            QVERIFY(!orderNumberTaken(fx.db(), nextOrderNumber(fx.db())));
        });
    }

    // A sales file that stops at a bad line stores none of its sales and
    // leaves the counter as it was.
    void orderCounterAfterFailure()
    {
        tk::Folder& fx = *m_fx;
        fx.exec("INSERT INTO usuario VALUES (1, 'Admin', 'admin', 'x', 'Administrador')");
        // With the counter at 2, next is 3 before the import.
        fx.exec(QStringLiteral("INSERT INTO consecutivo VALUES (2)"));
        const QByteArray file = "10;1;0;14/12/2026;10:00:00;0;1000;862,07;137,93;Efectivo;1000;0\r\n"
                                "11;1;0;14/12/2026;10:00:00;0;1000;862,07;137,93;Efectivo;1000;0\r\n"
                                "12;1;0;ayer;10:00:00;0;1000;862,07;137,93;Efectivo;1000;0\r\n";
        QVERIFY_THROWS_EXCEPTION(Error, importBytes(fx.db(), ExchangeTable::Ventas, file));
        QCOMPARE(fx.value("SELECT count(*) FROM ventas"), QStringLiteral("0"));
        // Still 3: neither 10 nor 11 moved the counter.
        QCOMPARE(nextOrderNumber(fx.db()), qint64(3));
    }

    // "Todo" writes the ten files; without the folder "Exportar" nothing is
    // written and the error says why.
    void exportEverything()
    {
        tk::Folder& fx = *m_fx;
        fillAll(fx);
        // exportAll writes into the folder's Exportar directory, which init creates.
        exportAll(fx.db());
        for (const ExchangeLayout& s : exchangeTables()) {
            // fixedFile holds a path with backslashes; they are turned into slashes before the
            // file is read back.
            const QString rel = QString(s.fixedFile).replace(QLatin1Char('\\'), QLatin1Char('/'));
            // Each written file holds the same bytes exportTable returns for that table.
            QCOMPARE(fx.fileBytes(rel), exportTable(fx.db(), s.id));
        }
        QVERIFY(QDir(fx.path(QStringLiteral("Exportar"))).removeRecursively());
        QVERIFY_THROWS_EXCEPTION(FileError, exportAll(fx.db()));
        // The failed export does not create the folder itself.
        QVERIFY(!QFileInfo::exists(fx.path(QStringLiteral("Exportar"))));
    }

    // Progress runs from 0 to the row or line count.
    void progress()
    {
        tk::Folder& fx = *m_fx;
        fillAll(fx);
        QList<QPair<int, int>> seen;
        // record keeps every (progress, maximum) pair reported.
        auto record = [&](int p, int m) { seen.append({p, m}); };
        exportTable(fx.db(), ExchangeTable::Ventas, record);
        // Ventas holds three rows after fillAll, so the export goes from (0, 3) to (3, 3); only
        // the first and last reports are checked.
        QCOMPARE(seen.first(), (QPair<int, int>(0, 3)));
        QCOMPARE(seen.last(), (QPair<int, int>(3, 3)));
        seen.clear();
        importBytes(fx.db(), ExchangeTable::Clientes, "1,a,b,c,d,\r\n2,a,b,c,d,\r\n3,a,b,c,d,\r\n", record);
        // For this three-line client file the expected reports run from (0, 2) to (2, 2).
        QCOMPARE(seen.first(), (QPair<int, int>(0, 2)));
        QCOMPARE(seen.last(), (QPair<int, int>(2, 2)));
    }

private:
    // Owned through unique_ptr so productsKeepTheirCategories can replace the folder and
    // cleanupTestCase can destroy it.
    std::unique_ptr<tk::Folder> m_fx;
};

// QTEST_MAIN supplies main, which builds the Qt application and runs ExchangeTest; the moc file
// included next provides the meta-object code for the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(ExchangeTest)
#include "tst_exchange.moc"
