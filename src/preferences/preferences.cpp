/*
 * Moves the settings screen's Preferences to and from the stored configuration. loadPreferences
 * reads the Config and the header and footer receipt files. checkPreferences refuses bad input and
 * names the control at fault; savePreferences then writes everything. Saving gathers the keys in a
 * PendingIni, so later steps compare with the values the earlier steps leave. The receipt files,
 * Config.ini, the order counter and the shop's database settings are then written together through
 * FileGroupSave. saveReportLogo separately checks a chosen picture and stores it re-encoded as the
 * PNG report logo.
 */
#include "preferences/preferences.h"
#include "cash/audit.h"
#include "store/config.h"
#include "store/filegroup.h"
#include "store/paths.h"
#include "store/settings.h"
#include "store/ubase.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QList>

namespace trv {

namespace {

const QString kHeaderFile = QStringLiteral("config-cab.qlx");
const QString kFooterFile = QStringLiteral("config-pie.qlx");
const QString kLogoFile = QStringLiteral("Reporte.png");

QString yesNo(bool b)
{
    return b ? QStringLiteral("SI") : QStringLiteral("NO");
}

// Only the exact text "SI" reads as yes. Lowercase, empty or any other value reads as no.
bool isYes(const QString& s)
{
    return s == QLatin1String("SI");
}

// The text of a receipt file as the screen shows it: its lines, one per line.
QString fileText(const QString& stored)
{
    // A missing or unreadable file throws FileError, so loading fails when either receipt file is
    // absent.
    if (!fileExists(stored))
        throw FileError(QStringLiteral("No se encuentra el archivo %1").arg(stored));
    QFile f(resolvePath(stored));
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("No se puede leer el archivo %1").arg(stored));
    return textLines(QString::fromUtf8(f.readAll())).join(QLatin1Char('\n'));
}

// A receipt file's bytes: one line per line, each ending in a line break.
QByteArray fileBytes(const QString& text)
{
    QByteArray out;
    for (const QString& line : textLines(text))
        out += line.toUtf8() + '\n';
    return out;
}

bool holdsText(const QString& s)
{
    return !s.trimmed().isEmpty();
}

bool allDigits(const QString& s)
{
    // An empty text does not count as all digits, so every check built on this refuses it.
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The start number as the counter takes it; 0 when refused.
qint64 startNumber(const QString& text)
{
    // The length cap is checked before conversion. Digit strings that still overflow make
    // toLongLong clear ok, which also gives 0.
    if (!allDigits(text) || text.size() > 30)
        return 0;
    bool ok = false;
    const qint64 n = text.toLongLong(&ok, 10);
    // Example: "0" and anything above kMaxStartNumber give 0 and are refused; "250" gives 250.
    return ok && n >= 1 && n <= kMaxStartNumber ? n : 0;
}

bool isNumber(const QString& text)
{
    // A text counts as a number when toDecimal accepts it. Only ConversionError is caught, so any
    // other failure propagates.
    try {
        toDecimal(text);
        return true;
    } catch (const ConversionError&) {
        return false;
    }
}

// The keys of one save: the settings as they will be after the keys written
// so far, so that later steps compare with what is then stored. Each key
// goes where it lives (store/config.h): the bytes of "Config.ini", or, for
// the shop's settings on PostgreSQL, the entries for the database.
class PendingIni {
public:
    // m_file starts as Config.ini's current bytes. m_content starts as those bytes with the shop's
    // settings laid over them, so config() starts from every setting as now stored.
    PendingIni()
    {
        m_file = iniFileBytes(iniPath(), &m_existed);
        m_inDatabase = shopSettingsInDatabase();
        m_content = withShopSettings(m_file);
    }
    bool existed() const { return m_existed; }
    // The settings as they will be read after the save.
    Config config() const { return configFromBytes(m_content, m_existed); }
    void set(const QString& section, const QString& key, const QString& value)
    {
        // Every key goes into m_content first, so config() reflects it at once. A shop setting
        // kept in the database is then queued for storeShopSettings; any other key is edited into
        // the file bytes.
        m_content = iniWithValue(m_content, section, key, value);
        if (m_inDatabase && isShopSetting(section, key))
            m_shop.append({section, key, value});
        else
            m_file = iniWithValue(m_file, section, key, value);
    }
    // A value for a new settings file: the shop's settings in the database
    // keep what the shop has.
    void setDefault(const QString& section, const QString& key, const QString& value)
    {
        // A shop setting kept in the database already has the shop's value there, so no default is
        // written over it.
        if (!(m_inDatabase && isShopSetting(section, key)))
            set(section, key, value);
    }
    const QByteArray& fileBytes() const { return m_file; }
    const QList<IniEntry>& shopEntries() const { return m_shop; }

private:
    QByteArray m_file;      // Config.ini after the save
    QByteArray m_content;   // every setting after the save
    QList<IniEntry> m_shop; // the shop's settings to store in the database
    bool m_existed = false;
    bool m_inDatabase = false;
};

// Called only when Config.ini did not exist. It seeds the default keys before the user's values
// are set over them.
void writeDefaults(PendingIni& ini)
{
    const QString g = QStringLiteral("general"), f = QStringLiteral("facturacion"), i = QStringLiteral("inventario");
    ini.setDefault(g, QStringLiteral("imagen"), QStringLiteral("reporte.png"));
    ini.setDefault(g, QStringLiteral("cliente"), QStringLiteral("SI"));
    ini.setDefault(g, QStringLiteral("impresion"), QStringLiteral("SI"));
    ini.setDefault(g, QStringLiteral("icono"), QStringLiteral("iconos.txt"));
    ini.setDefault(f, QStringLiteral("encabezado"), QStringLiteral("Trivanta V 1.1"));
    ini.setDefault(f, QStringLiteral("piedepagina"), QStringLiteral("Gracias por su Compra"));
    ini.setDefault(f, QStringLiteral("Pre"), QStringLiteral("16T"));
    ini.setDefault(f, QStringLiteral("de"), QStringLiteral("1"));
    ini.setDefault(f, QStringLiteral("hasta"), QStringLiteral("10000"));
    ini.setDefault(f, QStringLiteral("digitos"), QStringLiteral("5"));
    ini.setDefault(f, QStringLiteral("regimen"), QStringLiteral("COMUN"));
    ini.setDefault(f, QStringLiteral("tamletra"), QStringLiteral("7"));
    ini.setDefault(i, QStringLiteral("controlinv"), QStringLiteral("C"));
    ini.setDefault(i, QStringLiteral("fechainv"), QString());
    ini.setDefault(i, QStringLiteral("mostraring"), QStringLiteral("SI"));
    ini.setDefault(QStringLiteral("advertencia"), QStringLiteral("maximo"), QStringLiteral("20"));
    ini.setDefault(QStringLiteral("advertencia"), QStringLiteral("minimo"), QStringLiteral("6"));
    ini.setDefault(QStringLiteral("alerta"), QStringLiteral("max"), QStringLiteral("5"));
}

// The keys of [impresora] with the tab's texts, and the control of each.
struct PrinterKey {
    const char* key;
    const char* control;
    QString value;
};

// The checks follow this list's order, so the first failing key decides which control the refusal
// names.
QList<PrinterKey> printerKeys(const PrinterPreferences& p)
{
    return {
        {"tipo", "CBTipo", p.kind.trimmed()},
        {"destino", "EDestino", p.destination.trimmed()},
        {"ancho", "CBAncho", p.width.trimmed()},
        {"paginacodigos", "CBPaginaCodigos", p.codePage.trimmed()},
        {"numeropagina", "ENumeroPagina", p.codePageNumber.trimmed()},
        {"corte", "CKCorte", yesNo(p.cut)},
        {"cajon", "CKCajon", yesNo(p.drawer)},
        {"pin", "CBPin", p.pin.trimmed()},
        {"pulso", "EPulso", p.pulse.trimmed()},
        {"pausa", "EPausa", p.pause.trimmed()},
        {"velocidad", "CBVelocidad", p.baud.trimmed()},
        {"codigo", "CBCodigo", p.symbol.trimmed()},
    };
}

// Flattens entries to "key=value" texts, so two printer configurations compare as lists, order
// included.
QStringList entryValues(const QList<IniEntry>& entries)
{
    QStringList out;
    for (const IniEntry& e : entries)
        out << e.key + QLatin1Char('=') + e.value;
    return out;
}

// The table holds the start minus one. The audit text reports the next order as the stored value
// plus one. Example: a stored 99 and a start of 200 log "Siguiente orden: 100 a 200" and store
// 199. An empty table reports 1 as the old next order. An insert that changes no row means the row
// already exists, so it is updated instead.
void setOrderCounter(Tbase& db, qint64 start)
{
    const QVariant before = db.Scalar(QStringLiteral("SELECT idconsecutivo FROM consecutivo ORDER BY rowid LIMIT 1"));
    // No audit record is written when the stored value already equals the start minus one.
    if (before.isNull() || before.toLongLong() != start - 1)
        appendAudit(db, kAuditCounter,
                    QStringLiteral("Siguiente orden: %1 a %2")
                        .arg(before.isNull() ? QStringLiteral("1") : QString::number(before.toLongLong() + 1))
                        .arg(start));
    // The counter's one row, made here when no till made it yet.
    if (db.Exec(QStringLiteral("INSERT INTO consecutivo (idconsecutivo) VALUES (?) ON CONFLICT DO NOTHING"), {start - 1}) == 0)
        db.Exec(QStringLiteral("UPDATE consecutivo SET idconsecutivo = ?"), {start - 1});
}

} // namespace

// Backslashes are doubled within each line before the lines are joined with backslash-n. A literal
// backslash followed by n in a line therefore reads back unchanged. Example: the lines "a\b" and
// "c" become a, two backslashes, b, backslash, n, c.
QString oneLineText(const QString& text)
{
    QString out;
    const QStringList lines = textLines(text);
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += QStringLiteral("\\n");
        QString line = lines.at(i);
        line.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        out += line;
    }
    return out;
}

QString textFromOneLine(const QString& stored)
{
    QString out;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored.at(i);
        // A backslash followed by n becomes a line break; followed by any other character, it
        // yields that character. A lone backslash at the end is kept as it is.
        if (c == QLatin1Char('\\') && i + 1 < stored.size()) {
            const QChar n = stored.at(++i);
            out += n == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : n;
        } else {
            out += c;
        }
    }
    return out;
}

// Renders each stored printer field as the tab's text, with numbers in decimal.
PrinterPreferences printerPreferences(const PrinterConfig& c)
{
    PrinterPreferences p;
    p.kind = printerKindText(c.kind);
    p.destination = c.destination;
    p.width = QString::number(c.width);
    p.codePage = codePageText(c.codePage);
    p.codePageNumber = QString::number(c.codePageNumber);
    p.cut = c.cut;
    p.drawer = c.drawer;
    p.pin = QString::number(c.drawerPin);
    p.pulse = QString::number(c.pulseOnMs);
    p.pause = QString::number(c.pulseOffMs);
    p.baud = QString::number(c.baud);
    p.symbol = printerSymbolText(c.symbol);
    return p;
}

// Builds an [impresora] section from the tab's texts and parses it with configFromBytes. The
// values thus go through the same parsing as a stored file.
PrinterConfig printerConfig(const PrinterPreferences& p)
{
    QByteArray content;
    for (const PrinterKey& k : printerKeys(p))
        content = iniWithValue(content, QStringLiteral("impresora"), QString::fromLatin1(k.key), k.value);
    return configFromBytes(content).printer;
}

void checkPrinterPreferences(const PrinterPreferences& p)
{
    const QString kind = p.kind.trimmed();
    // Each value is judged together with the trimmed printer kind. The first problem found is
    // thrown with its control's name.
    for (const PrinterKey& k : printerKeys(p)) {
        const QString problem = printerValueError(QString::fromLatin1(k.key), k.value, kind);
        if (!problem.isEmpty())
            throw PreferenceRefused(problem, QString::fromLatin1(k.control));
    }
}

Preferences loadPreferences()
{
    const Config c = readConfig();
    Preferences p;
    // Both C and A mean inventory control is on. savePreferences writes A whenever a past
    // inventory date is given.
    p.inventoryControl = c.inventoryState == QLatin1String("C") || c.inventoryState == QLatin1String("A");
    p.showRemaining = c.showRemaining;
    p.regime = c.commonRegime() ? Preferences::Regime::Common : Preferences::Regime::Simplified;
    p.askClient = isYes(c.client);
    p.askPrint = c.askPrint;
    p.oneTapOpens = c.oneTapOpens;
    p.icons = c.icons == QLatin1String("iconos.txt") ? Preferences::Icons::WithName : Preferences::Icons::WithoutName;
    p.warningMax = c.warningMax;
    p.warningMin = c.warningMin;
    p.alertMax = c.alertMax;
    p.prefix = c.prefix;
    p.start = c.start;
    p.end = c.end;
    p.fontSize = c.fontSize;
    // Day takes precedence over week, and week over month. With none of them set, the Preferences
    // default stays.
    if (c.birthdays.day)
        p.birthdays = Preferences::Birthdays::Day;
    else if (c.birthdays.week)
        p.birthdays = Preferences::Birthdays::Week;
    else if (c.birthdays.month)
        p.birthdays = Preferences::Birthdays::Month;
    p.birthdayAlways = c.birthdays.always;
    p.birthdayOnce = c.birthdays.once;
    p.header = fileText(kHeaderFile);
    p.footer = fileText(kFooterFile);
    p.printer = printerPreferences(c.printer);
    return p;
}

void checkPreferences(const Preferences& p)
{
    // Empty boxes are not checked, and savePreferences leaves their stored values unchanged.
    if (!p.start.isEmpty() && startNumber(p.start) == 0)
        throw PreferenceRefused(
            QStringLiteral("La numeración inicial debe ser un número entero entre 1 y %1").arg(kMaxStartNumber),
            QStringLiteral("E1"));
    if (!p.end.isEmpty() && !allDigits(p.end))
        throw PreferenceRefused(QStringLiteral("La numeración final debe ser un número entero"), QStringLiteral("E2"));
    if (!p.pastInventoryDate.isEmpty()
        && !QDate::fromString(p.pastInventoryDate, QStringLiteral("yyyy-MM-dd")).isValid())
        throw PreferenceRefused(QStringLiteral("La fecha del inventario pasado no es válida"), QStringLiteral("DE1"));
    const QString warnMax = p.warningMax.trimmed(), warnMin = p.warningMin.trimmed();
    if (!warnMax.isEmpty() && !warnMin.isEmpty()) {
        if (!isNumber(warnMax))
            throw PreferenceRefused(QStringLiteral("El máximo del rango de advertencia debe ser un número"),
                                    QStringLiteral("E4"));
        if (!isNumber(warnMin))
            throw PreferenceRefused(QStringLiteral("El mínimo del rango de advertencia debe ser un número"),
                                    QStringLiteral("E5"));
    }
    if (!p.alertMax.trimmed().isEmpty() && !isNumber(p.alertMax.trimmed()))
        throw PreferenceRefused(QStringLiteral("El máximo de la alerta debe ser un número"), QStringLiteral("E6"));
    const QString size = p.fontSize.trimmed();
    if (!size.isEmpty()) {
        // Up to three digits, then a value from 1 to 100. The length cap keeps toInt within range.
        bool ok = allDigits(size) && size.size() <= 3;
        ok = ok && size.toInt() >= 1 && size.toInt() <= 100;
        if (!ok)
            throw PreferenceRefused(QStringLiteral("Ingrese tamaño de la letra de impresión de la factura"),
                                    QStringLiteral("E7"));
    }
    if (p.printer)
        checkPrinterPreferences(*p.printer);
}

SaveResult savePreferences(Tbase& db, const Preferences& p)
{
    // Every check runs before anything is written, so a refused value leaves all files and the
    // counter untouched.
    checkPreferences(p);

    const QString g = QStringLiteral("general"), f = QStringLiteral("facturacion"), inv = QStringLiteral("inventario"),
                  c = QStringLiteral("cumple");
    PendingIni ini;
    // Defaults go in first, so a new file gets every key, and the user's values below overwrite
    // them.
    if (!ini.existed())
        writeDefaults(ini);
    if (p.logoChosen)
        ini.set(g, QStringLiteral("imagen"), QStringLiteral("reporte.png"));
    ini.set(g, QStringLiteral("cliente"), yesNo(p.askClient));
    ini.set(g, QStringLiteral("impresion"), yesNo(p.askPrint));
    // Written once it is turned on: a file without it reads as off.
    if (p.oneTapOpens || ini.config().oneTapOpens)
        ini.set(g, QStringLiteral("untoque"), yesNo(p.oneTapOpens));
    if (p.icons == Preferences::Icons::WithName)
        ini.set(g, QStringLiteral("icono"), QStringLiteral("iconos.txt"));
    else if (p.icons == Preferences::Icons::WithoutName)
        ini.set(g, QStringLiteral("icono"), QStringLiteral("iconos2.txt"));

    // A blank or whitespace-only receipt text leaves both its ini key and its file as stored.
    const bool header = holdsText(p.header), footer = holdsText(p.footer);
    if (header)
        ini.set(f, QStringLiteral("encabezado"), oneLineText(p.header));
    if (footer)
        ini.set(f, QStringLiteral("piedepagina"), oneLineText(p.footer));

    SaveResult result;
    qint64 start = 0;
    // The counter is reset only when the start text differs from the stored one.
    // result.counterChanged tells the caller that it did.
    if (!p.start.isEmpty() && p.start != ini.config().start) {
        ini.set(f, QStringLiteral("de"), p.start);
        start = startNumber(p.start);
        result.counterChanged = true;
    }
    if (!p.end.isEmpty()) {
        ini.set(f, QStringLiteral("hasta"), p.end);
        // digitos follows the length of the end text; for example, "10000" sets 5 digits.
        ini.set(f, QStringLiteral("digitos"), QString::number(p.end.size()));
    }
    if (!p.prefix.isEmpty())
        ini.set(f, QStringLiteral("pre"), p.prefix);

    // Turning control off writes N. Turning it on only changes a stored N to C, so an existing A
    // is kept.
    if (!p.inventoryControl)
        ini.set(inv, QStringLiteral("controlinv"), QStringLiteral("N"));
    else if (ini.config().inventoryState == QLatin1String("N"))
        ini.set(inv, QStringLiteral("controlinv"), QStringLiteral("C"));
    // A past inventory date also forces A. This is set after the step above, so A wins.
    if (!p.pastInventoryDate.isEmpty()) {
        ini.set(inv, QStringLiteral("fechainv"), p.pastInventoryDate);
        ini.set(inv, QStringLiteral("controlinv"), QStringLiteral("A"));
    }
    if (p.regime == Preferences::Regime::Simplified)
        ini.set(f, QStringLiteral("regimen"), QStringLiteral("SIMPLIFICADO"));
    else if (p.regime == Preferences::Regime::Common)
        ini.set(f, QStringLiteral("regimen"), QStringLiteral("COMUN"));

    const QString warnMax = p.warningMax.trimmed(), warnMin = p.warningMin.trimmed();
    // The warning range is written only as a pair. If either box is empty, both stored values
    // stay.
    if (!warnMax.isEmpty() && !warnMin.isEmpty()) {
        ini.set(QStringLiteral("advertencia"), QStringLiteral("maximo"), warnMax);
        ini.set(QStringLiteral("advertencia"), QStringLiteral("minimo"), warnMin);
    }
    if (!p.alertMax.trimmed().isEmpty())
        ini.set(QStringLiteral("alerta"), QStringLiteral("max"), p.alertMax.trimmed());
    ini.set(inv, QStringLiteral("mostraring"), yesNo(p.showRemaining));
    const QString size = p.fontSize.trimmed();
    // The font size is written only when it differs from the value the save would otherwise leave.
    if (!size.isEmpty() && size != ini.config().fontSize)
        ini.set(f, QStringLiteral("tamletra"), size);

    // None leaves the period keys as stored. Any other choice sets exactly one of dia, semana and
    // mes to SI, and clears nunca and cadavez.
    if (p.birthdays != Preferences::Birthdays::None) {
        ini.set(c, QStringLiteral("dia"), yesNo(p.birthdays == Preferences::Birthdays::Day));
        ini.set(c, QStringLiteral("semana"), yesNo(p.birthdays == Preferences::Birthdays::Week));
        ini.set(c, QStringLiteral("mes"), yesNo(p.birthdays == Preferences::Birthdays::Month));
        ini.set(c, QStringLiteral("nunca"), QStringLiteral("NO"));
        ini.set(c, QStringLiteral("cadavez"), QStringLiteral("NO"));
    }
    ini.set(c, QStringLiteral("siempre"), yesNo(p.birthdayAlways));
    ini.set(c, QStringLiteral("unasolavez"), yesNo(p.birthdayOnce));

    if (p.printer) {
        const PrinterConfig stored = ini.config().printer;
        const QList<IniEntry> printer = printerEntries(printerConfig(*p.printer));
        // The section is rewritten only when the stored one has problems or its entries differ
        // from the new ones. An unchanged printer tab leaves the stored keys alone.
        if (!stored.problems.isEmpty() || entryValues(printer) != entryValues(printerEntries(stored))) {
            for (const IniEntry& e : printer)
                ini.set(e.section, e.key, e.value);
        }
    }

    // Everything is known to be savable: now write, as one step with the
    // counter (store/filegroup.h): the new files are written whole first, a
    // full disk changes nothing; then the counter and the record of the files
    // in one transaction; then the files are put in place.
    FileGroupSave save(db);
    // A receipt file is added only when its text holds something. Config.ini is added on every
    // save.
    if (header)
        save.add(resolvePath(kHeaderFile), fileBytes(p.header));
    if (footer)
        save.add(resolvePath(kFooterFile), fileBytes(p.footer));
    save.add(iniPath(), ini.fileBytes());
    // The counter is set only when a new start was accepted. The shop's database settings are
    // stored on every save, inside the same commit.
    save.commit([&] {
        if (start > 0)
            setOrderCounter(db, start);
        storeShopSettings(db, ini.shopEntries());
    });
    return result;
}

void saveReportLogo(const QString& pictureFile)
{
    // The checks run cheapest first: the file's size on disk, then the size the image header
    // declares, then the decoded size.
    const QString name = QFileInfo(pictureFile).fileName();
    const QString unreadable = QStringLiteral("No se puede leer la imagen %1").arg(name);
    const QString tooLarge = QStringLiteral("La imagen %1 es demasiado grande: el logo admite hasta %2 x %2 píxeles y %3 MB")
                                 .arg(name)
                                 .arg(kMaxLogoSide)
                                 .arg(kMaxLogoBytes / (1024 * 1024));
    const QFileInfo info(pictureFile);
    if (!info.isFile() || !info.isReadable())
        throw FileError(unreadable);
    if (info.size() > kMaxLogoBytes)
        throw FileError(tooLarge);
    QImageReader reader(pictureFile);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    // An invalid size means the header gave no dimensions, so the check waits for the decoded
    // image.
    if (size.isValid() && (size.width() > kMaxLogoSide || size.height() > kMaxLogoSide))
        throw FileError(tooLarge);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        throw FileError(unreadable);
    if (image.width() > kMaxLogoSide || image.height() > kMaxLogoSide)
        throw FileError(tooLarge);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Whatever the source format, the logo is stored re-encoded as PNG and written atomically.
    if (!image.save(&buffer, "PNG"))
        throw FileError(QStringLiteral("No se puede guardar la imagen %1 como %2").arg(name, kLogoFile));
    writeFileAtomically(resolvePath(kLogoFile), png);
}

} // namespace trv
