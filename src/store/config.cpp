/*
 * Reads Config.ini into a Config and checks the [impresora] values, one rule per key, turning each
 * text into its enum or number. On a PostgreSQL connection the shop-wide settings listed by
 * shopSettingKeys live in the table tienda instead: withShopSettings writes them over the file
 * bytes before configFromBytes parses them. storeShopSettings and seedShopSettings write to that
 * table, one statement each. The last values read from tienda are kept in memory and used whenever
 * a later read fails.
 */
#include "store/config.h"
#include "store/engine.h"
#include "store/errors.h"
#include "store/settings.h"
#include "store/ubase.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace trv {

namespace {

using Kind = PrinterConfig::Kind;
using CodePage = PrinterConfig::CodePage;
using Symbol = PrinterConfig::Symbol;

// These lists hold every value of each enum; fromText searches them, so a value left out here
// could never be read from the file.
const Kind kKinds[] = {Kind::System, Kind::Network, Kind::Usb, Kind::Serial, Kind::File};
const CodePage kPages[] = {CodePage::Cp858, CodePage::Cp850, CodePage::Cp1252};
const Symbol kSymbols[] = {Symbol::Barcode, Symbol::Qr, Symbol::None};
const int kBauds[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

// The shortest and longest drawer times "ESC p" can say (units of 2 ms).
constexpr int kMinPulseMs = 2;
// 510 ms is 255 units of 2 ms, the most one byte can hold.
constexpr int kMaxPulseMs = 510;

// Finds the enum value whose text matches `value`, ignoring case; `out` is left unchanged when
// none matches, so the caller's default stays.
template <typename E, size_t N>
bool fromText(const E (&all)[N], QString (*text)(E), const QString& value, E* out)
{
    for (E e : all) {
        if (value.compare(text(e), Qt::CaseInsensitive) == 0) {
            *out = e;
            return true;
        }
    }
    return false;
}

// The pattern admits only one to six ASCII digits, so there is no sign or space and toInt cannot
// overflow; leading zeros pass ("0080" reads as 80). A failed check leaves `out` unchanged.
bool wholeIn(const QString& value, int low, int high, int* out = nullptr)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,6}$"));
    if (!digits.match(value).hasMatch())
        return false;
    const int n = value.toInt();
    if (n < low || n > high)
        return false;
    if (out)
        *out = n;
    return true;
}

// Flags C0 control characters and DEL.
bool hasControl(const QString& s)
{
    for (QChar c : s) {
        if (c.unicode() < 32 || c.unicode() == 127)
            return true;
    }
    return false;
}

// Checks a destination against the kind chosen in the same form. An unknown kind text or "sistema"
// returns no error, so any destination is accepted then.
QString destinationError(const QString& value, const QString& kindText)
{
    Kind kind = Kind::System;
    if (!fromText(kKinds, printerKindText, kindText, &kind) || kind == Kind::System)
        return {};
    switch (kind) {
    case Kind::Network:
        if (value.isEmpty())
            return QStringLiteral("Escriba la dirección de la impresora de red: el nombre o la IP del equipo y, "
                                  "si no es %1, el puerto (por ejemplo 192.168.1.50:%1)").arg(kDefaultPrinterPort);
        if (!splitNetworkDestination(value, nullptr, nullptr))
            return QStringLiteral("La dirección de la impresora de red \"%1\" no es válida: escriba el nombre o la IP "
                                  "del equipo y, si no es %2, el puerto (por ejemplo 192.168.1.50:%2)")
                .arg(value).arg(kDefaultPrinterPort);
        return {};
    case Kind::Usb:
    case Kind::Serial: {
        const QString example = kind == Kind::Usb ? QStringLiteral("/dev/usb/lp0") : QStringLiteral("/dev/ttyS0");
        if (value.isEmpty())
            return QStringLiteral("Escriba el dispositivo de la impresora (por ejemplo %1)").arg(example);
        // A device must be an absolute path that names a file, not a folder, and holds no control
        // characters.
        if (!value.startsWith(QLatin1Char('/')) || value.endsWith(QLatin1Char('/')) || hasControl(value))
            return QStringLiteral("El dispositivo de la impresora \"%1\" no es válido: escriba su ruta completa "
                                  "(por ejemplo %2)").arg(value, example);
        return {};
    }
    case Kind::File: {
        if (value.isEmpty())
            return QStringLiteral("Escriba el archivo donde se guarda lo que se imprime");
        // Backslashes count as separators, so "a\..\b" and "a/../b" are judged alike. ".." is
        // refused only in a relative path ("salida/../x.txt" fails, "/tmp/../x.txt" passes). An
        // empty last piece means the path ends in a separator.
        const QStringList parts = QString(value).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
        const bool leaves = !value.startsWith(QLatin1Char('/')) && parts.contains(QStringLiteral(".."));
        if (leaves || parts.last().isEmpty() || hasControl(value))
            return QStringLiteral("El archivo de la impresora \"%1\" no es válido: escriba una ruta completa o un "
                                  "nombre dentro de la carpeta de trabajo").arg(value);
        return {};
    }
    case Kind::System:
        break;
    }
    return {};
}

} // namespace

// Cp858 and any value not listed give 19.
int defaultCodePageNumber(PrinterConfig::CodePage page)
{
    switch (page) {
    case CodePage::Cp850:
        return 2;
    case CodePage::Cp1252:
        return 16;
    case CodePage::Cp858:
        break;
    }
    return 19;
}

// These texts serve both for writing the file and, through fromText, for reading it, so each value
// needs a distinct text.
QString printerKindText(PrinterConfig::Kind kind)
{
    switch (kind) {
    case Kind::Network:
        return QStringLiteral("red");
    case Kind::Usb:
        return QStringLiteral("usb");
    case Kind::Serial:
        return QStringLiteral("serie");
    case Kind::File:
        return QStringLiteral("archivo");
    case Kind::System:
        break;
    }
    return QStringLiteral("sistema");
}

QString codePageText(PrinterConfig::CodePage page)
{
    switch (page) {
    case CodePage::Cp850:
        return QStringLiteral("cp850");
    case CodePage::Cp1252:
        return QStringLiteral("cp1252");
    case CodePage::Cp858:
        break;
    }
    return QStringLiteral("cp858");
}

QString printerSymbolText(PrinterConfig::Symbol symbol)
{
    switch (symbol) {
    case Symbol::Qr:
        return QStringLiteral("qr");
    case Symbol::None:
        return QStringLiteral("ninguno");
    case Symbol::Barcode:
        break;
    }
    return QStringLiteral("barras");
}

bool splitNetworkDestination(const QString& destination, QString* host, int* port)
{
    static const QRegularExpression named(QStringLiteral("^([A-Za-z0-9]([A-Za-z0-9._-]*[A-Za-z0-9])?)(:([0-9]{1,5}))?$"));
    static const QRegularExpression v6(QStringLiteral("^\\[([0-9A-Fa-f:.]+)\\](:([0-9]{1,5}))?$"));
    QRegularExpressionMatch m = named.match(destination);
    QString h, p;
    if (m.hasMatch()) {
        h = m.captured(1);
        p = m.captured(4);
    } else {
        m = v6.match(destination);
        if (!m.hasMatch())
            return false;
        h = m.captured(1);
        p = m.captured(3);
    }
    int n = kDefaultPrinterPort;
    if (!p.isEmpty() && !wholeIn(p, 1, 65535, &n))
        return false;
    if (host)
        *host = h;
    if (port)
        *port = n;
    return true;
}

// The key is matched without case. "destino" is checked even when empty, because whether it may be
// empty depends on the kind. Any other empty value means "not set" and passes, as do unknown keys.
// SI/NO and the numbers must match exactly, while the enum names ignore case.
QString printerValueError(const QString& key, const QString& value, const QString& kind)
{
    const QString k = key.toLower();
    if (k == QLatin1String("destino"))
        return destinationError(value, kind);
    if (value.isEmpty())
        return {};
    if (k == QLatin1String("tipo")) {
        Kind e;
        if (!fromText(kKinds, printerKindText, value, &e))
            return QStringLiteral("El tipo de impresora \"%1\" no es válido: use sistema, red, usb, serie o archivo").arg(value);
    } else if (k == QLatin1String("ancho")) {
        if (value != QLatin1String("32") && value != QLatin1String("42") && value != QLatin1String("48"))
            return QStringLiteral("El ancho del tiquete \"%1\" no es válido: use 32, 42 o 48 caracteres por línea").arg(value);
    } else if (k == QLatin1String("paginacodigos")) {
        CodePage e;
        if (!fromText(kPages, codePageText, value, &e))
            return QStringLiteral("La página de códigos \"%1\" no es válida: use cp858, cp850 o cp1252").arg(value);
    } else if (k == QLatin1String("numeropagina")) {
        if (!wholeIn(value, 0, 255))
            return QStringLiteral("El número de la página de códigos en la impresora \"%1\" no es válido: "
                                  "debe ser un número entero de 0 a 255").arg(value);
    } else if (k == QLatin1String("corte") || k == QLatin1String("cajon")) {
        if (value != QLatin1String("SI") && value != QLatin1String("NO"))
            return QStringLiteral("El valor de %1 \"%2\" no es válido: use SI o NO")
                .arg(k == QLatin1String("corte") ? QStringLiteral("corte del papel") : QStringLiteral("abrir el cajón"), value);
    } else if (k == QLatin1String("pin")) {
        if (value != QLatin1String("2") && value != QLatin1String("5"))
            return QStringLiteral("El pin del cajón \"%1\" no es válido: use 2 o 5").arg(value);
    } else if (k == QLatin1String("pulso") || k == QLatin1String("pausa")) {
        if (!wholeIn(value, kMinPulseMs, kMaxPulseMs))
            return QStringLiteral("%1 del cajón \"%2\" no es %3: debe ser un número entero de milisegundos de %4 a %5")
                .arg(k == QLatin1String("pulso") ? QStringLiteral("El pulso") : QStringLiteral("La pausa"), value,
                     k == QLatin1String("pulso") ? QStringLiteral("válido") : QStringLiteral("válida"))
                .arg(kMinPulseMs)
                .arg(kMaxPulseMs);
    } else if (k == QLatin1String("velocidad")) {
        int n = 0;
        // The range only keeps the text a small number; the real rule is membership in kBauds.
        if (!wholeIn(value, 1, 1000000, &n) || std::find(std::begin(kBauds), std::end(kBauds), n) == std::end(kBauds))
            return QStringLiteral("La velocidad del puerto serie \"%1\" no es válida: use 1200, 2400, 4800, 9600, "
                                  "19200, 38400, 57600 o 115200").arg(value);
    } else if (k == QLatin1String("codigo")) {
        Symbol e;
        if (!fromText(kSymbols, printerSymbolText, value, &e))
            return QStringLiteral("El código del número de orden \"%1\" no es válido: use barras, qr o ninguno").arg(value);
    }
    return {};
}

// The entries of [impresora] in a fixed order, written in the same text forms that printerFrom
// reads back.
QList<IniEntry> printerEntries(const PrinterConfig& p)
{
    const QString s = QStringLiteral("impresora");
    auto yesNo = [](bool b) { return b ? QStringLiteral("SI") : QStringLiteral("NO"); };
    return {
        {s, QStringLiteral("tipo"), printerKindText(p.kind)},
        {s, QStringLiteral("destino"), p.destination},
        {s, QStringLiteral("ancho"), QString::number(p.width)},
        {s, QStringLiteral("paginacodigos"), codePageText(p.codePage)},
        {s, QStringLiteral("numeropagina"), QString::number(p.codePageNumber)},
        {s, QStringLiteral("corte"), yesNo(p.cut)},
        {s, QStringLiteral("cajon"), yesNo(p.drawer)},
        {s, QStringLiteral("pin"), QString::number(p.drawerPin)},
        {s, QStringLiteral("pulso"), QString::number(p.pulseOnMs)},
        {s, QStringLiteral("pausa"), QString::number(p.pulseOffMs)},
        {s, QStringLiteral("velocidad"), QString::number(p.baud)},
        {s, QStringLiteral("codigo"), printerSymbolText(p.symbol)},
    };
}

namespace {

// [impresora] from the file: each value checked as the preferences check it.
PrinterConfig printerFrom(const QByteArray& content)
{
    PrinterConfig p;
    // A value that fails its check is added to p.problems and returned empty, so the field keeps
    // the PrinterConfig default.
    auto take = [&](const char* key, const QString& kind = QString()) -> QString {
        const QString v = iniValue(content, QStringLiteral("impresora"), QString::fromLatin1(key)).trimmed();
        const QString problem = printerValueError(QString::fromLatin1(key), v, kind);
        if (!problem.isEmpty()) {
            p.problems << problem;
            return {};
        }
        return v;
    };
    // "tipo" is read first because the check of "destino" depends on the kind already chosen. An
    // invalid "tipo" leaves the default kind.
    QString v = take("tipo");
    if (!v.isEmpty())
        fromText(kKinds, printerKindText, v, &p.kind);
    p.destination = take("destino", printerKindText(p.kind));
    if (p.destination.isEmpty())
        p.kind = Kind::System;   // a direct printer without a good destination prints as before
    if (!(v = take("ancho")).isEmpty())
        p.width = v.toInt();
    if (!(v = take("paginacodigos")).isEmpty())
        fromText(kPages, codePageText, v, &p.codePage);
    // The default number follows the page just read, and an explicit "numeropagina" then overrides
    // it, so these two steps must stay in this order.
    p.codePageNumber = defaultCodePageNumber(p.codePage);
    if (!(v = take("numeropagina")).isEmpty())
        p.codePageNumber = v.toInt();
    if (!(v = take("corte")).isEmpty())
        p.cut = v == QLatin1String("SI");
    if (!(v = take("cajon")).isEmpty())
        p.drawer = v == QLatin1String("SI");
    if (!(v = take("pin")).isEmpty())
        p.drawerPin = v.toInt();
    if (!(v = take("pulso")).isEmpty())
        p.pulseOnMs = v.toInt();
    if (!(v = take("pausa")).isEmpty())
        p.pulseOffMs = v.toInt();
    if (!(v = take("velocidad")).isEmpty())
        p.baud = v.toInt();
    if (!(v = take("codigo")).isEmpty())
        fromText(kSymbols, printerSymbolText, v, &p.symbol);
    return p;
}

} // namespace

// A yes/no setting is true only for exactly "SI", in capitals. Values are kept as read, untrimmed,
// except the till name, which is trimmed and becomes "1" when empty.
Config configFromBytes(const QByteArray& content, bool exists)
{
    auto read = [&content](const char* section, const char* key) {
        return iniValue(content, QString::fromLatin1(section), QString::fromLatin1(key));
    };
    auto yes = [&read](const char* section, const char* key) { return read(section, key) == QLatin1String("SI"); };

    Config c;
    c.exists = exists;
    c.client = read("general", "cliente");
    c.askPrint = yes("general", "impresion");
    c.oneTapOpens = yes("general", "untoque");
    c.icons = read("general", "icono");

    c.prefix = read("facturacion", "pre");
    c.start = read("facturacion", "de");
    c.end = read("facturacion", "hasta");
    c.digits = read("facturacion", "digitos");
    c.regime = read("facturacion", "regimen");
    c.fontSize = read("facturacion", "tamletra");

    c.inventoryState = read("inventario", "controlinv");
    c.periodDate = read("inventario", "fechainv");
    c.showRemaining = yes("inventario", "mostraring");

    c.warningMax = read("advertencia", "maximo");
    c.warningMin = read("advertencia", "minimo");
    c.alertMax = read("alerta", "max");

    c.birthdays.always = yes("cumple", "siempre");
    c.birthdays.day = yes("cumple", "dia");
    c.birthdays.week = yes("cumple", "semana");
    c.birthdays.month = yes("cumple", "mes");
    c.birthdays.once = yes("cumple", "unasolavez");
    c.birthdays.lastDay = read("cumple", "fechadia");
    c.birthdays.weekDue = read("cumple", "fechasemana");
    c.birthdays.lastMonth = read("cumple", "fechames");

    c.backupsKept = read("respaldos", "cantidad");
    c.tutorial = read("tooltip", "Activo");
    c.engine = read("basedatos", "motor");
    c.connection = read("basedatos", "conexion");
    c.printer = printerFrom(content);
    c.cashControl = yes("caja", "control");
    c.till = read("caja", "nombre").trimmed();
    if (c.till.isEmpty())
        c.till = QStringLiteral("1");
    return c;
}

Config readConfig()
{
    bool exists = false;
    // The shop settings from the database are laid over the file bytes before parsing, so they
    // take the place of the file's values for those keys.
    const QByteArray content = iniFileBytes(iniPath(), &exists);
    return configFromBytes(withShopSettings(content), exists);
}

// ---- Where each setting lives

namespace {

// The shop's settings as the database last gave them: they stand in while
// the server cannot be read.
QList<IniEntry>& lastShopValues()
{
    // Empty until the first successful read of tienda, and replaced by every later one.
    static QList<IniEntry> values;
    return values;
}

// One entry per setting, the last value of each, names in lower case as the
// table keeps them.
QList<IniEntry> lastOfEach(const QList<IniEntry>& entries)
{
    // Keys are compared in lower case, and a later entry replaces an earlier one in the first
    // one's position: [A.x=1, a.X=2] gives [a.x=2].
    QList<IniEntry> out;
    for (const IniEntry& e : entries) {
        const IniEntry lower{e.section.toLower(), e.key.toLower(), e.value};
        auto same = [&lower](const IniEntry& o) { return o.section == lower.section && o.key == lower.key; };
        const auto it = std::find_if(out.begin(), out.end(), same);
        if (it != out.end())
            *it = lower;
        else
            out.append(lower);
    }
    return out;
}

// One statement that stores `entries`: replacing what is there, or only
// adding what is missing.
QString storeStatement(qsizetype count, bool replace, QVariantList* params, const QList<IniEntry>& entries)
{
    // Only the first `count` entries are used, each adding three parameters in the order of the
    // placeholders. `replace` chooses between overwriting a stored value and leaving it.
    QStringList rows;
    for (qsizetype i = 0; i < count; ++i) {
        rows << QStringLiteral("(?, ?, ?)");
        const IniEntry& e = entries.at(i);
        *params << e.section << e.key << e.value;
    }
    return QStringLiteral("INSERT INTO tienda (seccion, clave, valor) VALUES ") + rows.join(QStringLiteral(", "))
           + (replace ? QStringLiteral(" ON CONFLICT (seccion, clave) DO UPDATE SET valor = excluded.valor")
                      : QStringLiteral(" ON CONFLICT (seccion, clave) DO NOTHING"));
}

// The settings a till's file gives the shop's table when it lacks them.
QList<IniEntry> seedEntries(const QByteArray& fileContent)
{
    QList<IniEntry> out;
    for (const SettingKey& k : shopSettingKeys()) {
        QString value = iniValue(fileContent, k.section, k.key);
        // An empty inventory state is seeded as "C", so the table always gets a row for it.
        if (value.isEmpty() && k.key == QLatin1String("controlinv"))
            value = QStringLiteral("C");
        if (!value.isEmpty())
            out.append({k.section, k.key, value});
    }
    return out;
}

} // namespace

const QList<SettingKey>& shopSettingKeys()
{
    static const QList<SettingKey> keys = {
        {QStringLiteral("inventario"), QStringLiteral("controlinv")},
        {QStringLiteral("inventario"), QStringLiteral("fechainv")},
        {QStringLiteral("facturacion"), QStringLiteral("de")},
        {QStringLiteral("facturacion"), QStringLiteral("hasta")},
        {QStringLiteral("facturacion"), QStringLiteral("digitos")},
        {QStringLiteral("advertencia"), QStringLiteral("maximo")},
        {QStringLiteral("advertencia"), QStringLiteral("minimo")},
        {QStringLiteral("alerta"), QStringLiteral("max")},
        {QStringLiteral("cumple"), QStringLiteral("fechadia")},
        {QStringLiteral("cumple"), QStringLiteral("fechasemana")},
        {QStringLiteral("cumple"), QStringLiteral("fechames")},
    };
    return keys;
}

bool isShopSetting(const QString& section, const QString& key)
{
    for (const SettingKey& k : shopSettingKeys()) {
        if (k.section.compare(section, Qt::CaseInsensitive) == 0 && k.key.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool shopSettingsInDatabase()
{
    // The settings move to the table only on a connected PostgreSQL database; otherwise the file
    // alone holds them.
    const Tbase* db = Tbase::instancePtr();
    return db && db->Connected() && db->OnPostgres();
}

QByteArray withShopSettings(const QByteArray& fileContent)
{
    if (!shopSettingsInDatabase())
        return fileContent;
    QList<IniEntry> stored;
    try {
        for (const Row& r : Tbase::instance().Select(QStringLiteral("SELECT seccion, clave, valor FROM tienda")))
            stored.append({r.at(0).toString(), r.at(1).toString(), r.at(2).toString()});
        lastShopValues() = stored;
    } catch (const Error&) {
        // A failed read falls back on the last values read, so a lost server connection does not
        // revert the shop settings to the file's.
        stored = lastShopValues();
    }
    QByteArray out = fileContent;
    for (const SettingKey& k : shopSettingKeys()) {
        // Each shop key gets the value of the last matching row, found without regard to case, or
        // an empty value when the table has none.
        QString value = QStringLiteral("");
        for (const IniEntry& e : std::as_const(stored)) {
            if (e.section.compare(k.section, Qt::CaseInsensitive) == 0 && e.key.compare(k.key, Qt::CaseInsensitive) == 0)
                value = e.value;
        }
        out = iniWithValue(out, k.section, k.key, value);
    }
    return out;
}

namespace {
// Counts completed stores. Because the increment follows Exec, a statement that throws is not
// counted.
quint64& storesCounter()
{
    static quint64 stores = 0;
    return stores;
}
} // namespace

quint64 shopSettingsStores()
{
    return storesCounter();
}

void storeShopSettings(Tbase& db, const QList<IniEntry>& entries)
{
    // Duplicates are merged first, since PostgreSQL refuses an ON CONFLICT DO UPDATE that touches
    // the same row twice in one statement.
    const QList<IniEntry> each = lastOfEach(entries);
    // Nothing to store runs no statement and leaves the counter unchanged.
    if (each.isEmpty())
        return;
    QVariantList params;
    const QString sql = storeStatement(each.size(), true, &params, each);
    db.Exec(sql, params);
    ++storesCounter();
}

namespace {
// The seeding statement for the settings `fileContent` gives, run by `exec`.
template <class Exec>
int seedWith(const QByteArray& fileContent, Exec exec)
{
    // Seeding uses DO NOTHING, so values already in the table are kept. With nothing to seed, no
    // statement runs and 0 is returned.
    const QList<IniEntry> seed = seedEntries(fileContent);
    if (seed.isEmpty())
        return 0;
    QVariantList params;
    const QString sql = storeStatement(seed.size(), false, &params, seed);
    return exec(sql, params);
}
} // namespace

// Both overloads build the same statement and differ only in the connection type that runs it.
int seedShopSettings(Tbase& db, const QByteArray& fileContent)
{
    return seedWith(fileContent, [&db](const QString& sql, const QVariantList& params) { return db.Exec(sql, params); });
}

int seedShopSettings(Engine& db, const QByteArray& fileContent)
{
    return seedWith(fileContent, [&db](const QString& sql, const QVariantList& params) { return db.exec(sql, params); });
}

} // namespace trv
