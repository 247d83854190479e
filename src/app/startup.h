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
    // The settings file before any window: a missing or damaged one is
    // offered to be made again with the default values (the damaged one kept
    // aside); an unreadable one is named. False when the program must end
    // (the offer declined, or the file cannot be read or made).
    static bool checkSettings();
};

// The command line: "--setup DIR [--demo]" prepares a working folder,
// "--workdir DIR" chooses the working folder. Returns the exit code.
int runProgram(int argc, char** argv);

} // namespace trv
