/*
 * Qt Test cases for the database layer. They cover numbered SQL entries read from the
 * Consultas.txt catalogue, queries opened from those entries, one-off statements, row-by-row
 * cursors, data sources that feed a grid, transactions, and databases that cannot be opened or
 * written. Each slot builds its own tk::Fixture, which supplies a directory and a database handle.
 * When constructed with true the fixture seeds rows; without it, the exact counts in the tests
 * show the tables they read start empty. Data-driven slots pair a _data method, which declares the
 * columns and rows, with the slot of the same name, which reads them back with QFETCH.
 */
#include "catalogue_gen.h"
#include "testkit.h"
#include "store/datasource.h"

#include <QSignalSpy>

#include <QRandomGenerator>
#include <QTableView>

using namespace trv;

namespace {
// Replaces the fixture's catalogue with the given bytes, and Truncate drops any longer old
// content. QVERIFY inside a void helper only returns from the helper, so a failed open ends this
// function but not the calling test.
void writeCatalogue(tk::Fixture& fx, const QByteArray& text)
{
    QFile f(fx.path("Consultas.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}
} // namespace

class BaseTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ---- numbered queries
    void numberedQueryText_data()
    {
        // Each row gives catalogue text, the entry number asked for and the expected statement; a
        // null QString means no entry is found, which is distinct from an empty statement.
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("sql");
        // A marker is <n> at the start of a line and the terminator matches without regard to
        // case; the statement is the lines in between, joined with \n, with neither marker nor
        // terminator.
        QTest::newRow("two lines, terminator in lower case")
            << "<5>\nSELECT 1\nAS x\n<end>\n" << 5 << "SELECT 1\nAS x";
        QTest::newRow("first of two entries wins") << "<3>\nSELECT 'a'\n<END>\n<3>\nSELECT 'b'\n<END>\n" << 3
                                                   << "SELECT 'a'";
        // A leading space keeps the line from being a marker, so entry 3 is not found.
        QTest::newRow("blank before the marker is not found") << " <3>\nSELECT 1\n<END>\n" << 3 << QString();
        QTest::newRow("missing number") << "<1>\nSELECT 1\n<END>\n" << 4 << QString();
        // With no terminator before the end of the text, the last line ("WHERE x") is dropped,
        // leaving two lines.
        QTest::newRow("last entry without terminator loses its last line")
            << "<2>\nSELECT 1\nFROM t\nWHERE x" << 2 << "SELECT 1\nFROM t";
        // With no terminator of its own, entry 1 takes in the next marker line and its body and
        // stops at the first <END>.
        QTest::newRow("entry without terminator runs on") << "<1>\nA\n<2>\nB\n<END>\n" << 1 << "A\n<2>\nB";
        // The line right after a marker belongs to the body even when it is <END>, so the entry
        // ends at the second <END>.
        QTest::newRow("line after the marker always belongs") << "<1>\n<END>\nX\n<END>\n" << 1 << "<END>\nX";
        // Lone \r line ends are split by textLines just like \n.
        QTest::newRow("CR line ends") << "<6>\rSELECT 6\r<END>\r" << 6 << "SELECT 6";
        // A marker on the final line yields an empty statement, not a null one.
        QTest::newRow("marker on the last line") << "x\n<7>" << 7 << "";
    }
    void numberedQueryText()
    {
        QFETCH(QString, file);
        QFETCH(int, n);
        QFETCH(QString, sql);
        // The result is also compared on isNull because QString equality treats null and empty
        // strings as equal, so QCOMPARE alone could not tell a missing entry from an empty one.
        const QString got = trv::numberedQueryText(textLines(file), n);
        QCOMPARE(got.isNull(), sql.isNull());
        QCOMPARE(got, sql);
    }

    // An engine's own entry comes before the plain one; without one, the
    // plain entry serves every engine.
    void taggedEntries_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("sql");
        // One catalogue with a plain entry 2 followed by one tagged postgresql, shared by the
        // first three rows.
        const QString both = "<2>\nSELECT 'todos'\n<END>\n<2 postgresql>\nSELECT 'servidor'\n<END>\n";
        // The tagged entry wins for its own tag even though it comes after the plain one.
        QTest::newRow("own entry after the plain one") << both << "postgresql" << "SELECT 'servidor'";
        QTest::newRow("plain entry without a tag") << both << QString() << "SELECT 'todos'";
        QTest::newRow("other tag reads the plain entry") << both << "otro" << "SELECT 'todos'";
        QTest::newRow("only the plain entry") << "<2>\nSELECT 'todos'\n<END>\n" << "postgresql" << "SELECT 'todos'";
        // A null tag looks only at plain entries, so a catalogue holding only a tagged 2 gives
        // null.
        QTest::newRow("only the own entry is not plain") << "<2 postgresql>\nSELECT 1\n<END>\n" << QString() << QString();
        QTest::newRow("neither") << "<3>\nSELECT 3\n<END>\n" << "postgresql" << QString();
    }
    void taggedEntries()
    {
        QFETCH(QString, file);
        QFETCH(QString, tag);
        QFETCH(QString, sql);
        // Always asks for entry 2, passing the row's tag as the third argument.
        const QString got = trv::numberedQueryText(textLines(file), 2, tag);
        QCOMPARE(got.isNull(), sql.isNull());
        QCOMPARE(got, sql);
    }

    void loadNumberedQueryOpensTheQuery()
    {
        // Seeded fixture: entry 5 of the installed catalogue lists the nine seeded products with
        // their category name.
        tk::Fixture fx(true);
        TQuery products(fx.db());
        products.LoadNumbered(5);
        QVERIFY(products.Active());
        QCOMPARE(products.FieldNames(),
                 QStringList({"ID_Producto", "Nombre", "Precio", "Nombre_Categoria", "Imagen"}));
        QCOMPARE(products.RecordCount(), 9);
        QCOMPARE(products.Text("Nombre_Categoria"), QString("Hamburguesas"));
        // Each query holds its own list: loading another leaves this one as it was.
        TQuery users(fx.db());
        users.LoadNumbered(6);
        QVERIFY(users.Active());
        // Entry 6 must not expose a column named clave in any letter case.
        QVERIFY(!users.FieldNames().contains("clave", Qt::CaseInsensitive));
        // Rechecking the products after the users query opened shows the two TQuery objects keep
        // separate rows.
        QCOMPARE(products.RecordCount(), 9);
        QCOMPARE(products.Text("Nombre_Categoria"), QString("Hamburguesas"));
    }

    // Loading 5 first leaves the query open. This lets the test show that a failing
    // LoadNumbered(4) closes it, clears its SQL and empties the bound data source, and shows no
    // dialog.
    void loadingUnknownNumberLeavesQueryClosedAndEmpty()
    {
        tk::Fixture fx(true);
        TQuery list(fx.db());
        TDataSource source;
        source.SetDataSet(&list);
        list.LoadNumbered(5);
        list.LoadNumbered(4);
        QVERIFY(!list.Active());
        QCOMPARE(list.SQL(), QString());
        QCOMPARE(source.rowCount(), 0);
        // Entry 4 is absent from the installed catalogue, which the database reports as a null
        // string.
        QVERIFY(fx.db().NumberedQuery(4).isNull());
        QVERIFY(fx.dialogs.shown.isEmpty());
    }

    void missingCatalogueRaisesFileError()
    {
        tk::Fixture fx;
        // With the catalogue file removed, LoadNumbered throws FileError, and the SQL set
        // beforehand is cleared rather than left in place.
        QVERIFY(QFile::remove(fx.path("Consultas.txt")));
        TQuery list(fx.db());
        list.SetSQL("SELECT 1");
        QVERIFY_THROWS_EXCEPTION(FileError, list.LoadNumbered(1));
        QVERIFY(!list.Active());
        QCOMPARE(list.SQL(), QString());
    }

    void badSqlInCatalogueGivesSqliteMessage()
    {
        tk::Fixture fx;
        // The only entry names a table that does not exist, so the DbError raised on opening
        // carries SQLite's own message after the fixed prefix.
        writeCatalogue(fx, "<1>\nSELECT * FROM nada\n<END>\n");
        try {
            TQuery list(fx.db());
            list.LoadNumbered(1);
            // Reached only if LoadNumbered returns without throwing.
            QFAIL("no error");
        } catch (const DbError& e) {
            QCOMPARE(e.text(), QString("Error de la base de datos. Detalle de SQLite: no such table: nada"));
        }
    }

    // Random bytes and mutated catalogues: the loader never crashes and
    // either finds a statement or not.
    void randomCatalogueNeverBreaks()
    {
        // A fixed seed makes every run mutate the same bytes, so a failure repeats.
        QRandomGenerator rng(42);
        QFile f(QStringLiteral(":/install/Consultas.txt"));
        // Resources are registered before the open call that reads the :/install file.
        trv::initResources();
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray real = f.readAll();
        // There are 2000 rounds. Each round copies the real catalogue and overwrites between 1 and
        // 19 random bytes, since bounded(1, 20) excludes 20.
        for (int i = 0; i < 2000; ++i) {
            QByteArray data = real;
            for (int e = rng.bounded(1, 20); e > 0; --e) {
                const int pos = rng.bounded(data.size());
                // Picks one of the 15 characters of the literal, excluding its closing NUL. The
                // set favours marker, line-end, digit and terminator characters, plus 0xff, which
                // is not valid UTF-8 on its own.
                data[pos] = "<>\r\n0123ENDend\xff"[rng.bounded(15)];
            }
            // Rounds 0, 400, 800, 1200 and 1600 instead use 200000 copies of one random byte,
            // including NUL or line ends.
            if (i % 400 == 0)
                data = QByteArray(200000, char(rng.bounded(256)));
            const QStringList lines = textLines(QString::fromUtf8(data));
            // Asks for numbers both present in and absent from the catalogue. The results are
            // discarded, because only finishing without a crash is checked.
            for (int n : {1, 2, 3, 5, 6, 9, 10, 11, 4})
                trv::numberedQueryText(lines, n);
        }
    }

    // ---- the installed catalogue's entries
    void installedEntriesReturnTheColumnsTheirCallersRead_data()
    {
        // Pairs each installed entry with the exact column list, in order, that it must return.
        QTest::addColumn<int>("n");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("1 clients") << 1
            << QStringList{"CC", "Nombre", "Apellido", "Telefono", "Direccion", "Ultima_Compra", "Fecha_Nacimiento", "Correo"};
        QTest::newRow("2 ingredients") << 2
            << QStringList{"Codigo", "Nombre", "Cantidad", "Fecha_Ingreso", "Fecha_Vencimiento", "Unidad", "Dias"};
        QTest::newRow("3 categories") << 3 << QStringList{"Nombre", "Nombre_Imagen"};
        QTest::newRow("5 products") << 5 << QStringList{"ID_Producto", "Nombre", "Precio", "Nombre_Categoria", "Imagen"};
        QTest::newRow("9 day") << 9 << QStringList{"Nombre", "Apellido", "Cumple", "Correo"};
        QTest::newRow("10 week") << 10 << QStringList{"Nombre", "Apellido", "Cumple", "Correo"};
        QTest::newRow("11 month") << 11 << QStringList{"Nombre", "Apellido", "Cumple", "Correo"};
    }
    void installedEntriesReturnTheColumnsTheirCallersRead()
    {
        QFETCH(int, n);
        QFETCH(QStringList, columns);
        tk::Fixture fx(true);
        TQuery list(fx.db());
        list.LoadNumbered(n);
        // Comparing QStringList checks order as well as the names.
        QCOMPARE(list.FieldNames(), columns);
    }

    void clientListLeavesOutTheGenericClient()
    {
        tk::Fixture fx(true);
        // Adds the generic client with key '0' to the four seeded ones. Entry 1 must still give 4
        // rows, none of them with '0' in the first column.
        fx.exec("INSERT INTO cliente VALUES ('0','XXXXXXX','XXXXXXX','########','XXXXXXXXXX',NULL,'','')");
        TQuery list(fx.db());
        list.LoadNumbered(1);
        QCOMPARE(list.RecordCount(), 4);
        for (const Row& r : list.Rows())
            QVERIFY(r.at(0).toString() != "0");
    }

    void daysLeftCountsFromTodayInUtc()
    {
        tk::Fixture fx;
        // Today is taken in UTC, matching the day the entry counts from.
        const QDate today = QDateTime::currentDateTimeUtc().date();
        // Inserts three ingredients entered today, expiring today, three days ago and in seven
        // days. Column 6 (Dias) of entry 2 must then read 0, -3 and 7, in insertion order.
        fx.exec(QString("INSERT INTO ingredientes VALUES (NULL,'Hoy',1,'%1','%1','Unidad'),"
                        "(NULL,'Vencido',1,'%1','%2','Unidad'),(NULL,'Semana',1,'%1','%3','Unidad')")
                    .arg(today.toString(Qt::ISODate), today.addDays(-3).toString(Qt::ISODate),
                         today.addDays(7).toString(Qt::ISODate)));
        TQuery list(fx.db());
        list.LoadNumbered(2);
        QList<qint64> days;
        for (const Row& r : list.Rows())
            days << r.at(6).toLongLong();
        QCOMPARE(days, (QList<qint64>{0, -3, 7}));
    }

    void birthdayListsIgnoreTheYear()
    {
        tk::Fixture fx;
        // Local date here, unlike the UTC date used for the expiry test.
        const QDate today = QDate::currentDate();
        // dayOfWeek is 1 for Monday, so this steps back to this week's Monday; on a Thursday (4),
        // for example, it adds -3 days.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        // When today is Monday, Tuesday is used instead, so the second birthday falls this week
        // but never today.
        const QDate otherDay = today == monday ? monday.addDays(1) : monday;  // this week, not today
        // Builds a 1980 date on the given month and day, capping the day at 28 so the date is
        // valid in any month.
        auto born = [](const QDate& d) { return QDate(1980, d.month(), qMin(d.day(), 28)).toString(Qt::ISODate); };
        // Keep today's day exactly (the 28 cap only matters for other days).
        const QString todayBirth = QString("1980-%1").arg(today.toString("MM-dd"));
        // Hoy is born today in 1980, Lunes on otherDay in 1990 and Otro two months ahead. The
        // generic '0' client is also born today, and Vacio has an empty birth date. Different
        // years test that only month and day count.
        fx.exec(QString("INSERT INTO cliente VALUES ('1','Hoy','A','1','d',NULL,'%1','h@x.co'),"
                        "('2','Lunes','B','1','d',NULL,'%2',''),"
                        "('3','Otro','C','1','d',NULL,'%3',''),"
                        "('0','XXXXXXX','XXXXXXX','#','X',NULL,'%1',''),"
                        "('4','Vacio','D','1','d',NULL,'','')")
                    .arg(todayBirth, QString("1990-%1").arg(otherDay.toString("MM-dd")),
                         born(today.addMonths(2))));
        TQuery list(fx.db());
        // Reloads the same TQuery for each entry and collects column 0 (Nombre).
        auto names = [&](int n) {
            list.LoadNumbered(n);
            QStringList out;
            for (const Row& r : list.Rows())
                out << r.at(0).toString();
            return out;
        };
        // Only Hoy: the generic client born today and the empty date are both left out of the day
        // list.
        QCOMPARE(names(9), QStringList{"Hoy"});
        // The week list holds Hoy and Lunes but not Otro, which is two months away; the month list
        // also excludes Otro.
        QVERIFY(names(10).contains("Hoy"));
        QVERIFY(names(10).contains("Lunes"));
        QVERIFY(!names(10).contains("Otro"));
        QVERIFY(names(11).contains("Hoy"));
        QVERIFY(!names(11).contains("Otro"));
        // FieldNames reflects the last load, entry 11.
        QCOMPARE(list.FieldNames(), QStringList({"Nombre", "Apellido", "Cumple", "Correo"}));
    }

    // ---- one-off statements
    void oneOffStatementsReadAndWriteRows()
    {
        tk::Fixture fx(true);
        Tbase& db = fx.db();
        // Select returns all rows at once; the seeded table holds 14 ingredients in rowid order.
        const QList<Row> rows = db.Select("SELECT * FROM ingredientes ORDER BY rowid");
        QCOMPARE(rows.size(), 14);
        QCOMPARE(rows.first().at(1).toString(), QString("Pan hamburguesa"));
        QCOMPARE(rows.last().at(1).toString(), QString("Naranja"));
        // A lookup by name ignores letter case and takes the first matching row.
        const QString byName = "SELECT codingrediente, nom, cantidad FROM ingredientes "
                               "WHERE nom = ? COLLATE NOCASE ORDER BY rowid LIMIT 1";
        // The list supplies values for the ? placeholders by position.
        const QList<Row> queso = db.Select(byName, {"QUESO"});
        QCOMPARE(queso.size(), 1);
        QCOMPARE(queso.first().at(1).toString(), QString("Queso"));
        QCOMPARE(queso.first().at(2).toDouble(), 80.0);
        // With no match, Select gives an empty list and Scalar gives a null QVariant.
        QVERIFY(db.Select(byName, {"Quesos"}).isEmpty());
        QVERIFY(db.Scalar("SELECT nom FROM ingredientes WHERE nom = ?", {"Quesos"}).isNull());
        // Exec returns the number of rows changed, and the key comes from the lookup above.
        QCOMPARE(db.Exec("UPDATE ingredientes SET cantidad = ? WHERE codingrediente = ?", {79.5, queso.first().at(0)}), 1);
        // fx.value reads the column as text, so the stored 79.5 comes back as "79.5".
        QCOMPARE(fx.value("SELECT cantidad FROM ingredientes WHERE nom='Queso'"), QString("79.5"));
        QCOMPARE(db.Exec("INSERT INTO ingredientes VALUES (NULL, ?, ?, ?, ?, ?)",
                         {"Cebolla", 10.0, "2026-01-01", "2026-02-01", "Unidad"}),
                 1);
        // LastInsertId is the key SQLite assigned to the row inserted with NULL in its key column.
        const qint64 id = db.LastInsertId();
        QCOMPARE(db.Scalar("SELECT nom FROM ingredientes WHERE codingrediente = ?", {id}), QVariant("Cebolla"));
        QCOMPARE(db.Exec("DELETE FROM ingredientes WHERE codingrediente = ?", {id}), 1);
        QCOMPARE(fx.value("SELECT count(*) FROM ingredientes WHERE nom='Cebolla'"), QString("0"));
        // A count back at 14 shows the insert and delete left the table as seeded.
        QCOMPARE(fx.value("SELECT count(*) FROM ingredientes"), QString("14"));
        // Text that a name may not hold is never stored.
        QVERIFY_THROWS_EXCEPTION(Error, db.Exec("UPDATE ingredientes SET nom = ? WHERE nom = 'Queso'", {"Que\tso"}));
        QCOMPARE(fx.value("SELECT count(*) FROM ingredientes WHERE nom='Queso'"), QString("1"));
        // A query names its columns; an unknown one is an error.
        TQuery q(db);
        q.SetSQL("SELECT * FROM ingredientes");
        q.Open();
        QCOMPARE(q.FieldNames().first(), QString("codingrediente"));
        // FieldByName throws DbError for a column the open query does not have.
        QVERIFY_THROWS_EXCEPTION(DbError, q.FieldByName("nada"));
    }

    // The rows of a large result one at a time: column names first, then
    // each value, also as the text the database writes for it.
    void readerGivesRowsOneAtATime()
    {
        tk::Fixture fx(true);
        // Read returns a Cursor owned through the unique_ptr, with 80 bound as the lower bound on
        // cantidad.
        const std::unique_ptr<Cursor> rows =
            fx.db().Read("SELECT nom, cantidad, codingrediente, NULL AS nada FROM ingredientes WHERE cantidad >= ? ORDER BY rowid", {80});
        QCOMPARE(rows->columns(), QStringList({"nom", "cantidad", "codingrediente", "nada"}));
        QStringList names;
        while (rows->next()) {
            names << rows->value(0).toString();
            // type reports each value's stored SQLite type: cantidad is Real, the key Integer and
            // the NULL literal Null.
            QCOMPARE(rows->type(1), ValueType::Real);
            QCOMPARE(rows->type(2), ValueType::Integer);
            QCOMPARE(rows->type(3), ValueType::Null);
            QVERIFY(rows->value(3).isNull());
            if (names.last() == QLatin1String("Queso"))
                QCOMPARE(rows->text(1).toByteArray(), QByteArray("80.0"));
        }
        QVERIFY(names.contains("Queso"));
        // The cursor visited exactly as many rows as a separate count finds.
        QCOMPARE(names.size(), fx.value("SELECT count(*) FROM ingredientes WHERE cantidad >= 80").toInt());
        // Once past the end, next keeps returning false.
        QVERIFY(!rows->next());
        // A bad statement makes Read itself throw, before any call to next.
        QVERIFY_THROWS_EXCEPTION(DbError, fx.db().Read("SELECT * FROM nada"));
    }

    void sequenceTableGivesTheNextProductKey()
    {
        tk::Fixture fx(true);
        // Reads the AUTOINCREMENT counter for producto from sqlite_sequence; the next insert with
        // a NULL key must receive that value plus one.
        const qint64 next =
            fx.db().Scalar("SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE", {"producto"}).toLongLong() + 1;
        fx.db().Exec("INSERT INTO producto VALUES (NULL, ?, ?, ?, ?, ?)", {1, "Nuevo", 100, "", ""});
        QCOMPARE(fx.db().LastInsertId(), next);
    }

    void saleLineKeepsLeadingZero()
    {
        tk::Fixture fx;
        // Binding the string "05" must store text, not the integer 5; typeof confirms the storage
        // class, and Field returns it as a QString.
        fx.db().Exec("INSERT INTO producto_has_ventas VALUES (?, ?, ?)", {"05", 1, 2});
        QCOMPARE(fx.value("SELECT producto_idproducto FROM producto_has_ventas"), QString("05"));
        QCOMPARE(fx.value("SELECT typeof(producto_idproducto) FROM producto_has_ventas"), QString("text"));
        TQuery q(fx.db());
        q.SetSQL("SELECT producto_idproducto FROM producto_has_ventas");
        q.Open();
        QCOMPARE(q.Field(0), QVariant(QString("05")));
    }

    void dateRangesIncludeBothEnds()
    {
        tk::Fixture fx;
        // Dates are ISO text, so BETWEEN compares them as strings and includes both bounds: rows
        // 1, 2 and 3 match and the February row does not.
        fx.exec("INSERT INTO ventas (cod, fecha) VALUES (1,'2026-01-01'),(2,'2026-01-15'),(3,'2026-01-31'),(4,'2026-02-01')");
        TQuery q(fx.db());
        q.SetSQL("SELECT count(*) FROM ventas WHERE fecha BETWEEN ? AND ?");
        q.Params({"2026-01-01", "2026-01-31"});
        q.Open();
        QCOMPARE(q.Field(0).toInt(), 3);
    }

    // ---- query objects and data sources
    void queryBindsParametersAsValues()
    {
        tk::Fixture fx(true);
        TQuery q(fx.db());
        q.SetSQL("SELECT nom FROM cliente WHERE nom LIKE ?");
        // The value carries quote and comment characters. Bound as a value it matches no name, so
        // the count is 0 rather than every row.
        q.Params({"%' OR 1=1 --%"});
        q.Open();
        QCOMPARE(q.RecordCount(), 0);
        // Closed before binding new parameters and opening again.
        q.Close();
        q.Params({"%aur%"});
        q.Open();
        QCOMPARE(q.Text("nom"), QString("Laura"));
        // The second constructor argument is a name that leads the error text.
        TQuery readOnly(fx.db(), "QR1");
        readOnly.SetReadOnly(true);
        readOnly.SetSQL("DELETE FROM cliente");
        // The first pass tries ExecSQL and the second tries Open. A read-only query holding a
        // DELETE must throw in both, and the table keeps its 4 seeded rows.
        for (int open = 0; open < 2; ++open) {
            try {
                if (open)
                    readOnly.Open();
                else
                    readOnly.ExecSQL();
                QFAIL("no error");
            } catch (const DbError& e) {
                QCOMPARE(e.text(), QString("QR1: consulta de solo lectura"));
            }
        }
        QCOMPARE(fx.value("SELECT count(*) FROM cliente"), QString("4"));
    }

    void dataSourceFollowsRebindingAndCursor()
    {
        tk::Fixture fx(true);
        TQuery categories(fx.db());
        TQuery ingredients(fx.db());
        TDataSource source;
        // The source is bound before the query loads, so the view must follow when LoadNumbered
        // opens it.
        source.SetDataSet(&categories);
        QTableView view;
        // bindGrid makes the source the view's model, as view.model() is read from here on.
        bindGrid(&view, &source);
        categories.LoadNumbered(3);
        QCOMPARE(view.model()->rowCount(), 6);
        QCOMPARE(view.model()->headerData(1, Qt::Horizontal).toString(), QString("Nombre_Imagen"));
        // Moving the dataset cursor moves the view's current row, and selecting a row in the view
        // moves the cursor, so both directions are checked.
        categories.Last();
        QCOMPARE(view.currentIndex().row(), 5);
        view.selectRow(2);
        QCOMPARE(categories.RecNo(), 2);
        QCOMPARE(categories.Text("Nombre"), QString("Pizzas"));
        ingredients.SetSQL("SELECT nom FROM ingredientes");
        ingredients.Open();
        // Rebinding the source switches the row and column counts to the new dataset, and closing
        // that dataset empties the view.
        source.SetDataSet(&ingredients);
        QCOMPARE(view.model()->rowCount(), 14);
        QCOMPARE(view.model()->columnCount(), 1);
        ingredients.Close();
        QCOMPARE(view.model()->rowCount(), 0);
    }

    // A long list is read as it is shown: the grid sees every row once it
    // scrolls to the end, in order, and the dataset's own count and cursor
    // see them all at once.
    void longListShowsEveryRowWhenScrolled()
    {
        tk::Fixture fx;
        // Generates 2000 clients and minimal other tables in the fixture directory, replacing the
        // default data.
        tk::CatalogueSize size;
        size.clients = 2000;
        size.products = 10;
        size.ingredients = 1;
        size.pictures = 1;
        size.categories = 1;
        tk::fillCatalogue(fx.dir.path(), size);
        TQuery list(fx.db());
        TDataSource source;
        QTableView view;
        view.resize(400, 300);
        bindGrid(&view, &source);
        view.show();
        // Counts modelReset signals: the ReloadScope block must fold the rebinding and the loading
        // into one reset.
        QSignalSpy resets(&source, &QAbstractItemModel::modelReset);
        {
            // The braces end the ReloadScope before the reset count is checked.
            ReloadScope reload(source);
            source.SetDataSet(&list);
            list.LoadNumbered(1);
        }
        QCOMPARE(resets.count(), 1);
        QAbstractItemModel* m = view.model();
        // Right after loading only a first page is read, so there are fewer than 2000 rows and
        // more can be fetched.
        QVERIFY(m->rowCount() < 2000);
        QVERIFY(m->canFetchMore(QModelIndex()));
        // generatedCedula(k) is the key of the k-th generated client and must match row k.
        QCOMPARE(m->index(0, 0).data().toString(), tk::generatedCedula(0));
        // At most 100 rounds of scrolling to the bottom and fetching; the loop ends once no more
        // rows remain.
        for (int k = 0; k < 100 && m->canFetchMore(QModelIndex()); ++k) {
            view.scrollToBottom();
            QCoreApplication::processEvents();  // lets go of the statement between pages
            m->fetchMore(QModelIndex());
        }
        QCOMPARE(m->rowCount(), 2000);
        QStringList shown, expected;
        for (int r = 0; r < 2000; ++r) {
            shown << m->index(r, 0).data().toString();
            expected << tk::generatedCedula(r);
        }
        QCOMPARE(shown, expected);

        // The count and the cursor read on by themselves.
        list.LoadNumbered(1);
        // Reloading starts over with one page. RecordCount then reads every row, and the model's
        // count follows it to 2000.
        QVERIFY(m->rowCount() < 2000);
        QCOMPARE(list.RecordCount(), 2000);
        QCOMPARE(m->rowCount(), 2000);
        list.LoadNumbered(1);
        // Last reads on to the end and moves the view's current index with it.
        list.Last();
        QCOMPARE(list.Text("CC"), tk::generatedCedula(1999));
        QCOMPARE(view.currentIndex().row(), 1999);
        list.LoadNumbered(1);
        // MoveTo reaches row 1500, past the first page, without the view scrolling.
        list.MoveTo(1500);
        QCOMPARE(list.Text("CC"), tk::generatedCedula(1500));
        int n = 0;
        // First, Next and Eof walk all 2000 rows.
        for (list.First(); !list.Eof(); list.Next())
            ++n;
        QCOMPARE(n, 2000);
        // CountUpTo stops at its limit, giving 2 of the 2000 rows.
        QCOMPARE(list.CountUpTo(2), 2);
    }

    // Rows not yet read when the program writes are read afterwards from
    // the table as it is then, and the write is not refused by the reading.
    void writesBetweenPagesAreSeen()
    {
        tk::Fixture fx;
        tk::CatalogueSize size;
        size.clients = 1000;
        size.products = 10;
        size.ingredients = 1;
        size.pictures = 1;
        size.categories = 1;
        tk::fillCatalogue(fx.dir.path(), size);
        TQuery q(fx.db());
        // The CAST condition leaves out the generic client keyed 0, giving the 1000 generated
        // rows; the DELETE below removes 1001.
        q.SetSQL("SELECT cedula, nom FROM cliente WHERE CAST(cedula AS INTEGER) <> 0 ORDER BY rowid");
        q.Open();
        QVERIFY(q.CanFetchMore());
        QVERIFY(q.FetchedCount() < 1000);
        // The statement that reads on is let go once control is back in the
        // event loop, and runs again when more rows are asked for.
        QCOMPARE(fx.db().PendingReads(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(fx.db().PendingReads(), 0);
        // Asking for more rows makes the reading statement pending again.
        q.FetchMore(1);
        QCOMPARE(fx.db().PendingReads(), 1);
        // A write lets it go first.
        fx.db().Exec("UPDATE cliente SET nom = 'Cambiado' WHERE cedula = ?", {tk::generatedCedula(999)});
        QCOMPARE(fx.db().PendingReads(), 0);
        // RecordCount reads to the end, so Value(999, 1) already holds the updated name.
        QCOMPARE(q.RecordCount(), 1000);
        QCOMPARE(q.Value(999, 1).toString(), QString("Cambiado"));
        QCOMPARE(q.Value(0, 0).toString(), tk::generatedCedula(0));
        // Walking the rows one by one with a write at each row.
        q.Open();
        QStringList walked;
        for (q.First(); !q.Eof(); q.Next()) {
            walked << q.Text("cedula");
            fx.db().Exec("UPDATE cliente SET ultima = '2026-12-14' WHERE cedula = ?", {q.Text("cedula")});
        }
        QCOMPARE(walked.size(), 1000);
        QCOMPARE(walked.last(), tk::generatedCedula(999));
        // Every row received the date, so the walk and its writes reached all 1000 rows.
        QCOMPARE(fx.value("SELECT count(*) FROM cliente WHERE ultima = '2026-12-14'"), QString("1000"));
        // Emptying the table read by a list that is still being read.
        q.Open();
        QVERIFY(q.CanFetchMore());
        // The DELETE succeeds while rows are still unread and removes all 1001 rows, the generic
        // client included.
        QCOMPARE(fx.db().Exec("DELETE FROM cliente"), 1001);
        QCOMPARE(fx.value("SELECT count(*) FROM cliente"), QString("0"));
    }

    void transactionRollsBackWhenLeftWithoutCommit()
    {
        tk::Fixture fx(true);
        try {
            // The exception leaves the scope without Commit, so the update to every row is undone.
            Transaction t(fx.db());
            fx.db().Exec("UPDATE ingredientes SET cantidad = 0");
            throw DbError("falla");
        } catch (const DbError&) {
        }
        QCOMPARE(fx.value("SELECT count(*) FROM ingredientes WHERE cantidad = 0"), QString("0"));
        {
            Transaction t(fx.db());
            fx.db().Exec("UPDATE ingredientes SET cantidad = 1 WHERE nom = ?", {"Queso"});
            // Committing before the scope ends keeps the change, which fx.value shows as "1.0" for
            // the real column.
            t.Commit();
        }
        QCOMPARE(fx.value("SELECT cantidad FROM ingredientes WHERE nom='Queso'"), QString("1.0"));
    }

    // ---- a database that cannot serve
    void missingDatabaseIsNeverCreated()
    {
        tk::Fixture fx(false, false);
        // With the database file removed, it must stay absent after constructing Tbase and after a
        // failed Select.
        QVERIFY(QFile::remove(fx.path("BD/comidas.sqlite")));
        Tbase* b = new Tbase(qApp);
        QVERIFY(!b->Connected());
        QVERIFY(!QFile::exists(fx.path("BD/comidas.sqlite")));
        try {
            b->Select("SELECT 1");
            QFAIL("no error");
        } catch (const DbError& e) {
            // Only the start of the message is fixed; startsWith allows more text after it.
            QVERIFY(e.text().startsWith("No se puede abrir la base de datos BD/comidas.sqlite. Detalle de SQLite: unable to open database file"));
        }
        QVERIFY(!QFile::exists(fx.path("BD/comidas.sqlite")));
    }

    void fileThatIsNotSqliteGivesTheLayersMessage()
    {
        tk::Fixture fx(false, false);
        QFile f(fx.path("BD/comidas.sqlite"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Writes 4096 bytes of 'x' in place of the database. Constructing Tbase records the open
        // error instead of throwing, and later use throws DbError.
        f.write(QByteArray(4096, 'x'));
        f.close();
        Tbase* b = new Tbase(qApp);
        QCOMPARE(b->OpenError(), QString("La base de datos está dañada: restaure un respaldo de la carpeta Respaldos. Detalle de SQLite: file is not a database"));
        TQuery list(*b);
        QVERIFY_THROWS_EXCEPTION(DbError, list.LoadNumbered(1));
        // The bytes are unchanged, so the failed open wrote nothing to the file.
        QCOMPARE(fx.fileBytes("BD/comidas.sqlite"), QByteArray(4096, 'x'));
    }

    void readOnlyDatabaseRefusesWritesWithItsMessage()
    {
        tk::Fixture fx(true, false);
        // The skip applies when the process can still write the file despite the permissions.
        QFile::setPermissions(fx.path("BD/comidas.sqlite"), QFileDevice::ReadOwner | QFileDevice::ReadUser);
        if (QFileInfo(fx.path("BD/comidas.sqlite")).isWritable())
            QSKIP("running as a user that writes read-only files");
        Tbase* b = new Tbase(qApp);
        // Reads still work on the read-only file: the 9 seeded products.
        QCOMPARE(b->Scalar("SELECT count(*) FROM producto").toInt(), 9);
        try {
            b->Exec("DELETE FROM producto");
            QFAIL("no error");
        } catch (const DbError& e) {
            QCOMPARE(e.text(), QString("No se puede escribir en la base de datos (revise los permisos del archivo y de la carpeta BD). Detalle de SQLite: attempt to write a readonly database"));
        }
    }
};

// QTEST_MAIN creates the application object and runs every private slot in declaration order.
QTEST_MAIN(BaseTest)
#include "tst_base.moc"
