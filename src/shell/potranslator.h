#pragma once

// Translations for Qt's own dialogs and buttons (message boxes, file,
// print and preview dialogs, text field context menus), read from the
// gettext catalogues shipped in install/languages.  Our own windows are
// written in Spanish directly; these catalogues only cover the texts
// that Qt itself shows in English.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QTranslator>

class QCoreApplication;

namespace trv {

// One usable translation read from a .po catalogue.  An empty context
// means the entry had no msgctxt and applies to every context.
struct PoEntry {
    QString context;
    QString msgid;
    QString msgstr;

    friend bool operator==(const PoEntry&, const PoEntry&) = default;
};

using PoEntries = QList<PoEntry>;

// Reads the entries of a gettext catalogue (UTF-8).  Accepts any bytes:
// malformed entries (bad or unterminated strings, unknown keywords,
// msgstr without msgid...), fuzzy entries, obsolete "#~" entries, plural
// entries, the header (empty msgid) and entries with an empty msgstr are
// left out.  LF, CRLF and CR line ends are all accepted.  Entries come
// back in file order.
PoEntries parsePo(const QByteArray& bytes);

class PoTranslator : public QTranslator {
    Q_OBJECT
public:
    explicit PoTranslator(QObject* parent = nullptr);

    // Replaces the current translations with those of the catalogue at
    // `path`.  Returns false (and stays empty) when the file is missing,
    // unreadable or unreasonably large; never throws.  A readable file
    // without usable entries loads fine but leaves the translator empty.
    bool loadPo(const QString& path);

    bool isEmpty() const override;

    // Looks up (context, sourceText), then sourceText among the entries
    // without context.  When that fails and the source text carries '&'
    // accelerator marks, the same two look-ups are repeated with the marks
    // removed; the translation is returned as written in the catalogue
    // (with its own '&' if it has one).  Unknown texts give an empty
    // string so that Qt keeps the original text.
    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;

    // Number of distinct (context, msgid) translations loaded.
    int size() const;

private:
    QString lookup(const QByteArray& context, const QByteArray& source) const;

    QHash<QByteArray, QString> m_messages;  // key: context '\x04' msgid (UTF-8)
};

// Loads "lclstrconsts.<lang>.po" and "lr_const.<lang>.po" from
// `languagesDir` (file names matched without regard to letter case) and
// installs a PoTranslator on `app` for each catalogue that loaded; missing
// or unreadable files are skipped silently.  The translators are children
// of `app`.  Returns how many were installed.
int installPoTranslations(QCoreApplication& app, const QString& languagesDir,
                          const QString& lang);

}  // namespace trv
