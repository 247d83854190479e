#pragma once
// The program's version: set once, in the build (the CMake project's
// version), and shown by --version, the about box, the login screen and the
// window titles.
#include <QString>

namespace trv {

QString programVersion();
// A text that names the version: "%1" in `pattern` becomes it.
QString versioned(const QString& pattern);

} // namespace trv
