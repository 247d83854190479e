#include "catalogue_gen.h"
#include "testkit.h"

#include <QSignalSpy>

#include <QRandomGenerator>
#include <QTableView>

using namespace trv;

namespace {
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
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("sql");
        QTest::newRow("two lines, terminator in lower case")
            << "<5>\nSELECT 1\nAS x\n<end>\n" << 5 << "SELECT 1\nAS x";
        QTest::newRow("first of two entries wins") << "<3>\nSELECT 'a'\n<END>\n<3>\nSELECT 'b'\n<END>\n" << 3
                                                   << "SELECT 'a'";
        QTest::newRow("blank before the marker is not found") << " <3>\nSELECT 1\n<END>\n" << 3 << QString();
        QTest::newRow("missing number") << "<1>\nSELECT 1\n<END>\n" << 4 << QString();
        QTest::newRow("last entry without terminator loses its last line")
            << "<2>\nSELECT 1\nFROM t\nWHERE x" << 2 << "SELECT 1\nFROM t";
        QTest::newRow("entry without terminator runs on") << "<1>\nA\n<2>\nB\n<END>\n" << 1 << "A\n<2>\nB";
        QTest::newRow("line after the marker always belongs") << "<1>\n<END>\nX\n<END>\n" << 1 << "<END>\nX";
        QTest::newRow("CR line ends") << "<6>\rSELECT 6\r<END>\r" << 6 << "SELECT 6";
        QTest::newRow("marker on the last line") << "x\n<7>" << 7 << "";
    }
    void numberedQueryText()
    {
        QFETCH(QString, file);
        QFETCH(int, n);
        QFETCH(QString, sql);
        const QString got = trv::numberedQueryText(textLines(file), n);
        QCOMPARE(got.isNull(), sql.isNull());
        QCOMPARE(got, sql);
    }

    void loadNumberedQueryOpensQ1AndQ9()
    {
        tk::Fixture fx(true);
        fx.db().LoadNumberedQuery(5);
        QVERIFY(fx.db().Q1.Active());
        QCOMPARE(fx.db().Q1.FieldNames(),
                 QStringList({"ID_Producto", "Nombre", "Precio", "Nombre_Categoria", "Imagen"}));
        QCOMPARE(fx.db().Q1.RecordCount(), 9);
        QCOMPARE(fx.db().Q1.Text("Nombre_Categoria"), QString("Hamburguesas"));
        fx.db().LoadNumberedQuery9(6);
        QVERIFY(fx.db().Q9.Active());
        QVERIFY(!fx.db().Q9.FieldNames().contains("clave", Qt::CaseInsensitive));
    }

    void loadingUnknownNumberLeavesQueryClosedAndEmpty()
    {
        tk::Fixture fx(true);
        fx.db().LoadNumberedQuery(5);
        fx.db().LoadNumberedQuery(4);
        QVERIFY(!fx.db().Q1.Active());
        QCOMPARE(fx.db().Q1.SQL(), QString());
        QCOMPARE(fx.db().DSQ.rowCount(), 0);
        QVERIFY(fx.dialogs.shown.isEmpty());
    }

    void missingCatalogueRaisesFileError()
    {
        tk::Fixture fx;
        QVERIFY(QFile::remove(fx.path("Consultas.txt")));
        fx.db().Q1.SetSQL("SELECT 1");
        QVERIFY_THROWS_EXCEPTION(FileError, fx.db().LoadNumberedQuery(1));
        QVERIFY(!fx.db().Q1.Active());
        QCOMPARE(fx.db().Q1.SQL(), QString());
    }

    void badSqlInCatalogueGivesSqliteMessage()
    {
        tk::Fixture fx;
        writeCatalogue(fx, "<1>\nSELECT * FROM nada\n<END>\n");
        try {
            fx.db().LoadNumberedQuery(1);
            QFAIL("no error");
        } catch (const DbError& e) {
            QCOMPARE(e.text(), QString("Error de la base de datos. Detalle de SQLite: no such table: nada"));
        }
    }

    // Random bytes and mutated catalogues: the loader never crashes and
    // either finds a statement or not.
    void randomCatalogueNeverBreaks()
    {
        QRandomGenerator rng(42);
        QFile f(QStringLiteral(":/install/Consultas.txt"));
        trv::initResources();
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray real = f.readAll();
        for (int i = 0; i < 2000; ++i) {
            QByteArray data = real;
            for (int e = rng.bounded(1, 20); e > 0; --e) {
                const int pos = rng.bounded(data.size());
                data[pos] = "<>\r\n0123ENDend\xff"[rng.bounded(15)];
            }
            if (i % 400 == 0)
                data = QByteArray(200000, char(rng.bounded(256)));
            const QStringList lines = textLines(QString::fromUtf8(data));
            for (int n : {1, 2, 3, 5, 6, 9, 10, 11, 4})
                trv::numberedQueryText(lines, n);
        }
    }

    // ---- the installed catalogue's entries
    void installedEntriesReturnTheColumnsTheirCallersRead_data()
    {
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
        fx.db().LoadNumberedQuery(n);
        QCOMPARE(fx.db().Q1.FieldNames(), columns);
    }

    void clientListLeavesOutTheGenericClient()
    {
        tk::Fixture fx(true);
        fx.exec("INSERT INTO cliente VALUES ('0','XXXXXXX','XXXXXXX','########','XXXXXXXXXX',NULL,'','')");
        fx.db().LoadNumberedQuery(1);
        QCOMPARE(fx.db().Q1.RecordCount(), 4);
        for (const Row& r : fx.db().Q1.Rows())
            QVERIFY(r.at(0).toString() != "0");
    }

    void daysLeftCountsFromTodayInUtc()
    {
        tk::Fixture fx;
        const QDate today = QDateTime::currentDateTimeUtc().date();
        fx.exec(QString("INSERT INTO ingredientes VALUES (NULL,'Hoy',1,'%1','%1','Unidad'),"
                        "(NULL,'Vencido',1,'%1','%2','Unidad'),(NULL,'Semana',1,'%1','%3','Unidad')")
                    .arg(today.toString(Qt::ISODate), today.addDays(-3).toString(Qt::ISODate),
                         today.addDays(7).toString(Qt::ISODate)));
        fx.db().LoadNumberedQuery(2);
        QList<qint64> days;
        for (const Row& r : fx.db().Q1.Rows())
            days << r.at(6).toLongLong();
        QCOMPARE(days, (QList<qint64>{0, -3, 7}));
    }

    void birthdayListsIgnoreTheYear()
    {
        tk::Fixture fx;
        const QDate today = QDate::currentDate();
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        const QDate otherDay = today == monday ? monday.addDays(1) : monday;  // this week, not today
        auto born = [](const QDate& d) { return QDate(1980, d.month(), qMin(d.day(), 28)).toString(Qt::ISODate); };
        // Keep today's day exactly (the 28 cap only matters for other days).
        const QString todayBirth = QString("1980-%1").arg(today.toString("MM-dd"));
        fx.exec(QString("INSERT INTO cliente VALUES ('1','Hoy','A','1','d',NULL,'%1','h@x.co'),"
                        "('2','Lunes','B','1','d',NULL,'%2',''),"
                        "('3','Otro','C','1','d',NULL,'%3',''),"
                        "('0','XXXXXXX','XXXXXXX','#','X',NULL,'%1',''),"
                        "('4','Vacio','D','1','d',NULL,'','')")
                    .arg(todayBirth, QString("1990-%1").arg(otherDay.toString("MM-dd")),
                         born(today.addMonths(2))));
        auto names = [&](int n) {
            fx.db().LoadNumberedQuery9(n);
            QStringList out;
            for (const Row& r : fx.db().Q9.Rows())
                out << r.at(0).toString();
            return out;
        };
        QCOMPARE(names(9), QStringList{"Hoy"});
        QVERIFY(names(10).contains("Hoy"));
        QVERIFY(names(10).contains("Lunes"));
        QVERIFY(!names(10).contains("Otro"));
        QVERIFY(names(11).contains("Hoy"));
        QVERIFY(!names(11).contains("Otro"));
        QCOMPARE(fx.db().Q9.FieldNames(), QStringList({"Nombre", "Apellido", "Cumple", "Correo"}));
    }

    // ---- table objects
    void tableObjectMovesLocatesEditsInsertsDeletes()
    {
        tk::Fixture fx(true);
        TTable& t = fx.db().TIngredientes;
        t.Open();
        QCOMPARE(t.RecordCount(), 14);
        QCOMPARE(t.FieldNames().first(), QString("codingrediente"));
        QVERIFY(t.Locate("nom", "QUESO"));
        QCOMPARE(t.Text("nom"), QString("Queso"));
        QCOMPARE(t.Field(2).toDouble(), 80.0);
        t.Edit();
        t.SetField("cantidad", 79.5);
        t.Post();
        QCOMPARE(fx.value("SELECT cantidad FROM ingredientes WHERE nom='Queso'"), QString("79.5"));
        QVERIFY(!t.Locate("nom", "Quesos"));
        t.Last();
        QCOMPARE(t.Text("nom"), QString("Naranja"));
        t.Next();
        QVERIFY(t.Eof());
        t.First();
        QCOMPARE(t.Text("nom"), QString("Pan hamburguesa"));
        const qint64 id = t.InsertRecord({QVariant(), "Cebolla", 10.0, "2026-01-01", "2026-02-01", "Unidad"});
        QCOMPARE(t.Text("nom"), QString("Cebolla"));
        QCOMPARE(t.FieldByName("codingrediente").toLongLong(), id);
        t.Delete();
        QCOMPARE(fx.value("SELECT count(*) FROM ingredientes WHERE nom='Cebolla'"), QString("0"));
        QCOMPARE(t.RecordCount(), 14);
        QVERIFY_THROWS_EXCEPTION(DbError, t.FieldByName("nada"));
        t.Close();
        QVERIFY_THROWS_EXCEPTION(DbError, t.First());
    }

    void sequenceTableGivesTheNextProductKey()
    {
        tk::Fixture fx(true);
        TTable& s = fx.db().Tsecuencia;
        s.Open();
        QVERIFY(s.Locate("name", "producto"));
        const qint64 next = s.FieldByName("seq").toLongLong() + 1;
        fx.db().TProductos.Open();
        const qint64 id = fx.db().TProductos.InsertRecord({QVariant(), 1, "Nuevo", 100, "", ""});
        QCOMPARE(id, next);
    }

    void saleLineKeepsLeadingZero()
    {
        tk::Fixture fx;
        fx.db().TProductoVenta.Open();
        fx.db().TProductoVenta.InsertRecord({"05", 1, 2});
        QCOMPARE(fx.value("SELECT producto_idproducto FROM producto_has_ventas"), QString("05"));
        QCOMPARE(fx.value("SELECT typeof(producto_idproducto) FROM producto_has_ventas"), QString("text"));
        fx.db().Q1.SetSQL("SELECT producto_idproducto FROM producto_has_ventas");
        fx.db().Q1.Open();
        QCOMPARE(fx.db().Q1.Field(0), QVariant(QString("05")));
    }

    void dateRangesIncludeBothEnds()
    {
        tk::Fixture fx;
        fx.exec("INSERT INTO ventas (cod, fecha) VALUES (1,'2026-01-01'),(2,'2026-01-15'),(3,'2026-01-31'),(4,'2026-02-01')");
        fx.db().Q1.SetSQL("SELECT count(*) FROM ventas WHERE fecha BETWEEN ? AND ?");
        fx.db().Q1.Params({"2026-01-01", "2026-01-31"});
        fx.db().Q1.Open();
        QCOMPARE(fx.db().Q1.Field(0).toInt(), 3);
    }

    // ---- query objects and data sources
    void queryBindsParametersAsValues()
    {
        tk::Fixture fx(true);
        TQuery& q = fx.db().Q4;
        q.SetSQL("SELECT nom FROM cliente WHERE nom LIKE :t");
        q.Param(":t", "%' OR 1=1 --%");
        q.Open();
        QCOMPARE(q.RecordCount(), 0);
        q.Close();
        q.Param("t", "%aur%");
        q.Open();
        QCOMPARE(q.Text("nom"), QString("Laura"));
        fx.db().QR1.SetSQL("DELETE FROM cliente");
        QVERIFY_THROWS_EXCEPTION(DbError, fx.db().QR1.ExecSQL());
        QVERIFY_THROWS_EXCEPTION(DbError, fx.db().QR1.Open());
        QCOMPARE(fx.value("SELECT count(*) FROM cliente"), QString("4"));
    }

    void dataSourceFollowsRebindingAndCursor()
    {
        tk::Fixture fx(true);
        QTableView view;
        bindGrid(&view, &fx.db().DSQ);
        fx.db().LoadNumberedQuery(3);
        QCOMPARE(view.model()->rowCount(), 6);
        QCOMPARE(view.model()->headerData(1, Qt::Horizontal).toString(), QString("Nombre_Imagen"));
        fx.db().Q1.Last();
        QCOMPARE(view.currentIndex().row(), 5);
        view.selectRow(2);
        QCOMPARE(fx.db().Q1.RecNo(), 2);
        QCOMPARE(fx.db().Q1.Text("Nombre"), QString("Pizzas"));
        fx.db().Q3.SetSQL("SELECT nom FROM ingredientes");
        fx.db().Q3.Open();
        fx.db().DSQ.SetDataSet(&fx.db().Q3);
        QCOMPARE(view.model()->rowCount(), 14);
        QCOMPARE(view.model()->columnCount(), 1);
        fx.db().Q3.Close();
        QCOMPARE(view.model()->rowCount(), 0);
    }

    // A long list is read as it is shown: the grid sees every row once it
    // scrolls to the end, in order, and the dataset's own count and cursor
    // see them all at once.
    void longListShowsEveryRowWhenScrolled()
    {
        tk::Fixture fx;
        tk::CatalogueSize size;
        size.clients = 2000;
        size.products = 10;
        size.ingredients = 1;
        size.pictures = 1;
        size.categories = 1;
        tk::fillCatalogue(fx.dir.path(), size);
        QTableView view;
        view.resize(400, 300);
        bindGrid(&view, &fx.db().DSQ);
        view.show();
        QSignalSpy resets(&fx.db().DSQ, &QAbstractItemModel::modelReset);
        {
            ReloadScope reload(fx.db().DSQ);
            fx.db().DSQ.SetDataSet(&fx.db().Q1);
            fx.db().LoadNumberedQuery(1);
        }
        QCOMPARE(resets.count(), 1);
        QAbstractItemModel* m = view.model();
        QVERIFY(m->rowCount() < 2000);
        QVERIFY(m->canFetchMore(QModelIndex()));
        QCOMPARE(m->index(0, 0).data().toString(), tk::generatedCedula(0));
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
        fx.db().LoadNumberedQuery(1);
        QVERIFY(m->rowCount() < 2000);
        QCOMPARE(fx.db().Q1.RecordCount(), 2000);
        QCOMPARE(m->rowCount(), 2000);
        fx.db().LoadNumberedQuery(1);
        fx.db().Q1.Last();
        QCOMPARE(fx.db().Q1.Text("CC"), tk::generatedCedula(1999));
        QCOMPARE(view.currentIndex().row(), 1999);
        fx.db().LoadNumberedQuery(1);
        fx.db().Q1.MoveTo(1500);
        QCOMPARE(fx.db().Q1.Text("CC"), tk::generatedCedula(1500));
        int n = 0;
        for (fx.db().Q1.First(); !fx.db().Q1.Eof(); fx.db().Q1.Next())
            ++n;
        QCOMPARE(n, 2000);
        QCOMPARE(fx.db().Q1.CountUpTo(2), 2);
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
        TQuery& q = fx.db().Q1;
        q.SetSQL("SELECT cedula, nom FROM cliente WHERE CAST(cedula AS INTEGER) <> 0 ORDER BY rowid");
        q.Open();
        QVERIFY(q.CanFetchMore());
        fx.db().Exec("UPDATE cliente SET nom = 'Cambiado' WHERE cedula = ?", {tk::generatedCedula(999)});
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
        QCOMPARE(fx.value("SELECT count(*) FROM cliente WHERE ultima = '2026-12-14'"), QString("1000"));
        // Emptying the table read by a list that is still being read.
        q.Open();
        QVERIFY(q.CanFetchMore());
        QCOMPARE(fx.db().Exec("DELETE FROM cliente"), 1001);
        QCOMPARE(fx.value("SELECT count(*) FROM cliente"), QString("0"));
    }

    void transactionRollsBackWhenLeftWithoutCommit()
    {
        tk::Fixture fx(true);
        try {
            Transaction t(fx.db());
            fx.db().Exec("UPDATE ingredientes SET cantidad = 0");
            throw DbError("falla");
        } catch (const DbError&) {
        }
        QCOMPARE(fx.value("SELECT count(*) FROM ingredientes WHERE cantidad = 0"), QString("0"));
        {
            Transaction t(fx.db());
            fx.db().Exec("UPDATE ingredientes SET cantidad = 1 WHERE nom = ?", {"Queso"});
            t.Commit();
        }
        QCOMPARE(fx.value("SELECT cantidad FROM ingredientes WHERE nom='Queso'"), QString("1.0"));
    }

    // ---- a database that cannot serve
    void missingDatabaseIsNeverCreated()
    {
        tk::Fixture fx(false, false);
        QVERIFY(QFile::remove(fx.path("BD/comidas.sqlite")));
        Tbase* b = new Tbase(qApp);
        QVERIFY(!b->Connected());
        QVERIFY(!QFile::exists(fx.path("BD/comidas.sqlite")));
        try {
            b->Select("SELECT 1");
            QFAIL("no error");
        } catch (const DbError& e) {
            QVERIFY(e.text().startsWith("No se puede abrir la base de datos BD/comidas.sqlite. Detalle de SQLite: unable to open database file"));
        }
        QVERIFY(!QFile::exists(fx.path("BD/comidas.sqlite")));
    }

    void fileThatIsNotSqliteGivesTheLayersMessage()
    {
        tk::Fixture fx(false, false);
        QFile f(fx.path("BD/comidas.sqlite"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
        f.close();
        Tbase* b = new Tbase(qApp);
        QCOMPARE(b->OpenError(), QString("La base de datos está dañada: restaure un respaldo de la carpeta Respaldos. Detalle de SQLite: file is not a database"));
        QVERIFY_THROWS_EXCEPTION(DbError, b->LoadNumberedQuery(1));
        QCOMPARE(fx.fileBytes("BD/comidas.sqlite"), QByteArray(4096, 'x'));
    }

    void readOnlyDatabaseRefusesWritesWithItsMessage()
    {
        tk::Fixture fx(true, false);
        QFile::setPermissions(fx.path("BD/comidas.sqlite"), QFileDevice::ReadOwner | QFileDevice::ReadUser);
        if (QFileInfo(fx.path("BD/comidas.sqlite")).isWritable())
            QSKIP("running as a user that writes read-only files");
        Tbase* b = new Tbase(qApp);
        QCOMPARE(b->Scalar("SELECT count(*) FROM producto").toInt(), 9);
        try {
            b->Exec("DELETE FROM producto");
            QFAIL("no error");
        } catch (const DbError& e) {
            QCOMPARE(e.text(), QString("No se puede escribir en la base de datos (revise los permisos del archivo y de la carpeta BD). Detalle de SQLite: attempt to write a readonly database"));
        }
    }
};

QTEST_MAIN(BaseTest)
#include "tst_base.moc"
