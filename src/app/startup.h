#pragma once
// Start-up of the program: the command line and the first windows.
#include "app/app.h"
#include "shell/screens/wiring.h"

class QApplication;

namespace trv {

// Start-up up to the event loop: title, Spanish texts, regional settings,
// look, the login screen (main window), the data module.
class Starter {
public:
    static void prepare(QApplication& app);   // title, translations, regional, look
    static void createWindows();              // login, base, wiring; shows the login
};

// The command line: "--setup DIR [--demo]" prepares a working folder,
// "--workdir DIR" chooses the working folder. Returns the exit code.
int runProgram(int argc, char** argv);

} // namespace trv
