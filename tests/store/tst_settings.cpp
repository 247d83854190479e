/*
 * Checks the settings file code: iniRead, iniWrite and iniExists work on Config.ini in the working
 * folder that tk::Folder sets up, while iniValue and iniWithValue read and edit the file's bytes
 * held in memory. Sections and keys match whatever their letter case, and a value is the rest of
 * the line after the first '='. A write changes only its own line and keeps every other byte. The
 * fuzz case feeds both byte functions mangled input.
 */
#include "domainkit.h"

#include <QRandomGenerator>

using namespace trv;

class SettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsMissingFileAsEmptyWithoutCreatingIt()
    {
        tk::Folder fx;
        QVERIFY(!QFile::exists(fx.path("Config.ini")));
        QCOMPARE(iniRead("inventario", "controlinv"), QString());
        QVERIFY(!QFile::exists(fx.path("Config.ini")));
        QVERIFY(!iniExists());
    }

    void keyAndSectionIgnoreLetterCase()
    {
        tk::Folder fx;
        iniWrite("facturacion", "Pre", "A");
        QCOMPARE(iniRead("FACTURACION", "pre"), QString("A"));
        // The second write finds the key despite its different case and replaces the line, so the
        // file keeps the first spelling of section and key.
        iniWrite("Facturacion", "PRE", "B");  // same key, written once
        QCOMPARE(fx.fileBytes("Config.ini"), QByteArray("[facturacion]\nPre=B\n"));
    }

    void valueIsRestOfLineAfterFirstEquals()
    {
        // The key is trimmed before matching, but the value keeps its spaces and any later '='.
        QCOMPARE(iniValue("[s]\nk = a=b \n", "s", "k"), QString(" a=b "));
        QCOMPARE(iniValue("[s]\r\nk=1\r\n[t]\r\nk=2\r\n", "t", "k"), QString("2"));
        // A key above the first section header belongs to no section, so it is not found in s.
        QCOMPARE(iniValue("k=0\n[s]\nother=1\n", "s", "k"), QString());
        QCOMPARE(iniValue("[ s ]\nk=1", "S", "K"), QString("1"));  // no final line break
        QCOMPARE(iniValue("\xEF\xBB\xBF[s]\nk=1\n", "s", "k"), QString("1"));  // UTF-8 mark
    }

    void writeKeepsOtherLinesByteForByte_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        // The untouched lines keep their CR LF endings, and the rewritten line keeps the file's
        // spelling "x".
        QTest::newRow("replace value, CR LF kept")
            << QByteArray("; nota\r\n[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n") << "a" << "X" << "9"
            << QByteArray("; nota\r\n[a]\r\nx=9\r\n\r\n[b]\r\ny=2\r\n");
        // The new key goes after the section's last line that holds text, before the blank line
        // that separates it from [b].
        QTest::newRow("new key after the section's last line")
            << QByteArray("[a]\nx=1\n\n[b]\ny=2\n") << "a" << "z" << "3"
            << QByteArray("[a]\nx=1\nz=3\n\n[b]\ny=2\n");
        QTest::newRow("new key in the last section, file without final break")
            << QByteArray("[inventario]\ncontrolinv=C") << "inventario" << "fechainv" << "2026-01-02"
            << QByteArray("[inventario]\ncontrolinv=C\nfechainv=2026-01-02\n");
        QTest::newRow("new section at the end, file without final break")
            << QByteArray("[a]\nx=1") << "c" << "k" << "v" << QByteArray("[a]\nx=1\n[c]\nk=v\n");
        // Each CR LF or lone LF in the value becomes one space, so the value cannot start a new
        // line.
        QTest::newRow("line break in value stays one line")
            << QByteArray("[a]\n") << "a" << "m" << "uno\r\ndos\nTres" << QByteArray("[a]\nm=uno dos Tres\n");
        QTest::newRow("bytes that are not UTF-8 survive")
            << QByteArray("[a]\nx=\xff\xfe\n[b]\ny=1\n") << "b" << "y" << "2"
            << QByteArray("[a]\nx=\xff\xfe\n[b]\ny=2\n");
    }
    void writeKeepsOtherLinesByteForByte()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        QCOMPARE(iniWithValue(before, section, key, value), after);
        // Reading back gives the value with the same line break replacement that the write made.
        QCOMPARE(iniValue(after, section, key), QString(value).replace("\r\n", " ").replace('\n', ' '));
    }

    void writeIsOnDiskWhenItReturns()
    {
        tk::Folder fx;
        iniWrite("inventario", "controlinv", "A");
        iniWrite("inventario", "fechainv", "2026-12-14");
        QCOMPARE(fx.fileBytes("Config.ini"), QByteArray("[inventario]\ncontrolinv=A\nfechainv=2026-12-14\n"));
        // Found whatever the letter case of the file name.
        QVERIFY(QFile::rename(fx.path("Config.ini"), fx.path("CONFIG.INI")));
        QCOMPARE(iniRead("inventario", "controlinv"), QString("A"));
        QVERIFY(iniExists());
    }

    void unwritableFileGivesFileError()
    {
        tk::Folder fx;
        // A folder in place of the file makes the write fail, and the failure is thrown as
        // FileError.
        QDir().mkpath(fx.path("Config.ini"));  // a folder where the file should be
        QVERIFY_THROWS_EXCEPTION(FileError, iniWrite("a", "b", "c"));
    }

    // Random bytes and mutations of a real settings file, with and without
    // its final line break: reading and writing never crash, a key written
    // into a new section or into one the file has reads back, other sections
    // are kept.
    void randomContentNeverBreaks()
    {
        // A fixed seed gives the same 3000 inputs on every run.
        QRandomGenerator rng(20261214);
        const QByteArray seed = "[general]\r\ncliente=SI\r\n[facturacion]\r\nPre=16T\r\nregimen=COMUN\r\n";
        for (int i = 0; i < 3000; ++i) {
            // Odd rounds use the full text and even rounds drop its final CR LF.
            QByteArray data = i % 2 ? seed : seed.chopped(2);
            const int edits = rng.bounded(1, 12);
            for (int e = 0; e < edits; ++e) {
                // The qMax keeps the bound at 1 or more, so an empty buffer still gets position 0.
                const int pos = rng.bounded(qMax<int>(1, data.size()));
                const char c = "[]=\r\n\x00\xff ab"[rng.bounded(11)];
                switch (rng.bounded(3)) {
                case 0: data.insert(pos, c); break;
                case 1: if (!data.isEmpty()) data.remove(pos, 1); break;
                default: if (!data.isEmpty()) data[pos] = char(rng.bounded(256));
                }
            }
            if (i % 500 == 0)
                data += QByteArray(100000, 'x');
            // The result is not checked; the call only has to return.
            iniValue(data, "facturacion", "pre");
            const QByteArray out = iniWithValue(data, "zona", "clave", "valor");
            QCOMPARE(iniValue(out, "zona", "clave"), QString("valor"));
            // Everything before the last two input bytes must come through unchanged. When the
            // input is shorter than two bytes, left() gives an empty array and the check always
            // passes.
            QVERIFY(out.startsWith(data.left(data.size() - 2)));
            const QByteArray inside = iniWithValue(data, "facturacion", "clave", "valor");
            QCOMPARE(iniValue(inside, "facturacion", "clave"), QString("valor"));
            QCOMPARE(iniValue(inside, "general", "cliente"), iniValue(data, "general", "cliente"));
        }
    }
};

QTEST_MAIN(SettingsTest)
#include "tst_settings.moc"
