#pragma once
// The settings file "Config.ini" in the working folder: classic INI text,
// section and key names matched without regard to letter case, the value is
// the rest of the line after the first "=". A missing key or file reads as the
// empty text and creates nothing; every write is on disk when it returns and
// keeps every other line of the file byte for byte.
#include <QByteArray>
#include <QList>
#include <QString>

#include "store/safefile.h"

namespace trv {

// Reads one key of the file. The program reads its settings through
// readConfig() (store/config.h); this is for the settings module and the
// tests.
QString iniRead(const QString& section, const QString& key);
// Writes one setting where it lives: the file, or the database for the
// shop's settings on PostgreSQL (store/config.h).
void iniWrite(const QString& section, const QString& key, const QString& value);

// Several keys written in one save of the file: after a crash the file holds
// either all of them or none. The shop's settings on PostgreSQL are stored
// in the database first, in one statement.
struct IniEntry {
    QString section;
    QString key;
    QString value;
};
void iniWriteAll(const QList<IniEntry>& entries);
bool iniExists();
QString iniPath();

// The same on any file and on bytes in memory (used by the above and tests).
// iniFileBytes: the file's bytes, empty when missing (FileError when it
// cannot be read).
QByteArray iniFileBytes(const QString& path, bool* exists);
QString iniReadFile(const QString& path, const QString& section, const QString& key);
void iniWriteFile(const QString& path, const QString& section, const QString& key, const QString& value);
void iniWriteAllFile(const QString& path, const QList<IniEntry>& entries);
QString iniValue(const QByteArray& content, const QString& section, const QString& key);
QByteArray iniWithValue(const QByteArray& content, const QString& section, const QString& key, const QString& value);

} // namespace trv
