// Several tills on one PostgreSQL database: the shop's settings (inventory
// period, numbering, stock thresholds, birthday notices) are one for the
// shop and live in the database, the till's own stay in its Config.ini; what
// one till stores reaches the others' screens without a restart. A SQLite
// shop keeps every setting in Config.ini as before.
#include "pgkit.h"
#include "salekit.h"
#include "shopkit.h"
#include "inventory/invkit.h"

#include "inventory/period.h"
#include "inventory/screens/inventario.h"
#include "inventory/stocklevel.h"
#include "pos/birthdays.h"
#include "pos/sale.h"
#include "preferences/preferences.h"
#include "store/config.h"
#include "store/copyto.h"
#include "store/schema.h"

#include <QLabel>
#include <QSignalSpy>

using namespace trv;
using tk::items;

namespace {

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

SaleRecord saleOf(qint64 shown, const QString& product)
{
    SaleRecord s;
    s.orderNo = shown;
    s.userId = QStringLiteral("1");
    s.clientCedula = QStringLiteral("123");
    s.date = QDate(2026, 12, 14);
    s.time = QTime(10, 30, 5);
    s.total = 2000;
    s.sub = 1680;
    s.iva = 320;
    s.payment = QStringLiteral("Efectivo");
    s.paid = 2000;
    s.lines = {{product, 0, 1, false, 0}};
    s.inventoryState = QStringLiteral("N");
    return s;
}

const QString kShopRows = QStringLiteral("SELECT seccion, clave, valor FROM tienda ORDER BY seccion, clave");

// The row of an ingredient in the ingredients screen's list.
int rowOf(TFinventario* w, const QString& name)
{
    TQuery& q = w->list();
    const int col = q.FieldIndex(QStringLiteral("Nombre"));
    for (int r = 0; r < q.RecordCount(); ++r) {
        if (q.Value(r, col).toString() == name)
            return r;
    }
    return -1;
}

} // namespace

class TestPgShop : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The inventory period opened at one till (here through the
    // preferences, for a past day) is the period of the other till, whose
    // file says nothing about it; closed at the other, it is closed for the
    // first.
    void periodOpenedAtOneTillIsTheShops()
    {
        const QString server = tk::pgServer();
        TK_NEED_PG(server);
        tk::PgFolder first(server);
        tk::smallShop(first);
        QTemporaryDir second;
        setupWorkingFolder(second.path(), false, first.pg.conninfo);
        QCOMPARE(first.rows(kShopRows), (QList<QStringList>{{"inventario", "controlinv", "C"}}));

        Preferences p = loadPreferences();
        QVERIFY(p.inventoryControl);
        p.pastInventoryDate = QStringLiteral("2026-12-10");
        savePreferences(first.db(), p);
        QCOMPARE(first.rows(kShopRows),
                 (QList<QStringList>{{"inventario", "controlinv", "A"}, {"inventario", "fechainv", "2026-12-10"}}));
        QVERIFY(!fileBytes(first.path(QStringLiteral("Config.ini"))).contains("controlinv"));

        // The second till, on its own folder and connection.
        delete Tbase::instancePtr();
        setWorkDir(second.path());
        new Tbase(qApp);
        const Config c = readConfig();
        QCOMPARE(c.inventoryState, QStringLiteral("A"));
        QCOMPARE(c.periodDate, QStringLiteral("2026-12-10"));
        QVERIFY(stockMayMove(c));
        // Opening it again there is refused, as at the first till.
        QCOMPARE(openInventory(base()), kMsgAlreadyOpen);
        // The way the period is closed: both keys in one save.
        iniWriteAll({{"inventario", "controlinv", "C"}, {"inventario", "fechainv", ""}});
        QVERIFY(!fileBytes(second.path() + QStringLiteral("/Config.ini")).contains("controlinv"));

        delete Tbase::instancePtr();
        setWorkDir(first.dir.path());
        new Tbase(qApp);
        QCOMPARE(readConfig().inventoryState, QStringLiteral("C"));
        QCOMPARE(readConfig().periodDate, QString());
        QCOMPARE(stockMoveRefusal(readConfig()), kMsgMustOpen);
    }

    // The preferences saved at one till: the thresholds and the numbering go
    // to the shop, what the till asks at each sale stays in its file.
    void preferencesSplitBetweenShopAndTill()
    {
        const QString server = tk::pgServer();
        TK_NEED_PG(server);
        tk::PgFolder first(server);
        tk::smallShop(first);
        QTemporaryDir second;
        setupWorkingFolder(second.path(), false, first.pg.conninfo);

        Preferences p = loadPreferences();
        p.warningMax = QStringLiteral("30");
        p.warningMin = QStringLiteral("8");
        p.alertMax = QStringLiteral("3");
        p.end = QStringLiteral("99999");
        p.askClient = false;
        p.inventoryControl = true;
        savePreferences(first.db(), p);
        QCOMPARE(first.rows(kShopRows), (QList<QStringList>{{"advertencia", "maximo", "30"},
                                                             {"advertencia", "minimo", "8"},
                                                             {"alerta", "max", "3"},
                                                             {"facturacion", "digitos", "5"},
                                                             {"facturacion", "hasta", "99999"},
                                                             {"inventario", "controlinv", "C"}}));
        const QByteArray own = fileBytes(first.path(QStringLiteral("Config.ini")));
        QVERIFY(own.contains("cliente=NO"));
        for (const char* shopKey : {"maximo", "minimo", "max=", "hasta", "digitos", "controlinv"})
            QVERIFY2(!own.contains(shopKey), shopKey);

        delete Tbase::instancePtr();
        setWorkDir(second.path());
        new Tbase(qApp);
        const Config c = readConfig();
        QCOMPARE(c.warningMax, QStringLiteral("30"));
        QCOMPARE(c.alertMax, QStringLiteral("3"));
        QCOMPARE(c.end, QStringLiteral("99999"));
        QCOMPARE(c.client, QString());   // the first till's own choice
        const StockThresholds t = stockThresholds(c);
        QCOMPARE(warningLegend(t), QStringLiteral("Advertencia: de 8 a 30"));
    }

    // A birthday list shown once a day is shown once a day for the shop,
    // not once per till.
    void birthdayListOncePerShop()
    {
        const QString server = tk::pgServer();
        TK_NEED_PG(server);
        tk::PgFolder first(server);
        QTemporaryDir second;
        setupWorkingFolder(second.path(), false, first.pg.conninfo);
        const QDate day(2026, 12, 14);
        auto ask = [&day] {
            Config c = readConfig();
            c.birthdays.always = c.birthdays.day = c.birthdays.once = true;
            QStringList shown;
            raiseBirthdayNotices(day, c, [&shown](int, const QString& title) { shown << title; });
            return shown;
        };
        QCOMPARE(ask(), QStringList{"Cumpleaños del dia"});
        QCOMPARE(first.value(QStringLiteral("SELECT valor FROM tienda WHERE clave = 'fechadia'")),
                 QStringLiteral("2026-12-14"));
        delete Tbase::instancePtr();
        setWorkDir(second.path());
        new Tbase(qApp);
        QCOMPARE(ask(), QStringList());
    }

    // With SQLite every setting stays in Config.ini and the shop's table
    // stays empty.
    void sqliteKeepsEverySettingInTheFile()
    {
        tk::Folder fx(true);
        QVERIFY(!shopSettingsInDatabase());
        QCOMPARE(openInventory(fx.db()), kMsgOpened);
        const QByteArray file = fileBytes(fx.path(QStringLiteral("Config.ini")));
        QVERIFY(file.contains("controlinv=A"));
        QVERIFY(file.contains(QByteArray("fechainv=") + today().toLatin1()));
        QCOMPARE(readConfig().inventoryState, QStringLiteral("A"));
        QCOMPARE(fx.value(QStringLiteral("SELECT count(*) FROM tienda")), QStringLiteral("0"));
        QCOMPARE(fx.value(QStringLiteral("SELECT version FROM esquema")), QString::number(latestSchemaVersion()));
        // Nothing is announced to other tills.
        QSignalSpy changed(&fx.db(), &Tbase::changedElsewhere);
        fx.db().Exec(QStringLiteral("UPDATE ingredientes SET cantidad = 1"));
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 0);
    }

    // A new shop on the server takes the shop's settings of the folder's
    // file; a copied shop those of its Config.ini, in the copy's transaction.
    void shopSettingsAreSeededFromTheFile()
    {
        const QString server = tk::pgServer();
        TK_NEED_PG(server);
        {
            tk::PgFolder demo(server, true);
            QCOMPARE(demo.rows(kShopRows), (QList<QStringList>{{"advertencia", "maximo", "20"},
                                                                {"advertencia", "minimo", "6"},
                                                                {"alerta", "max", "5"},
                                                                {"facturacion", "de", "1"},
                                                                {"facturacion", "digitos", "5"},
                                                                {"facturacion", "hasta", "10000"},
                                                                {"inventario", "controlinv", "C"}}));
        }
        tk::Folder shop(true);
        iniWriteAllFile(shop.path(QStringLiteral("Config.ini")),
                        {{"inventario", "controlinv", "A"}, {"inventario", "fechainv", "2026-12-01"},
                         {"cumple", "fechames", "12"}});
        tk::PgDatabase target(server);
        int added = 0;
        copyShopToPostgres(shop.path(QStringLiteral("BD/comidas.sqlite")), target.conninfo,
                           fileBytes(shop.path(QStringLiteral("Config.ini"))), &added);
        QCOMPARE(added, 9);
        const std::unique_ptr<Engine> pg = openPostgresDatabase(target.conninfo);
        const std::unique_ptr<Cursor> c = pg->query(kShopRows, {});
        QList<QStringList> rows;
        while (c->next())
            rows << QStringList{c->value(0).toString(), c->value(1).toString(), c->value(2).toString()};
        QCOMPARE(rows, (QList<QStringList>{{"advertencia", "maximo", "20"},
                                           {"advertencia", "minimo", "6"},
                                           {"alerta", "max", "5"},
                                           {"cumple", "fechames", "12"},
                                           {"facturacion", "de", "1"},
                                           {"facturacion", "digitos", "5"},
                                           {"facturacion", "hasta", "10000"},
                                           {"inventario", "controlinv", "A"},
                                           {"inventario", "fechainv", "2026-12-01"}}));
    }

    // A sale, a change of the catalogue and a change of the shop's settings
    // at one till reach the other till as changedElsewhere, never the till
    // that stored them.
    void otherTillIsTold()
    {
        const QString server = tk::pgServer();
        TK_NEED_PG(server);
        tk::PgFolder fx(server, false, false);
        tk::smallShop(fx);
        auto* seller = new Tbase(qApp);
        auto* watcher = new Tbase(qApp);
        QSignalSpy sold(seller, &Tbase::changedElsewhere);
        QSignalSpy told(watcher, &Tbase::changedElsewhere);

        registerSale(*seller, saleOf(1, QStringLiteral("Agua")));
        QTRY_VERIFY(told.count() >= 1);
        QCOMPARE(watcher->Scalar(QStringLiteral("SELECT count(*) FROM ventas")).toLongLong(), 1);

        told.clear();
        seller->Exec(QStringLiteral("UPDATE producto SET precio = 2500 WHERE idproducto = 3"));
        QTRY_VERIFY(told.count() >= 1);

        told.clear();
        storeShopSettings(*seller, {{"alerta", "max", "7"}});
        QTRY_VERIFY(told.count() >= 1);

        // The other way round too.
        watcher->Exec(QStringLiteral("UPDATE producto SET precio = 2600 WHERE idproducto = 3"));
        QTRY_VERIFY(sold.count() >= 1);
        delete seller;
    }

    // The counter screen of a till shows the next order number and the
    // categories another till stores, and the ingredients screen the stock
    // colours with the shop's thresholds.
    void screensFollowTheOtherTill()
    {
        const QString server = tk::pgServer();
        TK_NEED_PG(server);
        tk::PgFolder fx(server, false, false);
        tk::smallShop(fx);
        const QString icon = defaultIconNames().first();
        fx.exec(QStringLiteral("UPDATE categoria SET imagen = '%1'").arg(icon));
        trv::CurrentUser = {};
        trv::clearCloseSteps();
        ScopedScriptedDialogs dialogs;
        auto* other = new Tbase(qApp);
        new Tbase(qApp);   // this till's, the one its windows use

        Tpuntodeventaproductos* s = tk::openSale();
        QCOMPARE(items(s->LB1), QStringList{"Orden de compra Nº: 1"});
        QCOMPARE(items(s->LV1), QStringList{"Comidas"});

        registerSale(*other, saleOf(1, QStringLiteral("Agua")));
        QTRY_COMPARE(items(s->LB1), QStringList{"Orden de compra Nº: 2"});
        QCOMPARE(s->order().number, 2);

        other->Exec(QStringLiteral("INSERT INTO categoria VALUES (2, 'Bebidas', ?, '')"), {icon});
        QTRY_COMPARE(items(s->LV1), (QStringList{"Comidas", "Bebidas"}));

        WindowRegistry::reset();
        trv::clearCloseSteps();
        trv::frameActions() = {};
        delete other;
    }
    // The ingredients screen, told that another till stored something,
    // reads its list again with the stock colours and the legend with the
    // thresholds as they are now.
    void ingredientsScreenFollowsTheOtherTill()
    {
        tk::Fixture fx;
        tk::smallShop(fx);
        TFinventario* w = ik::openScreen();
        const int carne = rowOf(w, QStringLiteral("Carne"));
        QVERIFY(carne >= 0);
        QCOMPARE(w->listModel()->rowLevel(carne), StockLevel::Warning);   // 10, between 5 and 20
        fx.exec(QStringLiteral("UPDATE ingredientes SET cantidad = 2 WHERE codingrediente = 2"));
        iniWriteAllFile(fx.path(QStringLiteral("Config.ini")), {{"alerta", "max", "3"}});
        emit fx.db().changedElsewhere();
        QCOMPARE(w->listModel()->rowLevel(rowOf(w, QStringLiteral("Carne"))), StockLevel::Alert);
        QCOMPARE(tk::child<QLabel>(w, "LeyendaAlerta")->text(), QStringLiteral("Alerta: 3 o menos"));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestPgShop t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_pgshop.moc"
