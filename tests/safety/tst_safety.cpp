// Data safety: the inventory period's two keys saved together and the rule
// for an open period without a date; the one rule for stored text; searches
// that take "%" and "_" literally; database errors in Spanish.
#include "store/config.h"
#include "inventory/invkit.h"
#include "testkit.h"

#include "catalogue/catalogue_ops.h"
#include "inventory/period.h"
#include "pos/placeorder.h"
#include "shell/screens/guard.h"
#include "store/backup.h"
#include "store/startcheck.h"
#include "store/text.h"

#include <QLineEdit>
#include <sys/stat.h>
#include <unistd.h>

using namespace trv;

namespace {

QStringList g_saves;
void countSave(const QString& path, SaveStep step)
{
    if (step == SaveStep::Commit)
        g_saves << QFileInfo(path).fileName();
}

void setState(const QString& s, const QString& d)
{
    iniWriteAll({{"inventario", "controlinv", s}, {"inventario", "fechainv", d}});
}

// The next order: one burger, no client chosen (the generic client), paid
// exactly in cash today at 12:00, under the settings of the folder.
SaleRecord oneBurger()
{
    Order o;
    o.number = nextOrderNumber(base());
    o.lines = {{"Hamburguesa sencilla", 8500, 1}};
    Payment p;
    p.discount = 0;
    p.paid = 8500;
    return saleRecord(o, p, "1", QDateTime(QDate::currentDate(), QTime(12, 0)), readConfig());
}

// Gives a file or folder the mode `mode` for the life of the object, then
// its own again.
class Mode {
public:
    Mode(const QString& path, mode_t mode) : m_path(QFile::encodeName(path))
    {
        struct stat st {};
        ::stat(m_path.constData(), &st);
        m_old = st.st_mode & 07777;
        ::chmod(m_path.constData(), mode);
    }
    ~Mode() { ::chmod(m_path.constData(), m_old); }
    Mode(const Mode&) = delete;
    Mode& operator=(const Mode&) = delete;

    // Whether this process may still do `what` (W_OK, R_OK) there: the
    // superuser may, whatever the mode says.
    bool stillMay(int what) const { return ::access(m_path.constData(), what) == 0; }

private:
    QByteArray m_path;
    mode_t m_old = 0;
};

#define SKIP_UNLESS_MODE_HOLDS(mode, what)                                                                   \
    if ((mode).stillMay(what))                                                                                \
    QSKIP("This user writes and reads whatever the file mode says (the superuser): chmod cannot make the fault")

QStringList folderEntries(const QString& path)
{
    QStringList out = QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    out.removeAll(QStringLiteral("BD"));
    return out;
}

const QString kAskDamaged = QStringLiteral(
    "El archivo de ajustes %1 está dañado: %2. Sin sus ajustes Trivanta no conoce el estado del inventario ni la "
    "numeración de las órdenes, y no puede vender.\n\n¿Desea crearlo de nuevo con los valores por defecto? El "
    "archivo dañado se guardará aparte como %3. Si responde No, Trivanta se cierra sin cambiar nada.");
const QString kRebuilt = QStringLiteral(
    "El archivo de ajustes %1 se creó con los valores por defecto; el inventario queda cerrado.%2 Revise los ajustes "
    "en Preferencias.");

} // namespace

class SafetyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        setSaveProbe(nullptr);
        g_saves.clear();
    }

    // ---- the inventory period

    void openAndCloseSaveBothKeysAtOnce()
    {
        tk::Fixture fx(true);
        setSaveProbe(countSave);
        QCOMPARE(openInventory(fx.db()), kMsgOpened);
        QCOMPARE(g_saves, QStringList{"Config.ini"});
        QCOMPARE(iniRead("inventario", "controlinv"), QString("A"));
        QCOMPARE(iniRead("inventario", "fechainv"), ik::today());

        // One save of the settings; the close's backup adds its line to the
        // backup log.
        g_saves.clear();
        QCOMPARE(closeInventory(), kMsgClosed);
        QCOMPARE(g_saves, (QStringList{"Config.ini", "registro.txt"}));
        QCOMPARE(iniRead("inventario", "controlinv"), QString("C"));
        QCOMPARE(iniRead("inventario", "fechainv"), QString());

        // The question at exit, answered Yes.
        openInventory(fx.db());
        g_saves.clear();
        fx.dialogs.answer(true);
        clearCloseSteps();
        wireInventory();
        runCloseSteps();
        QCOMPARE(g_saves, (QStringList{"Config.ini", "registro.txt"}));
        QCOMPARE(iniRead("inventario", "controlinv"), QString("C"));
        QCOMPARE(iniRead("inventario", "fechainv"), QString());
    }

    void stockMayMoveOnlyWithAPeriodDate_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("open with its date") << "A" << ik::today(-3) << QString();
        QTest::newRow("open, date empty") << "A" << "" << kMsgPeriodWithoutDate;
        QTest::newRow("open, date not a date") << "A" << "14/12/2026" << kMsgPeriodWithoutDate;
        QTest::newRow("open, impossible date") << "A" << "2026-02-30" << kMsgPeriodWithoutDate;
        QTest::newRow("open, date with blanks") << "A" << " 2026-02-03" << kMsgPeriodWithoutDate;
        QTest::newRow("control off, no date") << "N" << "" << QString();
        QTest::newRow("closed") << "C" << ik::today() << kMsgMustOpen;
        QTest::newRow("no state") << "" << "" << kMsgMustOpen;
    }
    void stockMayMoveOnlyWithAPeriodDate()
    {
        QFETCH(QString, state);
        QFETCH(QString, date);
        QFETCH(QString, refusal);
        tk::Fixture fx(true);
        setState(state, date);
        QCOMPARE(stockMoveRefusal(readConfig()), refusal);
        QCOMPARE(stockMayMove(readConfig()), refusal.isEmpty());
    }

    // The sale itself refuses a period without its date, and stores nothing.
    void saleInAnOpenPeriodWithoutDateIsRefused()
    {
        tk::Fixture fx(true);
        setState("A", "");
        const auto before = fx.rows("SELECT * FROM ingredientes ORDER BY rowid");
        try {
            registerSale(fx.db(), oneBurger());
            QFAIL("sold");
        } catch (const Error& e) {
            QCOMPARE(e.text(), kMsgPeriodWithoutDate);
        }
        QCOMPARE(fx.value("SELECT count(*) FROM ventas"), QString("0"));
        QCOMPARE(fx.rows("SELECT * FROM ingredientes ORDER BY rowid"), before);

        // Closing and opening again, as the message says, makes selling work.
        QCOMPARE(closeInventory(), kMsgClosed);
        QCOMPARE(openInventory(fx.db()), kMsgOpened);
        registerSale(fx.db(), oneBurger());
        QCOMPARE(fx.value("SELECT count(*) FROM ventas"), QString("1"));
        QCOMPARE(fx.value("SELECT gastado FROM gastos WHERE ingredientes_codingrediente = 1"), QString("1.0"));
    }

    void writeOffInAnOpenPeriodWithoutDateIsRefused()
    {
        tk::Fixture fx(true);
        setState("A", "");
        TFinventario* w = ik::openScreen();
        QVERIFY(ik::moveTo("Tomate"));
        ik::click(w, "B9");
        tk::child<QLineEdit>(w, "Ebajas")->setText("3");
        ik::click(w, "B13");
        QCOMPARE(fx.dialogs.texts(), QStringList{kMsgPeriodWithoutDate});
        QCOMPARE(fx.value("SELECT count(*) FROM debajas"), QString("0"));
        QCOMPARE(fx.value("SELECT cantidad FROM ingredientes WHERE codingrediente = 4"), QString("12.0"));
    }

    // ---- stored text

    void cleanText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("clean");
        QTest::newRow("plain") << "Pan hamburguesa" << true;
        QTest::newRow("Spanish letters") << "Ñame ñandú crème" << true;
        QTest::newRow("pair of surrogates") << QString::fromUtf8("Pizza \xF0\x9F\x8D\x95") << true;
        QTest::newRow("NUL") << QString("Pan") + QChar(0) + QString("x") << false;
        QTest::newRow("tab") << "Pan\tx" << false;
        QTest::newRow("line feed") << "Pan\nx" << false;
        QTest::newRow("carriage return") << "Pan\r" << false;
        QTest::newRow("DEL") << "Pan\x7f" << false;
        QTest::newRow("C1 next line") << QString("Pan") + QChar(0x85) << false;
        QTest::newRow("right-to-left override") << QString(QChar(0x202E)) + "nap" << false;
        QTest::newRow("left-to-right embedding") << QString(QChar(0x202A)) + "pan" << false;
        QTest::newRow("first strong isolate") << QString("pan") + QChar(0x2068) << false;
        QTest::newRow("right-to-left mark") << QString("pan") + QChar(0x200F) << false;
        QTest::newRow("line separator") << QString("pan") + QChar(0x2028) << false;
        QTest::newRow("lone high surrogate") << QString("pan") + QChar(0xD83C) << false;
        QTest::newRow("lone low surrogate") << QString(QChar(0xDF55)) + "pan" << false;
    }
    void cleanText()
    {
        QFETCH(QString, text);
        QFETCH(bool, clean);
        QCOMPARE(isCleanText(text), clean);
    }

    // Every writer refuses with the same message, and nothing is stored.
    void everyWriterRefusesTheSameWay()
    {
        tk::Fixture fx(true);
        const QString bad = QString("Tom") + QChar(0) + QString("ate");
        const QString rlo = QString("Queso ") + QChar(0x202E) + QString("osoq");
        auto refused = [](const std::function<void()>& f) {
            try {
                f();
            } catch (const Error& e) {
                return e.text();
            }
            return QString("stored");
        };
        QCOMPARE(refused([&] { addCategory(rlo, "pizzas.jpg"); }), kMsgBadCharacters);
        QCOMPARE(refused([&] { addProduct({bad, "100", "Pizzas", ""}); }), kMsgBadCharacters);
        QCOMPARE(refused([&] { addClient({"77", "Ana", "Ruiz", "300", "Calle 1\n# 2", "", "a@b.co"}); }), kMsgBadCharacters);
        QCOMPARE(refused([&] { addClient({"77", "Ana", "Ruiz", "300", "Calle 1", "", rlo}); }), kMsgBadCharacters);
        // Any statement that stores text keeps to the rule.
        QCOMPARE(refused([&] { recordWriteOff(fx.db(), 4, bad, 1); }), kMsgBadCharacters);
        QCOMPARE(refused([&] { fx.db().Exec("UPDATE usuario SET nombre = ?", {rlo}); }), kMsgBadCharacters);
        QCOMPARE(fx.value("SELECT count(*) FROM categoria"), QString("6"));
        QCOMPARE(fx.value("SELECT count(*) FROM producto"), QString("9"));
        QCOMPARE(fx.value("SELECT count(*) FROM cliente WHERE cedula = '77'"), QString("0"));
        QCOMPARE(fx.value("SELECT count(*) FROM debajas"), QString("0"));
        QCOMPARE(fx.value("SELECT cantidad FROM ingredientes WHERE codingrediente = 4"), QString("12.0"));
    }

    // A NUL in an ingredient name is refused on screen; the name is not cut.
    void ingredientNameWithNulIsRefused()
    {
        tk::Fixture fx(true);
        TFinventario* w = ik::openScreen();
        const QString bad = QString("Cebolla") + QChar(0) + QString("morada");
        tk::child<QLineEdit>(w, "E2")->setText(bad);
        tk::child<QLineEdit>(w, "E3")->setText("5");
        auto* cb = tk::child<QComboBox>(w, "CB1");
        cb->setCurrentIndex(0);
        ik::click(w, "B2");
        QCOMPARE(fx.dialogs.texts("error"), QStringList{kMsgBadCharacters});
        QCOMPARE(fx.value("SELECT count(*) FROM ingredientes WHERE nom LIKE 'Cebolla%'"), QString("0"));
        // What was typed stays for correcting.
        QCOMPARE(tk::child<QLineEdit>(w, "E2")->text(), bad);
    }

    // ---- searches take the wildcards literally

    void containsPattern_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("plain") << "pan" << "%pan%";
        QTest::newRow("percent") << "50%" << "%50\\%%";
        QTest::newRow("underscore") << "a_b" << "%a\\_b%";
        QTest::newRow("backslash") << "a\\b" << "%a\\\\b%";
    }
    void containsPattern()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QCOMPARE(trv::containsPattern(text), pattern);
    }

    void ingredientSearchTakesWildcardsLiterally_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("found");  // empty: not found
        QTest::newRow("percent alone") << "%" << QStringList{"Crema 50%"};
        QTest::newRow("underscore alone") << "_" << QStringList{"Salsa_BBQ"};
        QTest::newRow("underscore is no wildcard") << "n_r" << QStringList{};
        QTest::newRow("percent is no wildcard") << "P%n" << QStringList{};
        QTest::newRow("plain text still ignores case") << "CREMA" << QStringList{"Crema 50%"};
    }
    void ingredientSearchTakesWildcardsLiterally()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, found);
        tk::Fixture fx(true);
        fx.exec("INSERT INTO ingredientes VALUES (NULL, 'Crema 50%', 5, '2026-01-01', '2027-01-01', 'CC')");
        fx.exec("INSERT INTO ingredientes VALUES (NULL, 'Salsa_BBQ', 5, '2026-01-01', '2027-01-01', 'CC')");
        TFinventario* w = ik::openScreen();
        tk::child<QLineEdit>(w, "E0")->setText(search);
        ik::click(w, "BGRAButton10");
        if (found.isEmpty()) {
            QCOMPARE(fx.dialogs.texts(), QStringList{"NO SE ENCONTRÓ EL INGREDIENTE"});
            QCOMPARE(ik::listedNames().size(), 16);
        } else {
            QCOMPARE(fx.dialogs.texts(), QStringList{});
            QCOMPARE(ik::listedNames(), found);
            QCOMPARE(tk::child<QLineEdit>(w, "E2")->text(), found.first());
        }
    }

    // ---- database errors in Spanish, SQLite's text after it

    void databaseErrorsAreSpanish()
    {
        tk::Fixture fx(true);
        try {
            fx.db().Select("SELECT * FROM nada");
            QFAIL("no error");
        } catch (const DbError& e) {
            QCOMPARE(e.text(), QString("Error de la base de datos. Detalle de SQLite: no such table: nada"));
        }
        // Shown through the error guard as it is.
        guarded([&] { fx.db().Exec("INSERT INTO nada VALUES (1)"); });
        QCOMPARE(fx.dialogs.texts("error"),
                 QStringList{"Error de la base de datos. Detalle de SQLite: no such table: nada"});
    }

    void errorKindsSayWhatHappened_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("busy") << 5 << "La base de datos está ocupada por otro programa; intente de nuevo en un momento. "
                                      "Detalle de SQLite: database is locked";
        QTest::newRow("full") << 13 << "No hay espacio en el disco para guardar en la base de datos. "
                                       "Detalle de SQLite: database or disk is full";
        QTest::newRow("corrupt") << 11 << "La base de datos está dañada: restaure un respaldo de la carpeta Respaldos. "
                                          "Detalle de SQLite: database disk image is malformed";
        QTest::newRow("read-only (extended code)") << (8 | (1 << 8))
                                                   << "No se puede escribir en la base de datos (revise los permisos del "
                                                      "archivo y de la carpeta BD). Detalle de SQLite: attempt to write a "
                                                      "readonly database";
    }
    void errorKindsSayWhatHappened()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        const QString sqlite = text.section("Detalle de SQLite: ", 1);
        QCOMPARE(databaseErrorText(code, sqlite), text);
    }
    // ---- start-up names each fault

    // A folder or file the program may not write to is named as such, never
    // as a damaged database with a restore to make.
    void readOnlyPlacesAreNamedAtStart_data()
    {
        QTest::addColumn<QString>("place");   // in the working folder; empty: the folder itself
        QTest::addColumn<QString>("message");
        QTest::newRow("working folder")
            << QString() << "Trivanta no tiene permiso para escribir en la carpeta de trabajo %1 y lo necesita para "
                            "guardar allí los ajustes, los respaldos y los archivos que produce. Dé permiso de "
                            "escritura a esa carpeta y abra Trivanta de nuevo.";
        QTest::newRow("BD folder")
            << "BD" << "Trivanta no tiene permiso para escribir en la carpeta %1 y lo necesita para guardar las ventas "
                       "en la base de datos. Dé permiso de escritura a esa carpeta y abra Trivanta de nuevo.";
        QTest::newRow("database file")
            << "BD/comidas.sqlite" << "Trivanta no tiene permiso para escribir en el archivo de la base de datos %1 y "
                                      "lo necesita para guardar las ventas. Dé permiso de escritura a ese archivo y "
                                      "abra Trivanta de nuevo.";
    }
    void readOnlyPlacesAreNamedAtStart()
    {
        QFETCH(QString, place);
        QFETCH(QString, message);
        tk::Fixture fx(false, false);
        const QString target = place.isEmpty() ? fx.dir.path() : fx.path(place);
        const QStringList before = folderEntries(fx.dir.path());
        Mode readOnly(target, QFileInfo(target).isDir() ? 0555 : 0444);
        SKIP_UNLESS_MODE_HOLDS(readOnly, W_OK);
        Starter::createWindows();
        QCOMPARE(fx.dialogs.texts(), QStringList{message.arg(target)});
        QCOMPARE(folderEntries(fx.dir.path()), before);
    }

    // A settings file that may not be written is named at start, and the
    // program goes on; a step that must save it stores nothing and says why.
    void readOnlySettingsStoreNothing()
    {
        tk::Fixture fx(true);
        const QString ini = fx.path("Config.ini");
        const QString refusal = QStringLiteral("No se pudo guardar el archivo \"%1\": el archivo es de solo lectura y "
                                               "Trivanta necesita permiso para escribir en él. El archivo anterior se "
                                               "conserva sin cambios.")
                                    .arg(ini);
        auto refused = [](const std::function<void()>& f) {
            try {
                f();
            } catch (const Error& e) {
                return e.text();
            }
            return QString("done");
        };
        const QString audits = fx.value("SELECT count(*) FROM auditoria");
        {
            const QByteArray settings = fx.fileBytes("Config.ini");
            Mode readOnly(ini, 0444);
            SKIP_UNLESS_MODE_HOLDS(readOnly, W_OK);
            QVERIFY(Starter::checkSettings());
            QCOMPARE(fx.dialogs.texts(),
                     QStringList{QStringLiteral(
                                     "Trivanta no tiene permiso para escribir en el archivo de ajustes %1 y lo necesita "
                                     "para guardar el estado del inventario y las preferencias. Dé permiso de escritura "
                                     "a ese archivo; mientras tanto no se puede abrir ni cerrar el inventario ni guardar "
                                     "las preferencias.")
                                     .arg(ini)});
            // Opening: no day's rows without the open state.
            QCOMPARE(refused([&] { openInventory(fx.db()); }), refusal);
            QCOMPARE(fx.value("SELECT count(*) FROM gastos"), QString("0"));
            QCOMPARE(fx.value("SELECT count(*) FROM auditoria"), audits);
            QCOMPARE(fx.fileBytes("Config.ini"), settings);
        }
        QCOMPARE(openInventory(fx.db()), kMsgOpened);
        const QString rows = fx.value("SELECT count(*) FROM gastos");
        const QString opened = fx.value("SELECT count(*) FROM auditoria");
        {
            const QByteArray settings = fx.fileBytes("Config.ini");
            Mode readOnly(ini, 0444);
            // Closing: no record of a close that did not happen.
            QCOMPARE(refused([] { closeInventory(); }), refusal);
            QCOMPARE(fx.value("SELECT count(*) FROM auditoria"), opened);
            QCOMPARE(fx.value("SELECT count(*) FROM gastos"), rows);
            QCOMPARE(fx.fileBytes("Config.ini"), settings);
        }
        QVERIFY(!QDir(fx.path("Respaldos")).exists() || QDir(fx.path("Respaldos")).isEmpty());
        QCOMPARE(folderEntries(fx.dir.path()).filter(".trvtmp-"), QStringList());
    }

    // A settings file that cannot be read as settings is offered to be made
    // again with the default values; the damaged one is kept aside byte for
    // byte. Declined, the program ends and nothing changes.
    void damagedSettingsAreOfferedAgain_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("accept");
        const QByteArray binary("SQLite format 3\0\x10\x00\x01\x01\xff\xfe[general]\ncliente=SI\n", 42);
        const QString vacio = QStringLiteral("está vacío");
        const QString texto = QStringLiteral("no es un archivo de texto");
        const QString claves = QStringLiteral("no tiene ningún ajuste (ninguna línea clave=valor bajo una [sección])");
        for (const bool accept : {true, false}) {
            const char* a = accept ? "accepted" : "declined";
            QTest::addRow("empty, %s", a) << QByteArray() << vacio << accept;
            QTest::addRow("blanks, %s", a) << QByteArray(" \r\n\t\n") << vacio << accept;
            QTest::addRow("binary, %s", a) << binary << texto << accept;
            QTest::addRow("keyless, %s", a) << QByteArray("Ajustes de la caja\n[general]\n\n") << claves << accept;
            QTest::addRow("keys outside sections, %s", a) << QByteArray("cliente=SI\nimpresion=NO\n") << claves << accept;
        }
    }
    void damagedSettingsAreOfferedAgain()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, what);
        QFETCH(bool, accept);
        tk::Fixture fx(false, false);
        const QString ini = fx.path("Config.ini");
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        const QStringList before = folderEntries(fx.dir.path());
        fx.dialogs.answer(accept);
        QCOMPARE(Starter::checkSettings(), accept);
        QCOMPARE(fx.dialogs.texts("ask"), QStringList{kAskDamaged.arg(ini, what, QStringLiteral("Config.ini.dañado"))});
        if (!accept) {
            QCOMPARE(fx.dialogs.texts().size(), 1);
            QCOMPARE(folderEntries(fx.dir.path()), before);
            QCOMPARE(fx.fileBytes("Config.ini"), bytes);
            return;
        }
        const QString aside = fx.path("Config.ini.dañado");
        QCOMPARE(fx.dialogs.texts("info"),
                 QStringList{kRebuilt.arg(ini, QStringLiteral(" El archivo dañado quedó guardado como %1.").arg(aside))});
        QCOMPARE(fx.dialogs.texts("error"), QStringList());
        QCOMPARE(fx.fileBytes("Config.ini"), defaultSettings());
        QCOMPARE(fx.fileBytes("Config.ini.dañado"), bytes);
        // The rebuilt file reads as a new shop's.
        const Config c = readConfig();
        QCOMPARE(c.inventoryState, QString("C"));
        QCOMPARE(c.start, QString("1"));
        QCOMPARE(c.end, QString("10000"));
        QCOMPARE(c.regime, QString("COMUN"));
        // Start-up cleans leftovers; the copy kept aside is none of them.
        removeLeftoverTempFiles(fx.dir.path());
        QStringList expected = before;
        expected << QStringLiteral("Config.ini.dañado");
        QStringList after = folderEntries(fx.dir.path());
        expected.sort();
        after.sort();
        QCOMPARE(after, expected);
    }

    // A missing settings file is offered to be made; a copy kept aside
    // earlier is never overwritten.
    void missingSettingsAndEarlierCopies()
    {
        tk::Fixture fx(false, false);
        const QString ini = fx.path("Config.ini");
        const QString ask = QStringLiteral(
            "No se encuentra el archivo de ajustes %1. Sin sus ajustes Trivanta no conoce el estado del inventario ni la "
            "numeración de las órdenes, y no puede vender.\n\n¿Desea crearlo con los valores por defecto? Si responde "
            "No, Trivanta se cierra sin cambiar nada.")
                                .arg(ini);
        const QStringList before = folderEntries(fx.dir.path());
        fx.dialogs.answer(false);
        QVERIFY(!Starter::checkSettings());
        QCOMPARE(fx.dialogs.texts(), QStringList{ask});
        QCOMPARE(folderEntries(fx.dir.path()), before);

        fx.dialogs.clear();
        fx.dialogs.answer(true);
        QVERIFY(Starter::checkSettings());
        QCOMPARE(fx.dialogs.texts(), QStringList({ask, kRebuilt.arg(ini, QString())}));
        QCOMPARE(fx.fileBytes("Config.ini"), defaultSettings());

        // Sound now: nothing is asked.
        fx.dialogs.clear();
        QVERIFY(Starter::checkSettings());
        QCOMPARE(fx.dialogs.texts(), QStringList());

        // Damaged twice: the second copy takes the next free name.
        for (const QByteArray& damaged : {QByteArray("uno"), QByteArray("dos"), QByteArray()}) {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(damaged);
            f.close();
            fx.dialogs.clear();
            fx.dialogs.answer(true);
            QVERIFY(Starter::checkSettings());
        }
        QCOMPARE(fx.fileBytes("Config.ini.dañado"), QByteArray("uno"));
        QCOMPARE(fx.fileBytes("Config.ini.dañado.2"), QByteArray("dos"));
        QCOMPARE(fx.fileBytes("Config.ini.dañado.3"), QByteArray());
        QVERIFY(QFileInfo::exists(fx.path("Config.ini.dañado.3")));
        QCOMPARE(fx.dialogs.texts("ask"),
                 QStringList{kAskDamaged.arg(ini, QStringLiteral("está vacío"), QStringLiteral("Config.ini.dañado.3"))});
    }

    // A settings file that cannot be read is named and the program ends.
    void unreadableSettingsEndTheStart()
    {
        tk::Fixture fx(true, false);
        const QString ini = fx.path("Config.ini");
        const QByteArray settings = fx.fileBytes("Config.ini");
        const QStringList before = folderEntries(fx.dir.path());
        {
            Mode unreadable(ini, 0);
            SKIP_UNLESS_MODE_HOLDS(unreadable, R_OK);
            QVERIFY(!Starter::checkSettings());
            QCOMPARE(fx.dialogs.texts(),
                     QStringList{QStringLiteral("Trivanta no puede leer el archivo de ajustes %1: no tiene permiso para "
                                                "leerlo. Dé permiso de lectura y escritura a ese archivo y abra "
                                                "Trivanta de nuevo.")
                                     .arg(ini)});
            // What reads the settings says so in Spanish too.
            QString error;
            try {
                readConfig();
            } catch (const Error& e) {
                error = e.text();
            }
            QCOMPARE(error, QStringLiteral("No se puede leer el archivo %1: no hay permiso para leerlo.").arg(ini));
        }
        QCOMPARE(fx.fileBytes("Config.ini"), settings);
        QCOMPARE(folderEntries(fx.dir.path()), before);
    }
};

QTEST_MAIN(SafetyTest)
#include "tst_safety.moc"
