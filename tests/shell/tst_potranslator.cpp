/*
 * Tests the PO catalogue reader and the translator built on it. parsePo turns catalogue bytes into
 * context, msgid and msgstr entries; PoTranslator::loadPo fills a translator from one file and
 * answers translate look-ups; installPoTranslations finds a language's catalogues in a folder and
 * installs translators under the application. Parser rows are compared as rendered lines, so a
 * wrong, missing or extra entry shows by name. Installed translators are global state on qApp, so
 * cleanup removes and deletes them after every test. The last tests read the catalogues kept in
 * the source tree, so a broken catalogue fails the build's tests.
 */
#include "shell/potranslator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <iterator>

#ifdef QT_WIDGETS_LIB
#include <QDialogButtonBox>
#include <QPushButton>
#endif

#ifndef TRV_SOURCE_DIR
#error "TRV_SOURCE_DIR must name the source tree"
#endif

namespace {

// "[context] msgid => msgstr", one line per entry, so that a failing
// comparison shows exactly which entry differs.
QStringList render(const trv::PoEntries& entries)
{
    QStringList out;
    // QCOMPARE on the lists is order-sensitive, so the expected rows also fix the order in which
    // parsePo returns entries.
    for (const trv::PoEntry& e : entries)
        out << QStringLiteral("[%1] %2 => %3").arg(e.context, e.msgid, e.msgstr);
    return out;
}

// TRV_SOURCE_DIR is a string literal joined to the suffix by the preprocessor, so this path points
// into the source tree, fixed at build time, whatever folder the test runs in.
QString shippedLanguagesDir()
{
    return QStringLiteral(TRV_SOURCE_DIR "/install/languages");
}

// A byte array from a literal that may hold NUL bytes.
template <qsizetype N>
QByteArray raw(const char (&text)[N])
{
    // N counts the literal's closing NUL, so N - 1 keeps exactly the written bytes, embedded NULs
    // included; building from a plain char pointer would stop at the first NUL.
    return QByteArray(text, N - 1);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // True only if the file opens and every byte is written; Truncate drops earlier contents, so a
    // rewritten catalogue holds just the new text.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

void removeInstalledPoTranslators()
{
    // Only direct children of the application are taken, which is where the install tests find the
    // translators that installPoTranslations creates.
    const auto translators = qApp->findChildren<trv::PoTranslator*>(Qt::FindDirectChildrenOnly);
    for (trv::PoTranslator* t : translators) {
        // Removed before it is deleted, so the application stops consulting it before the object
        // goes away.
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

// Six entries in all: Open appears under QFileDialog and without context, to test which one wins;
// &Yes exists only under QPlatformTheme; Close only without context; and the QPrintDialog
// translation carries its own accelerator.
const QByteArray kTranslateCatalogue =
    "msgctxt \"QPlatformTheme\"\n"
    "msgid \"&Yes\"\n"
    "msgstr \"&Sí\"\n"
    "\n"
    "msgctxt \"QPlatformTheme\"\n"
    "msgid \"Cancel\"\n"
    "msgstr \"Cancelar\"\n"
    "\n"
    "msgctxt \"QFileDialog\"\n"
    "msgid \"Open\"\n"
    "msgstr \"Abrir\"\n"
    "\n"
    "msgid \"Open\"\n"
    "msgstr \"Abrir en general\"\n"
    "\n"
    "msgctxt \"QPrintDialog\"\n"
    "msgid \"Print\"\n"
    "msgstr \"&Imprimir\"\n"
    "\n"
    "msgid \"Close\"\n"
    "msgstr \"Cerrar\"\n";

}  // namespace

// Each test slot is followed by cleanup, which clears whatever translators the test installed into
// the application.
class TestPoTranslator : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { removeInstalledPoTranslators(); }

    void parsePo_data();
    void parsePo();
    void parsePoHugeLines();
    void parsePoRandomInput();

    void translate_data();
    void translate();
    void translateNullSourceAndEmptyTranslator();

    void loadPoMissingOrUnreadable();
    void loadPoReplacesPreviousContents();
    void installSkipsMissingCatalogues();

    void shippedCataloguesAreWellFormed_data();
    void shippedCataloguesAreWellFormed();
    void shippedCataloguesTranslateQtTexts();
};

// Each row pairs raw catalogue bytes with the rendered entries parsePo must return. Rows with a
// broken entry followed by a good one check that the parser drops only the broken entry and picks
// up again at the next one.
void TestPoTranslator::parsePo_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty input") << QByteArray() << QStringList();
    QTest::newRow("single entry")
        << QByteArray("msgid \"Open\"\nmsgstr \"Abrir\"\n") << QStringList{"[] Open => Abrir"};
    QTest::newRow("no final newline")
        << QByteArray("msgid \"Open\"\nmsgstr \"Abrir\"") << QStringList{"[] Open => Abrir"};
    QTest::newRow("context")
        << QByteArray("msgctxt \"QPlatformTheme\"\nmsgid \"&Yes\"\nmsgstr \"&Sí\"\n")
        << QStringList{"[QPlatformTheme] &Yes => &Sí"};
    QTest::newRow("context belongs to its own entry only")
        << QByteArray("msgctxt \"A\"\nmsgid \"x\"\nmsgstr \"1\"\n\nmsgid \"y\"\nmsgstr \"2\"\n")
        << QStringList{"[A] x => 1", "[] y => 2"};
    // The entry with an empty msgid is the header; it yields nothing even though its msgstr is not
    // empty.
    QTest::newRow("header skipped")
        << QByteArray("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                      "msgid \"Save\"\nmsgstr \"Guardar\"\n")
        << QStringList{"[] Save => Guardar"};
    // Quoted strings on following lines are joined, also after an empty first string and with
    // blanks before a continuation; the context is built up the same way.
    QTest::newRow("multi-line continuation")
        << QByteArray("msgctxt \"\"\n\"QFile\"\n\"Dialog\"\nmsgid \"\"\n\"Look \"\n\"in:\"\n"
                      "msgstr \"\"\n\"Buscar \"\n  \"en:\"\n")
        << QStringList{"[QFileDialog] Look in: => Buscar en:"};
    // The C escapes for tab, quote, backslash, newline, apostrophe, question mark and carriage
    // return become the characters they name.
    QTest::newRow("escapes")
        << QByteArray("msgid \"a\\tb \\\"c\\\" d\\\\e\\nf\"\nmsgstr \"\\'\\?\\r\\n\"\n")
        << QStringList{"[] a\tb \"c\" d\\e\nf => '?\r\n"};
    QTest::newRow("octal and hex escapes")
        << QByteArray("msgid \"\\101\\x42\\103D\"\nmsgstr \"\\x4f\\x4B\"\n")
        << QStringList{"[] ABCD => OK"};
    QTest::newRow("utf-8 text")
        << QByteArray("msgid \"Yes to &All\"\nmsgstr \"S\xc3\xad a &todo\"\n")
        << QStringList{QStringLiteral("[] Yes to &All => Sí a &todo")};
    // A leading UTF-8 byte order mark is skipped, so the first keyword is still recognised.
    QTest::newRow("byte order mark")
        << QByteArray("\xef\xbb\xbfmsgid \"a\"\nmsgstr \"b\"\n") << QStringList{"[] a => b"};
    // A new msgid closes the previous entry even with no blank line between them.
    QTest::newRow("entries without blank lines")
        << QByteArray("msgid \"a\"\nmsgstr \"1\"\nmsgid \"b\"\nmsgstr \"2\"\n")
        << QStringList{"[] a => 1", "[] b => 2"};
    QTest::newRow("blanks around keywords and strings")
        << QByteArray("  msgid\t \"a\"  \n\tmsgstr\"b\"\t\n") << QStringList{"[] a => b"};
    QTest::newRow("comments kept out")
        << QByteArray("# translator\n#. extracted\n#: main.cpp:12\n#| msgid \"old\"\n"
                      "#, c-format\nmsgid \"a\"\nmsgstr \"b\"\n")
        << QStringList{"[] a => b"};
    // CRLF and lone CR line ends both work, and a blank line of either kind separates entries.
    QTest::newRow("crlf")
        << QByteArray("msgctxt \"C\"\r\nmsgid \"\"\r\n\"a\"\r\n\"b\"\r\nmsgstr \"x\"\r\n\r\n"
                      "msgid \"c\"\r\nmsgstr \"y\"\r\n")
        << QStringList{"[C] ab => x", "[] c => y"};
    QTest::newRow("lone cr")
        << QByteArray("msgid \"a\"\rmsgstr \"b\"\r\rmsgid \"c\"\rmsgstr \"d\"\r")
        << QStringList{"[] a => b", "[] c => d"};

    // A fuzzy flag drops only the entry it precedes.
    QTest::newRow("fuzzy skipped")
        << QByteArray("#, fuzzy\nmsgid \"a\"\nmsgstr \"1\"\n\nmsgid \"b\"\nmsgstr \"2\"\n")
        << QStringList{"[] b => 2"};
    QTest::newRow("fuzzy among other flags")
        << QByteArray("#, c-format, fuzzy, no-wrap\nmsgid \"a\"\nmsgstr \"1\"\n") << QStringList();
    // A flag comment after a complete entry belongs to the following entry, so a survives and b is
    // dropped.
    QTest::newRow("fuzzy comment right after an entry belongs to the next")
        << QByteArray("msgid \"a\"\nmsgstr \"1\"\n#, fuzzy\nmsgid \"b\"\nmsgstr \"2\"\n")
        << QStringList{"[] a => 1"};
    // Obsolete lines starting with #~ are comments and leave the entries around them untouched.
    QTest::newRow("obsolete skipped")
        << QByteArray("msgid \"a\"\nmsgstr \"1\"\n\n#~ msgctxt \"X\"\n#~ msgid \"old\"\n"
                      "#~ msgstr \"viejo\"\n\nmsgid \"b\"\nmsgstr \"2\"\n")
        << QStringList{"[] a => 1", "[] b => 2"};
    // Untranslated entries, including an empty msgstr followed by an empty continuation, yield no
    // entry.
    QTest::newRow("empty msgstr skipped")
        << QByteArray("msgid \"a\"\nmsgstr \"\"\n\nmsgid \"b\"\nmsgstr \"\"\n\"\"\n\n"
                      "msgid \"c\"\nmsgstr \"3\"\n")
        << QStringList{"[] c => 3"};
    // A plural entry is dropped whole, and the singular entry after it still parses.
    QTest::newRow("plural entry skipped")
        << QByteArray("msgid \"%n file\"\nmsgid_plural \"%n files\"\nmsgstr[0] \"%n archivo\"\n"
                      "msgstr[1] \"%n archivos\"\n\nmsgid \"b\"\nmsgstr \"2\"\n")
        << QStringList{"[] b => 2"};

    QTest::newRow("missing quotes")
        << QByteArray("msgid Open\nmsgstr \"Abrir\"\n\nmsgid \"b\"\nmsgstr \"2\"\n")
        << QStringList{"[] b => 2"};
    QTest::newRow("unterminated string")
        << QByteArray("msgid \"Open\nmsgstr \"Abrir\"\n\nmsgid \"b\"\nmsgstr \"2\"\n")
        << QStringList{"[] b => 2"};
    QTest::newRow("unterminated continuation")
        << QByteArray("msgid \"a\"\nmsgstr \"x\"\n\"y\n\nmsgid \"b\"\nmsgstr \"2\"\n")
        << QStringList{"[] b => 2"};
    // Anything but blanks after a closing quote spoils the line, a second quoted string included,
    // so both entries here are dropped.
    QTest::newRow("text after the closing quote")
        << QByteArray("msgid \"a\" junk\nmsgstr \"1\"\n\nmsgid \"b\"\nmsgstr \"2\" \"3\"\n")
        << QStringList();
    QTest::newRow("unknown escape")
        << QByteArray("msgid \"a\\q\"\nmsgstr \"1\"\n\nmsgid \"b\"\nmsgstr \"2\"\n")
        << QStringList{"[] b => 2"};
    // A backslash as the last character leaves the string unterminated, so no entry results.
    QTest::newRow("escape at end of line")
        << QByteArray("msgid \"a\\\nmsgstr \"1\"\n") << QStringList();
    QTest::newRow("msgstr without msgid")
        << QByteArray("msgstr \"1\"\n\nmsgid \"b\"\nmsgstr \"2\"\n") << QStringList{"[] b => 2"};
    QTest::newRow("msgid without msgstr")
        << QByteArray("msgid \"a\"\n\nmsgid \"b\"\nmsgstr \"2\"\n") << QStringList{"[] b => 2"};
    QTest::newRow("two msgstr")
        << QByteArray("msgid \"a\"\nmsgstr \"1\"\nmsgstr \"2\"\n\nmsgid \"b\"\nmsgstr \"2\"\n")
        << QStringList{"[] b => 2"};
    QTest::newRow("unknown keyword inside an entry")
        << QByteArray("msgid \"a\"\nmsgfoo \"x\"\nmsgstr \"1\"\n\nmsgid \"b\"\nmsgstr \"2\"\n")
        << QStringList{"[] b => 2"};
    // A keyword must stand alone: msgidx is not msgid, and the msgstr that follows has no msgid to
    // belong to.
    QTest::newRow("keyword glued to text")
        << QByteArray("msgidx \"a\"\nmsgstr \"1\"\n") << QStringList();
    // Lines outside any entry are ignored and do not spoil the entry after them.
    QTest::newRow("stray lines before an entry are ignored")
        << QByteArray("hello\n\"orphan\"\nmsgid \"a\"\nmsgstr \"1\"\n") << QStringList{"[] a => 1"};
    // raw keeps the NUL bytes, so the parser meets real NULs and control bytes before the good
    // entry.
    QTest::newRow("binary garbage then a good entry")
        << raw("\x00\xff\x01\x80msgid\x00\"x\x00\"\n\x1b[0m\n\nmsgid \"a\"\nmsgstr \"1\"\n")
        << QStringList{"[] a => 1"};
}

void TestPoTranslator::parsePo()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, expected);
    QCOMPARE(render(trv::parsePo(input)), expected);
}

// One-mebibyte strings (1 << 20 bytes) in both fields must come through whole. The same length
// left unterminated, a run of only quotes and a run of only backslashes must all return with no
// entry.
void TestPoTranslator::parsePoHugeLines()
{
    const QByteArray big(1 << 20, 'x');

    const trv::PoEntries ok = trv::parsePo("msgid \"" + big + "\"\nmsgstr \"" + big + "y\"\n");
    QCOMPARE(ok.size(), 1);
    // Comparing with fromLatin1 is exact here, since 'x' is plain ASCII and reads the same in
    // UTF-8.
    QCOMPARE(ok.first().msgid, QString::fromLatin1(big));
    QCOMPARE(ok.first().msgstr, QString::fromLatin1(big + "y"));

    QCOMPARE(trv::parsePo("msgid \"" + big + "\nmsgstr \"a\"\n").size(), 0);
    QCOMPARE(trv::parsePo(QByteArray(1 << 20, '"')).size(), 0);
    QCOMPARE(trv::parsePo(QByteArray(1 << 20, '\\')).size(), 0);
}

// Two rounds of 1000 inputs: random mixes of catalogue pieces and random bytes, then random edits
// of a shipped catalogue. Whatever the input, no returned entry may have an empty msgid or msgstr.
void TestPoTranslator::parsePoRandomInput()
{
    QFile shipped(shippedLanguagesDir() + QStringLiteral("/lclstrconsts.es.po"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QByteArray real = shipped.readAll();
    // Makes sure the edit round starts from a full catalogue rather than an empty or stub file.
    QVERIFY(real.size() > 1000);

    // Pieces that make random input look like a catalogue often enough to
    // reach the deeper parser states.
    static const char* const pieces[] = {
        "msgid ", "msgstr ", "msgctxt ", "msgid_plural ", "msgstr[0] ", "msgstr[", "\"", "\\",
        "\\n", "\\x", "\\1", "#, fuzzy", "#~ ", "#", "\n", "\r\n", "\r", " ", "\t", "&", "a", "\xc3\xad"};

    // A fixed seed gives the same inputs on every run, so a failing input index can be reproduced.
    QRandomGenerator rng(20240611);
    int totalEntries = 0;
    // Returns false at the first entry with an empty field; entries are counted only for inputs
    // that pass.
    auto check = [&](const QByteArray& bytes) {
        const trv::PoEntries entries = trv::parsePo(bytes);
        for (const trv::PoEntry& e : entries) {
            if (e.msgid.isEmpty() || e.msgstr.isEmpty()) return false;
        }
        totalEntries += int(entries.size());
        return true;
    };

    for (int i = 0; i < 1000; ++i) {
        QByteArray bytes;
        // 0 to 63 parts, each either a piece or 0 to 15 random bytes, so empty inputs occur too.
        const int parts = int(rng.bounded(64));
        for (int j = 0; j < parts; ++j) {
            if (rng.bounded(2) == 0) {
                bytes.append(pieces[rng.bounded(int(std::size(pieces)))]);
            } else {
                const int n = int(rng.bounded(16));
                for (int k = 0; k < n; ++k) bytes.append(char(rng.bounded(256)));
            }
        }
        QVERIFY2(check(bytes), qPrintable(QStringLiteral("random input %1").arg(i)));
    }

    // This round supplies most of the final count, which needs over 50 000 entries in all: edits
    // must leave the rest of the catalogue readable, not stop parsing at the first damage.
    for (int i = 0; i < 1000; ++i) {
        QByteArray bytes = real;
        const int edits = 1 + int(rng.bounded(8));
        // The isEmpty guard stops editing once the copy is empty, so bounded always gets a
        // positive size.
        for (int j = 0; j < edits && !bytes.isEmpty(); ++j) {
            const qsizetype at = rng.bounded(int(bytes.size()));
            // The edits overwrite one byte, remove up to 63 bytes, insert a piece, copy up to 199
            // bytes from elsewhere, or cut the copy short.
            switch (rng.bounded(5)) {
            case 0: bytes[at] = char(rng.bounded(256)); break;
            case 1: bytes.remove(at, rng.bounded(64)); break;
            case 2: bytes.insert(at, pieces[rng.bounded(int(std::size(pieces)))]); break;
            case 3: bytes.insert(at, bytes.mid(rng.bounded(int(bytes.size())), rng.bounded(200))); break;
            default: bytes.truncate(at); break;
            }
        }
        QVERIFY2(check(bytes), qPrintable(QStringLiteral("mutated copy %1").arg(i)));
    }

    // Most mutations leave most of the catalogue intact.
    QVERIFY(totalEntries > 1000 * 50);
}

// Each row looks up a context and source text in kTranslateCatalogue; a null expected string means
// no translation.
void TestPoTranslator::translate_data()
{
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("expected");

    QTest::newRow("context and text") << QByteArray("QPlatformTheme") << QByteArray("&Yes")
                                      << QStringLiteral("&Sí");
    // An entry with the asked context wins over the context-free entry with the same msgid.
    QTest::newRow("context preferred") << QByteArray("QFileDialog") << QByteArray("Open")
                                       << QStringLiteral("Abrir");
    // When no entry has the asked context, the context-free entry answers.
    QTest::newRow("entry without context matches other contexts")
        << QByteArray("QMessageBox") << QByteArray("Open") << QStringLiteral("Abrir en general");
    QTest::newRow("no context given") << QByteArray() << QByteArray("Close") << QStringLiteral("Cerrar");
    // A null context is answered only by context-free entries.
    QTest::newRow("no context given, entry has one") << QByteArray() << QByteArray("&Yes") << QString();
    // An entry with a context never answers for another context.
    QTest::newRow("other context") << QByteArray("QMessageBox") << QByteArray("Cancel") << QString();
    QTest::newRow("unknown text") << QByteArray("QPlatformTheme") << QByteArray("Help") << QString();
    QTest::newRow("case matters") << QByteArray("QPlatformTheme") << QByteArray("cancel") << QString();
    // A single ampersand is dropped from the source before the look-up, wherever it stands; the
    // translation is returned as stored, its own ampersand included.
    QTest::newRow("accelerator removed") << QByteArray("QPlatformTheme") << QByteArray("&Cancel")
                                         << QStringLiteral("Cancelar");
    QTest::newRow("accelerator inside the word") << QByteArray("QPlatformTheme") << QByteArray("Can&cel")
                                                 << QStringLiteral("Cancelar");
    QTest::newRow("translation keeps its own accelerator")
        << QByteArray("QPrintDialog") << QByteArray("&Print") << QStringLiteral("&Imprimir");
    QTest::newRow("accelerator removed, entry without context")
        << QByteArray("QMessageBox") << QByteArray("&Close") << QStringLiteral("Cerrar");
    // A doubled ampersand is a literal one, so the source does not reduce to Cancel and nothing
    // matches.
    QTest::newRow("double ampersand is a literal one")
        << QByteArray("QPlatformTheme") << QByteArray("&&Cancel") << QString();
    QTest::newRow("unknown text with an accelerator")
        << QByteArray("QPlatformTheme") << QByteArray("&Help") << QString();
}

void TestPoTranslator::translate()
{
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, source);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("test.po"));
    QVERIFY(writeFile(path, kTranslateCatalogue));

    trv::PoTranslator translator;
    QVERIFY(translator.loadPo(path));
    // Six entries: the two Open entries differ in context, so both are kept.
    QCOMPARE(translator.size(), 6);
    QVERIFY(!translator.isEmpty());

    // A null QByteArray becomes a null context pointer, which differs from an empty context.
    const QString actual =
        translator.translate(context.isNull() ? nullptr : context.constData(), source.constData());
    QCOMPARE(actual, expected);
}

void TestPoTranslator::translateNullSourceAndEmptyTranslator()
{
    trv::PoTranslator empty;
    QVERIFY(empty.isEmpty());
    QCOMPARE(empty.size(), 0);
    // A translator with nothing loaded answers every look-up with a null string.
    QCOMPARE(empty.translate("QPlatformTheme", "&Yes"), QString());

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("test.po"));
    QVERIFY(writeFile(path, kTranslateCatalogue));
    trv::PoTranslator translator;
    QVERIFY(translator.loadPo(path));
    // Null and empty sources both give a null string, which tells Qt the text is untranslated.
    QCOMPARE(translator.translate("QPlatformTheme", nullptr), QString());
    QCOMPARE(translator.translate("QPlatformTheme", ""), QString());
    // Disambiguation and plural count do not change the look-up.
    QCOMPARE(translator.translate("QPlatformTheme", "Cancel", "button", 3), QStringLiteral("Cancelar"));
}

void TestPoTranslator::loadPoMissingOrUnreadable()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    trv::PoTranslator translator;
    // A missing file, a folder and an empty path all fail and leave the translator empty.
    QCOMPARE(translator.loadPo(dir.filePath(QStringLiteral("missing.po"))), false);
    QVERIFY(translator.isEmpty());
    QCOMPARE(translator.loadPo(dir.path()), false);  // a folder, not a file
    QCOMPARE(translator.loadPo(QString()), false);
    QVERIFY(translator.isEmpty());

    // A readable file without usable entries loads but translates nothing.
    const QString garbage = dir.filePath(QStringLiteral("garbage.po"));
    QVERIFY(writeFile(garbage, raw("\x00\x01\x02 not a catalogue \"")));
    QCOMPARE(translator.loadPo(garbage), true);
    QVERIFY(translator.isEmpty());
    QCOMPARE(translator.size(), 0);
}

// Each loadPo replaces the earlier entries instead of merging with them, and a failed load also
// clears them.
void TestPoTranslator::loadPoReplacesPreviousContents()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString first = dir.filePath(QStringLiteral("first.po"));
    const QString second = dir.filePath(QStringLiteral("second.po"));
    QVERIFY(writeFile(first, kTranslateCatalogue));
    // A repeated (context, msgid) keeps the last translation.
    QVERIFY(writeFile(second, "msgid \"Close\"\nmsgstr \"Salir\"\n\nmsgid \"Close\"\nmsgstr \"Cerrar ya\"\n"));

    trv::PoTranslator translator;
    QVERIFY(translator.loadPo(first));
    QCOMPARE(translator.size(), 6);
    QVERIFY(translator.loadPo(second));
    // The two Close entries share a key, so they count once.
    QCOMPARE(translator.size(), 1);
    // The context-free Close entry answers for QPlatformTheme.
    QCOMPARE(translator.translate("QPlatformTheme", "Close"), QStringLiteral("Cerrar ya"));
    QCOMPARE(translator.translate("QPlatformTheme", "&Yes"), QString());

    QCOMPARE(translator.loadPo(dir.filePath(QStringLiteral("missing.po"))), false);
    QVERIFY(translator.isEmpty());
    QCOMPARE(translator.translate("QPlatformTheme", "Close"), QString());
}

void TestPoTranslator::installSkipsMissingCatalogues()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    // The return value is the number of catalogues found and installed for the language; an empty
    // or missing folder gives 0 and leaves no translator on the application.
    QCOMPARE(trv::installPoTranslations(*qApp, dir.path(), QStringLiteral("es")), 0);
    QVERIFY(qApp->findChildren<trv::PoTranslator*>().isEmpty());
    QCOMPARE(trv::installPoTranslations(*qApp, dir.filePath(QStringLiteral("nowhere")),
                                        QStringLiteral("es")),
             0);
    QVERIFY(qApp->findChildren<trv::PoTranslator*>().isEmpty());

    QVERIFY(writeFile(dir.filePath(QStringLiteral("lr_const.es.po")),
                      "msgctxt \"QPrintPreviewDialog\"\nmsgid \"Zoom in\"\nmsgstr \"Acercar\"\n"));
    // The catalogue is found by the name lr_const.es.po, as the count of 1 shows.
    QCOMPARE(trv::installPoTranslations(*qApp, dir.path(), QStringLiteral("es")), 1);
    QCOMPARE(qApp->findChildren<trv::PoTranslator*>().size(), 1);
    QCOMPARE(QCoreApplication::translate("QPrintPreviewDialog", "Zoom in"), QStringLiteral("Acercar"));
    // Unknown texts fall back to the original.
    QCOMPARE(QCoreApplication::translate("QPrintPreviewDialog", "Zoom out"), QStringLiteral("Zoom out"));

    removeInstalledPoTranslators();
    QCOMPARE(QCoreApplication::translate("QPrintPreviewDialog", "Zoom in"), QStringLiteral("Zoom in"));
    // Asking for another language does not pick up the es catalogue.
    QCOMPARE(trv::installPoTranslations(*qApp, dir.path(), QStringLiteral("pt")), 0);

    // A catalogue written in other capitals is the same file.
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("lr_const.es.po"))));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("LCLStrConsts.ES.po")),
                      "msgctxt \"QPrintPreviewDialog\"\nmsgid \"Zoom in\"\nmsgstr \"Acercar\"\n"));
    QCOMPARE(trv::installPoTranslations(*qApp, dir.path(), QStringLiteral("es")), 1);
    QCOMPARE(QCoreApplication::translate("QPrintPreviewDialog", "Zoom in"), QStringLiteral("Acercar"));
    removeInstalledPoTranslators();
}

void TestPoTranslator::shippedCataloguesAreWellFormed_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("buttons and dialogs") << QStringLiteral("lclstrconsts.es.po");
    QTest::newRow("printing") << QStringLiteral("lr_const.es.po");
}

void TestPoTranslator::shippedCataloguesAreWellFormed()
{
    QFETCH(QString, fileName);
    QFile file(shippedLanguagesDir() + QLatin1Char('/') + fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    // The catalogue must open with a comment, declare UTF-8 in its header, have no plural forms
    // and use only LF line ends.
    QVERIFY(bytes.startsWith("#"));
    QVERIFY(bytes.contains("\"Content-Type: text/plain; charset=UTF-8\\n\"\n"));
    QVERIFY(!bytes.contains("Plural-Forms"));
    QVERIFY(!bytes.contains('\r'));

    // Every entry starts with a msgid line at column 0, the header included, hence the minus one
    // below.
    int msgids = 0;
    for (const QByteArray& line : bytes.split('\n')) {
        if (line.startsWith("msgid ")) ++msgids;
    }

    // Every entry but the header is usable and has its Qt context.
    const trv::PoEntries entries = trv::parsePo(bytes);
    // Equality means no entry was dropped as fuzzy, untranslated or malformed.
    QCOMPARE(entries.size(), msgids - 1);
    QSet<QString> keys;
    for (const trv::PoEntry& e : entries) {
        QVERIFY2(e.context.startsWith(QLatin1Char('Q')), qPrintable(e.msgid));
        // A control character separates context from msgid, so different splits of the same
        // characters cannot give the same key.
        const QString key = e.context + QLatin1Char('\x04') + e.msgid;
        QVERIFY2(!keys.contains(key), qPrintable(QStringLiteral("repeated: [%1] %2").arg(e.context, e.msgid)));
        keys.insert(key);
        // Accelerators survive translation.
        QCOMPARE(e.msgstr.contains(QLatin1Char('&')), e.msgid.contains(QLatin1Char('&')));
        // The same count of %1 placeholders lets arg fill the translation as it fills the source.
        QCOMPARE(e.msgstr.count(QStringLiteral("%1")), e.msgid.count(QStringLiteral("%1")));
    }
}

void TestPoTranslator::shippedCataloguesTranslateQtTexts()
{
    // Both catalogues in the source tree are found and installed, one translator each; look-ups
    // then go through QCoreApplication::translate as Qt's own widgets do.
    QCOMPARE(trv::installPoTranslations(*qApp, shippedLanguagesDir(), QStringLiteral("es")), 2);
    QCOMPARE(qApp->findChildren<trv::PoTranslator*>().size(), 2);

    // The standard message box / button box buttons (QPlatformTheme in Qt 6).
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Sí"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&No"), QStringLiteral("&No"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "OK"), QStringLiteral("Aceptar"));
    QCOMPARE(QCoreApplication::translate("QGnomeTheme", "&Cancel"), QStringLiteral("&Cancelar"));
    QCOMPARE(QCoreApplication::translate("QMessageBox", "Show Details..."),
             QStringLiteral("Mostrar detalles..."));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?"),
             QStringLiteral("%1 ya existe.\n¿Desea reemplazarlo?"));
    QCOMPARE(QCoreApplication::translate("QLineEdit", "Select All"), QStringLiteral("Seleccionar todo"));
    // From the second catalogue.
    QCOMPARE(QCoreApplication::translate("QPrintPreviewDialog", "Print Preview"),
             QStringLiteral("Vista previa de impresión"));
    QCOMPARE(QCoreApplication::translate("QPrintDialog", "&Print"), QStringLiteral("&Imprimir"));
    QCOMPARE(QCoreApplication::translate("QPrintSettingsOutput", "to"), QStringLiteral("hasta"));

#ifdef QT_WIDGETS_LIB
    // What a real button box shows: the Yes text comes from the platform
    // theme in every theme.
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No);
    QCOMPARE(box.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Sí"));
    QCOMPARE(box.button(QDialogButtonBox::No)->text(), QStringLiteral("&No"));
#endif
}

// QTEST_MAIN creates the application object the translators are installed into; with the widgets
// module it is a QApplication, so the button box can be built.
QTEST_MAIN(TestPoTranslator)
#include "tst_potranslator.moc"
