#pragma once
// Every file the program touches is named relative to the working folder,
// the way it is stored: "BD\comidas.sqlite", "imagenes\iconos\pizzas.jpg".
#include <QString>

namespace trv {

void setWorkDir(const QString& dir);   // absolute or relative to the process
QString workDir();                     // absolute, no trailing separator

// Turns a stored name into a real path under the working folder: "\" and "/"
// both separate, each existing component is matched without regard to letter
// case, and a name that would leave the folder ("..", an absolute path, a
// drive letter) throws FileError. Components that do not exist yet keep the
// spelling given.
QString resolvePath(const QString& stored);

// Whether the stored name names an existing file (letter case ignored).
bool fileExists(const QString& stored);

// A file name made from user text that is safe as one path component: no
// separators, no "..", no characters that file systems refuse, not empty.
QString safeFileName(const QString& text);

// The first free name "<folder><base><ext>", "<folder><base>1<ext>",
// "<folder><base>2<ext>", ... (folder stored form with trailing "\").
// Returns the file name only (without folder).
QString firstFreeFileName(const QString& folder, const QString& base, const QString& ext);

} // namespace trv
