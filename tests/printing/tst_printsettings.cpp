// [impresora] in "Config.ini": defaults, every key read, bad values falling
// back to their defaults with the message the preferences show, and the
// keys written back.
#include "domainkit.h"
#include "store/config.h"

using namespace trv;
using Kind = PrinterConfig::Kind;
using Page = PrinterConfig::CodePage;
using Symbol = PrinterConfig::Symbol;

namespace {

// The keys and values printerEntries gives, as "key=value".
QStringList keys(const PrinterConfig& p)
{
    // Each entry becomes "section/key=value", so two configurations compare as ordered text lists,
    // section names included.
    QStringList out;
    for (const IniEntry& e : printerEntries(p))
        out << e.section + "/" + e.key + "=" + e.value;
    return out;
}

} // namespace

class PrintSettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void missingSectionReadsAsDefaults()
    {
        // configFromBytes parses the text given, with no file read; a text without [impresora]
        // yields every default.
        const PrinterConfig p = configFromBytes("[general]\nimpresion=SI\n").printer;
        QCOMPARE(p.kind, Kind::System);
        QCOMPARE(p.destination, QString());
        QCOMPARE(p.width, 42);
        QCOMPARE(p.codePage, Page::Cp858);
        // 19 is the number that goes with cp858, the default page.
        QCOMPARE(p.codePageNumber, 19);
        QCOMPARE(p.cut, true);
        QCOMPARE(p.drawer, false);
        QCOMPARE(p.drawerPin, 2);
        QCOMPARE(p.pulseOnMs, 50);
        QCOMPARE(p.pulseOffMs, 250);
        QCOMPARE(p.baud, 9600);
        QCOMPARE(p.symbol, Symbol::Barcode);
        QCOMPARE(p.problems, QStringList());
        // A system printer is not direct: it prints through the print dialog.
        QVERIFY(!p.direct());
    }

    void everyKeyIsRead()
    {
        // readConfig reads the Config.ini that iniWriteAll writes in the working folder.
        tk::Folder fx(false, false);
        // Each key holds a value other than its default, so each read can be seen on its own.
        iniWriteAll({{"impresora", "tipo", "serie"},
                     {"impresora", "destino", "/dev/ttyUSB0"},
                     {"impresora", "ancho", "32"},
                     {"impresora", "paginacodigos", "CP1252"},
                     {"impresora", "numeropagina", "47"},
                     {"impresora", "corte", "NO"},
                     {"impresora", "cajon", "SI"},
                     {"impresora", "pin", "5"},
                     {"impresora", "pulso", " 100 "},
                     {"impresora", "pausa", "400"},
                     {"impresora", "velocidad", "19200"},
                     {"impresora", "codigo", "qr"}});
        const PrinterConfig p = readConfig().printer;
        QCOMPARE(p.kind, Kind::Serial);
        QCOMPARE(p.destination, QString("/dev/ttyUSB0"));
        QCOMPARE(p.width, 32);
        QCOMPARE(p.codePage, Page::Cp1252);
        QCOMPARE(p.codePageNumber, 47);
        QCOMPARE(p.cut, false);
        QCOMPARE(p.drawer, true);
        QCOMPARE(p.drawerPin, 5);
        QCOMPARE(p.pulseOnMs, 100);
        QCOMPARE(p.pulseOffMs, 400);
        QCOMPARE(p.baud, 19200);
        QCOMPARE(p.symbol, Symbol::Qr);
        QCOMPARE(p.problems, QStringList());
        // A serial printer is direct.
        QVERIFY(p.direct());
    }

    // Each page has its usual "ESC t" number unless numeropagina says another.
    void codePageNumberFollowsThePage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("number");
        QTest::newRow("cp858") << "cp858" << 19;
        // The page's own number is taken when numeropagina is absent, as in these rows.
        QTest::newRow("cp850") << "cp850" << 2;
        QTest::newRow("cp1252") << "cp1252" << 16;
    }
    void codePageNumberFollowsThePage()
    {
        QFETCH(QString, page);
        const PrinterConfig p = configFromBytes(("[impresora]\npaginacodigos=" + page + "\n").toUtf8()).printer;
        QTEST(p.codePageNumber, "number");
        // codePageText gives back the lowercase name the row wrote.
        QCOMPARE(codePageText(p.codePage), page);
    }

    void badValueFallsBackWithItsMessage_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("tipo") << "tipo" << "laser"
            << "El tipo de impresora \"laser\" no es válido: use sistema, red, usb, serie o archivo";
        // 40 lies between 32 and 48 but is rejected: only those three widths are allowed.
        QTest::newRow("ancho") << "ancho" << "40"
            << "El ancho del tiquete \"40\" no es válido: use 32, 42 o 48 caracteres por línea";
        QTest::newRow("paginacodigos") << "paginacodigos" << "utf8"
            << "La página de códigos \"utf8\" no es válida: use cp858, cp850 o cp1252";
        // 256 is one past the largest value a byte holds.
        QTest::newRow("numeropagina") << "numeropagina" << "256"
            << "El número de la página de códigos en la impresora \"256\" no es válido: debe ser un número entero de 0 a 255";
        // Lower case "si" is rejected; only "SI" or "NO".
        QTest::newRow("corte") << "corte" << "si"
            << "El valor de corte del papel \"si\" no es válido: use SI o NO";
        QTest::newRow("cajon") << "cajon" << "1"
            << "El valor de abrir el cajón \"1\" no es válido: use SI o NO";
        QTest::newRow("pin") << "pin" << "3" << "El pin del cajón \"3\" no es válido: use 2 o 5";
        QTest::newRow("pulso") << "pulso" << "600"
            << "El pulso del cajón \"600\" no es válido: debe ser un número entero de milisegundos de 2 a 510";
        // "1,5" is not a whole number.
        QTest::newRow("pausa") << "pausa" << "1,5"
            << "La pausa del cajón \"1,5\" no es válida: debe ser un número entero de milisegundos de 2 a 510";
        QTest::newRow("velocidad") << "velocidad" << "14400"
            << "La velocidad del puerto serie \"14400\" no es válida: use 1200, 2400, 4800, 9600, 19200, 38400, 57600 o 115200";
        QTest::newRow("codigo") << "codigo" << "pdf417"
            << "El código del número de orden \"pdf417\" no es válido: use barras, qr o ninguno";
    }
    void badValueFallsBackWithItsMessage()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, message);
        // printerValueError judges one key and value alone and gives the same message
        // configFromBytes collects in problems.
        QCOMPARE(printerValueError(key, value), message);
        const PrinterConfig p = configFromBytes(("[impresora]\n" + key + "=" + value + "\n").toUtf8()).printer;
        QCOMPARE(p.problems, QStringList{message});
        // Everything is as if the key were missing.
        PrinterConfig defaults;
        // The entries written from the result equal those of a default configuration, so the bad
        // value left no trace.
        QCOMPARE(keys(p), keys(defaults));
    }

    // "destino" is judged for its printer type; a direct printer without a
    // good destination prints through the print dialog, as before.
    void destinationForEachType_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("message");
        // A port other than 9100 follows the host after a colon.
        QTest::newRow("red with port") << "red" << "192.168.1.50:9101" << "";
        QTest::newRow("red by name") << "red" << "caja-1.local" << "";
        // An IPv6 address is written in brackets when a port follows.
        QTest::newRow("red v6") << "red" << "[fe80::1]:9100" << "";
        QTest::newRow("red bad port") << "red" << "192.168.1.50:99999"
            << "La dirección de la impresora de red \"192.168.1.50:99999\" no es válida: escriba el nombre o la IP del "
               "equipo y, si no es 9100, el puerto (por ejemplo 192.168.1.50:9100)";
        // A destination with characters outside a host name, such as a shell command, is rejected.
        QTest::newRow("red with a command") << "red" << "impresora;rm -rf /"
            << "La dirección de la impresora de red \"impresora;rm -rf /\" no es válida: escriba el nombre o la IP del "
               "equipo y, si no es 9100, el puerto (por ejemplo 192.168.1.50:9100)";
        QTest::newRow("red empty") << "red" << ""
            << "Escriba la dirección de la impresora de red: el nombre o la IP del equipo y, si no es 9100, el puerto "
               "(por ejemplo 192.168.1.50:9100)";
        QTest::newRow("usb") << "usb" << "/dev/usb/lp0" << "";
        // USB and serial devices need a full path.
        QTest::newRow("usb relative") << "usb" << "lp0"
            << "El dispositivo de la impresora \"lp0\" no es válido: escriba su ruta completa (por ejemplo /dev/usb/lp0)";
        QTest::newRow("usb empty") << "usb" << "" << "Escriba el dispositivo de la impresora (por ejemplo /dev/usb/lp0)";
        QTest::newRow("serie") << "serie" << "/dev/ttyS0" << "";
        QTest::newRow("serie empty") << "serie" << "" << "Escriba el dispositivo de la impresora (por ejemplo /dev/ttyS0)";
        // A relative name with backslashes inside the working folder is accepted; one that climbs
        // out with ".." is not.
        QTest::newRow("archivo in the folder") << "archivo" << "Impresion\\tiquete.bin" << "";
        QTest::newRow("archivo full path") << "archivo" << "/var/spool/caja/tiquete.bin" << "";
        QTest::newRow("archivo leaving the folder") << "archivo" << "..\\fuera.bin"
            << "El archivo de la impresora \"..\\fuera.bin\" no es válido: escriba una ruta completa o un nombre "
               "dentro de la carpeta de trabajo";
        QTest::newRow("archivo empty") << "archivo" << "" << "Escriba el archivo donde se guarda lo que se imprime";
        // A system printer needs no destination, so even an empty one is accepted.
        QTest::newRow("sistema ignores it") << "sistema" << "" << "";
    }
    void destinationForEachType()
    {
        QFETCH(QString, kind);
        QFETCH(QString, destination);
        QFETCH(QString, message);
        // The third argument is the type, since the same destination is judged differently for
        // each type.
        QCOMPARE(printerValueError("destino", destination, kind), message);
        const PrinterConfig p =
            configFromBytes(("[impresora]\ntipo=" + kind + "\ndestino=" + destination + "\n").toUtf8()).printer;
        QCOMPARE(p.problems, message.isEmpty() ? QStringList() : QStringList{message});
        // With a bad destination the type falls back to "sistema", so printing goes through the
        // dialog.
        QCOMPARE(printerKindText(p.kind), message.isEmpty() ? kind : QString("sistema"));
    }

    void networkDestinationSplits_data()
    {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        // No port means 9100.
        QTest::newRow("default port") << "10.0.0.7" << "10.0.0.7" << 9100;
        QTest::newRow("port") << "impresora:515" << "impresora" << 515;
        // The brackets are removed from an IPv6 host.
        QTest::newRow("v6") << "[::1]:9101" << "::1" << 9101;
    }
    void networkDestinationSplits()
    {
        QFETCH(QString, destination);
        // host and port are filled in by splitNetworkDestination, which returns true when the
        // destination splits.
        QString host;
        int port = 0;
        QVERIFY(splitNetworkDestination(destination, &host, &port));
        QTEST(host, "host");
        QTEST(port, "port");
    }

    // What printerEntries writes reads back as the same settings.
    void entriesReadBack()
    {
        tk::Folder fx(false, false);
        PrinterConfig p;
        p.kind = Kind::Network;
        p.destination = "192.168.1.50";
        p.width = 48;
        p.codePage = Page::Cp850;
        p.codePageNumber = 13;
        p.cut = false;
        p.drawer = true;
        p.drawerPin = 5;
        p.pulseOnMs = 60;
        p.pulseOffMs = 300;
        p.baud = 115200;
        p.symbol = Symbol::None;
        // The written file shows every key, in order and spelled as read, with false as "NO" and
        // no symbol as "ninguno".
        iniWriteAll(printerEntries(p));
        QCOMPARE(fx.fileBytes("Config.ini"),
                 QByteArray("[impresora]\ntipo=red\ndestino=192.168.1.50\nancho=48\npaginacodigos=cp850\n"
                            "numeropagina=13\ncorte=NO\ncajon=SI\npin=5\npulso=60\npausa=300\nvelocidad=115200\n"
                            "codigo=ninguno\n"));
        const PrinterConfig back = readConfig().printer;
        // What is read back equals what was written, entry by entry, with no problems raised.
        QCOMPARE(keys(back), keys(p));
        QCOMPARE(back.problems, QStringList());
    }
};

QTEST_MAIN(PrintSettingsTest)
#include "tst_printsettings.moc"
