#pragma once
// What start-up checks before the first window, each fault named for what it
// is: a folder or file the program may not write to, and a settings file
// that is missing or that cannot be read as settings (offered to be made
// again with the default values, the damaged one kept aside). No widgets:
// the start-up asks and tells through the program's message boxes.
#include <QByteArray>
#include <QString>

namespace trv {

// The message for a folder or a file that the program may not write to, or
// the empty text when it may. `what` names it for the user ("la carpeta de
// trabajo", "la carpeta", "el archivo", ...) and `needed` says what for.
QString writePermissionProblem(const QString& path, const QString& what, const QString& needed);

// The working folder, its "BD" folder and the database file "BD/comidas.sqlite"
// (when it exists), in that order: the message for the first one the program
// may not write to, or the empty text.
QString databaseWriteProblem();

// The working folder alone (the lock file and every file the program saves
// go there).
QString workFolderWriteProblem(const QString& folder);

// What is wrong with the settings file at `path`.
enum class SettingsFault {
    None,        // sound (or at least text with keys)
    Missing,     // not there
    Empty,       // no bytes, or blanks only
    Binary,      // bytes that no text file holds
    Keyless,     // text without one "key=value" line under a "[section]"
    Unreadable,  // there, but it cannot be read
    ReadOnly,    // sound, but it cannot be written
};
SettingsFault settingsFault(const QString& path);
// The same on bytes already read.
SettingsFault settingsFaultOf(const QByteArray& content);

// Missing, empty, binary and keyless files are offered to be made again.
bool settingsCanBeRebuilt(SettingsFault fault);
// The question that offers it (Yes makes it again, No ends the program).
QString settingsRebuildQuestion(SettingsFault fault, const QString& path);
// The error shown for an unreadable or read-only file.
QString settingsAccessMessage(SettingsFault fault, const QString& path);

// The free name next to `path` that keeps a damaged settings file:
// "Config.ini.dañado", then "Config.ini.dañado.2", "Config.ini.dañado.3", ...
QString damagedSettingsName(const QString& path);

// Keeps the file at `path` aside, byte for byte, under damagedSettingsName()
// (when it exists), then writes the default settings in its place. Returns
// the path of the copy kept aside (empty when there was no file). FileError
// when either write fails; the file at `path` is then as it was.
QString rebuildSettings(const QString& path);
// What the user is told afterwards.
QString settingsRebuiltMessage(const QString& path, const QString& aside);

// Writes the default settings into the folder's "Config.ini" when there is
// none; returns whether it wrote them.
bool writeDefaultSettingsIfMissing(const QString& folder);

} // namespace trv
