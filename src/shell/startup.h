#pragma once
#include <QStringList>

class QApplication;

namespace trv {

// Connects the frame's menu items and the close steps to the windows that
// serve them.
void wireApplication();
// Each subsystem connects its own windows (one function per folder).
void wireShell();
void wirePos();
void wireCatalogue();
void wireInventory();
void wireExchange();
void wirePreferences();
void wireReports();
void wireOrders();

// Start-up up to the event loop: title, Spanish texts, regional settings,
// look, the login screen (main window), the data module. Returns the shown
// login screen.
class Starter {
public:
    static void prepare(QApplication& app);   // title, translations, regional, look
    static void createWindows();              // login, base, wiring; shows the login
};

// The command line: "--setup DIR [--demo]" prepares a working folder,
// "--workdir DIR" chooses the working folder, "--report NAME --out FILE"
// writes a report without windows. Returns the exit code.
int runProgram(int argc, char** argv);

} // namespace trv
