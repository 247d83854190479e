#include "domainkit.h"
#include "catalogue/catalogue_ops.h"

#include <memory>

using namespace trv;

// Upper and lower case and LIKE in statements know every Spanish letter; the
// stored text stays as it was typed.
class LetterCaseTest : public QObject {
    Q_OBJECT
    std::unique_ptr<tk::Folder> folder;   // one working folder for every case

private Q_SLOTS:
    void initTestCase() { folder = std::make_unique<tk::Folder>(); }
    void cleanupTestCase() { folder.reset(); }

    void upperAndLowerKnowEverySpanishLetter_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lower");
        QTest::newRow("acute") << QString("Patacón Ají") << QString("PATACÓN AJÍ") << QString("patacón ají");
        QTest::newRow("eñe") << QString("piña ÑAME") << QString("PIÑA ÑAME") << QString("piña ñame");
        QTest::newRow("diaeresis") << QString("pingüino") << QString("PINGÜINO") << QString("pingüino");
        QTest::newRow("all vowels") << QString("áéíóúü") << QString("ÁÉÍÓÚÜ") << QString("áéíóúü");
        QTest::newRow("ascii") << QString("Mix 12") << QString("MIX 12") << QString("mix 12");
    }
    void upperAndLowerKnowEverySpanishLetter()
    {
        QFETCH(QString, stored);
        QFETCH(QString, upper);
        QFETCH(QString, lower);
        tk::Folder& fx = *folder;
        fx.db().Exec(QStringLiteral("DELETE FROM categoria WHERE idcategoria = 900"));
        fx.db().Exec(QStringLiteral("INSERT INTO categoria (idcategoria, nombre) VALUES (900, ?)"), {stored});
        const QList<Row> rows = fx.db().Select(
            QStringLiteral("SELECT upper(nombre), lower(nombre), UPPER(nombre) FROM categoria WHERE idcategoria = 900"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value(0).toString(), upper);
        QCOMPARE(rows[0].value(1).toString(), lower);
        QCOMPARE(rows[0].value(2).toString(), upper);
        // Stored as typed.
        QCOMPARE(fx.value("SELECT nombre FROM categoria WHERE idcategoria = 900"), stored);
    }

    void nullAndNumbersPassThrough()
    {
        tk::Folder& fx = *folder;
        const QList<Row> rows = fx.db().Select(QStringLiteral("SELECT upper(NULL), lower(12), upper('a') LIKE NULL"));
        QVERIFY(rows[0].value(0).isNull());
        QCOMPARE(rows[0].value(1).toString(), QString("12"));
        QVERIFY(rows[0].value(2).isNull());
    }

    void likeIgnoresLetterCaseOfEveryLetter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("jose finds JOSÉ") << QString("JOSÉ PÉREZ") << QString("%jose%") << true;
        QTest::newRow("josé finds JOSE") << QString("JOSE PEREZ") << QString("%josé%") << true;
        QTest::newRow("eñe") << QString("PIÑA COLADA") << QString("%piña%") << true;
        QTest::newRow("Ü") << QString("PINGÜINO") << QString("pingüino") << true;
        QTest::newRow("ü without diaeresis") << QString("PINGÜINO") << QString("pinguino") << true;
        QTest::newRow("ñ is not n") << QString("PIÑA") << QString("pina") << false;
        QTest::newRow("n is not ñ") << QString("PINA") << QString("piña") << false;
        QTest::newRow("decomposed ñ") << (QString("PIN") + QChar(0x0303) + QString("A")) << QString("piña") << true;
        QTest::newRow("underscore one letter") << QString("Ñame") << QString("_ame") << true;
        QTest::newRow("underscore not two") << QString("Ñame") << QString("_me") << false;
        QTest::newRow("percent inside") << QString("Ají de gallina") << QString("a%GALLINA") << true;
        QTest::newRow("whole text") << QString("ají") << QString("aj") << false;
        QTest::newRow("empty pattern") << QString("") << QString("") << true;
        QTest::newRow("escaped percent") << QString("50% menos") << QString("%50\\%%") << true;
        QTest::newRow("escaped percent literal") << QString("500 menos") << QString("%50\\%%") << false;
        QTest::newRow("escaped underscore") << QString("a_b") << QString("a\\_b") << true;
        QTest::newRow("escaped underscore literal") << QString("axb") << QString("a\\_b") << false;
    }
    void likeIgnoresLetterCaseOfEveryLetter()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        tk::Folder& fx = *folder;
        QCOMPARE(fx.db().Scalar(QStringLiteral("SELECT ? LIKE ? ESCAPE '\\'"), {text, pattern}).toInt(), int(matches));
        if (!pattern.contains(QLatin1Char('\\')))
            QCOMPARE(fx.db().Scalar(QStringLiteral("SELECT ? LIKE ?"), {text, pattern}).toInt(), int(matches));
    }

    void escapeOfTwoCharactersIsRefused()
    {
        tk::Folder& fx = *folder;
        try {
            fx.db().Scalar(QStringLiteral("SELECT 'a' LIKE 'a' ESCAPE 'xy'"));
            QFAIL("accepted");
        } catch (const DbError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains("ESCAPE"), e.what());
        }
    }

    void searchForPlainLettersFindsCapitalsWithAccents()
    {
        tk::Folder& fx = *folder;
        fx.db().Exec(QStringLiteral("INSERT INTO ingredientes (codingrediente, nom) VALUES (901, 'AJÍ DULCE'), "
                                    "(902, 'ÑAME'), (903, 'Cebolla')"));
        QCOMPARE(searchIngredientNames(QStringLiteral("ají")), QStringList{"AJÍ DULCE"});
        QCOMPARE(searchIngredientNames(QStringLiteral("ñam")), QStringList{"ÑAME"});
        QCOMPARE(searchIngredientNames(QStringLiteral("CEBOLLA")), QStringList{"Cebolla"});
    }
};

QTEST_MAIN(LetterCaseTest)
#include "tst_lettercase.moc"
