// The ingredient list operations without windows: adding with the name rule,
// changing, deleting one and all, checked against the stored rows.
#include "domainkit.h"

#include "inventory/ingredients.h"

using namespace trv;

namespace {

// The one base record for these tests; each test changes only the fields it needs, usually the
// name, and keeps the rest.
IngredientData tomato()
{
    return {QStringLiteral("Tomate"), 12.5, QStringLiteral("2026-01-02"), QStringLiteral("2026-02-03"),
            QStringLiteral("Kilos")};
}

// Joins each stored row's five columns with '|' and the rows with ';' in code order, so one string
// compare checks both content and order. One stored tomato gives
// "Tomate|12.5|2026-01-02|2026-02-03|Kilos", and an empty table gives an empty string.
QString ingredientRows(tk::Folder& fx)
{
    QStringList out;
    for (const QStringList& r : fx.rows("SELECT nom, cantidad, fechaingreso, fechaven, unidad FROM ingredientes "
                                        "ORDER BY codingrediente"))
        out << r.join(QLatin1Char('|'));
    return out.join(QLatin1Char(';'));
}

} // namespace

class IngredientOpsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addsUnderANewCode()
    {
        tk::Folder fx;
        QVERIFY(addIngredient(fx.db(), tomato()));
        QCOMPARE(ingredientRows(fx), QStringLiteral("Tomate|12.5|2026-01-02|2026-02-03|Kilos"));
    }

    // The rows pin the name rule: the whole name is compared without regard to case, and this
    // includes ñ against Ñ. A longer or shorter name is free, so "Toma" is not taken by "Tomate".
    void nameTaken_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::newRow("same") << "Tomate" << "Tomate" << true;
        QTest::newRow("other case") << "Tomate" << "TOMATE" << true;
        QTest::newRow("ñ against Ñ") << "Piña" << "PIÑA" << true;
        QTest::newRow("Ñ against ñ") << "PIÑA" << "piña" << true;
        QTest::newRow("other name") << "Tomate" << "Tomates" << false;
        QTest::newRow("part of a name") << "Tomate" << "Toma" << false;
    }
    void nameTaken()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        tk::Folder fx;
        IngredientData d = tomato();
        d.name = stored;
        QVERIFY(addIngredient(fx.db(), d));
        QCOMPARE(ingredientNameTaken(fx.db(), typed), taken);
        d.name = typed;
        // A second add with the same name must fail and leave one row, while a free name is stored
        // as a second row; the count below checks both outcomes.
        QCOMPARE(addIngredient(fx.db(), d), !taken);
        QCOMPARE(fx.value("SELECT count(*) FROM ingredientes"), taken ? QStringLiteral("1") : QStringLiteral("2"));
    }

    void modifiesByCode()
    {
        tk::Folder fx;
        QVERIFY(addIngredient(fx.db(), tomato()));
        // The table holds just the one row added above, so this query yields its code.
        const qint64 code = fx.value("SELECT codingrediente FROM ingredientes").toLongLong();
        const IngredientData changed{QStringLiteral("Tomate chonto"), 3, QString(), QStringLiteral("2026-05-06"),
                                     QStringLiteral("Unidades")};
        QVERIFY(modifyIngredient(fx.db(), code, changed));
        // The whole number 3 reads back as "3.0", and an empty entry date is stored as an empty
        // field between the bars.
        QCOMPARE(ingredientRows(fx), QStringLiteral("Tomate chonto|3.0||2026-05-06|Unidades"));
        // Code + 1 matches no row, so the modify reports false and the stored row must stay
        // exactly as it was.
        QVERIFY(!modifyIngredient(fx.db(), code + 1, tomato()));
        QCOMPARE(ingredientRows(fx), QStringLiteral("Tomate chonto|3.0||2026-05-06|Unidades"));
    }

    void deletesOneOrAll()
    {
        tk::Folder fx;
        IngredientData d = tomato();
        for (const char* name : {"Tomate", "Cebolla", "Queso"}) {
            d.name = QString::fromUtf8(name);
            QVERIFY(addIngredient(fx.db(), d));
        }
        // Deleting by the code of the middle row leaves the other two in their insertion order.
        deleteIngredient(fx.db(), fx.value("SELECT codingrediente FROM ingredientes WHERE nom = 'Cebolla'").toLongLong());
        QCOMPARE(fx.rows("SELECT nom FROM ingredientes ORDER BY codingrediente"),
                 (QList<QStringList>{{"Tomate"}, {"Queso"}}));
        deleteAllIngredients(fx.db());
        QCOMPARE(fx.value("SELECT count(*) FROM ingredientes"), QStringLiteral("0"));
    }
};

QTEST_MAIN(IngredientOpsTest)
#include "tst_ingredient_ops.moc"
