#pragma once
// The receipt printer of the running program: the one PrintRunner of the
// process (jobs go to the printer off the window's thread) and what the
// user is told of them. A failure is one message that names the printer and
// the cause; when receipts wait in the queue it offers to try again at once.
// A job that succeeds says nothing, except the test ticket. Not a window:
// the sale screen, the preferences and the menu items reach the desk through
// printDesk().
#include "shell/screens/gui.h"
#include "printing/drawer.h"
#include "printing/printrunner.h"

#include <QList>
#include <QObject>

namespace trv {

class PrintDesk : public QObject {
    Q_OBJECT
public:
    explicit PrintDesk(QObject* parent = nullptr);

    PrintRunner& runner() { return *m_runner; }

    // A stored sale's receipt: kept in the queue and sent (returns at once).
    void printReceipt(const PrintJob& job, const PrinterConfig& printer);
    // Opens the cash drawer: the opening is recorded (recordDrawerOpening),
    // then the pulse is sent. The caller decides that the drawer should open.
    void openDrawer(const PrinterConfig& printer, const DrawerOpening& opening);
    // "Probar impresora": the test ticket, with the drawer pulse when the
    // drawer is on; its outcome is told either way.
    void printTest(const PrinterConfig& printer);
    // "Reimprimir último tiquete".
    void reprintLast(const PrinterConfig& printer);
    // "Imprimir tiquetes pendientes", and "Yes" to trying again.
    void retryPending(const PrinterConfig& printer);
    // At start-up: receipts that wait are told and offered for printing.
    void offerPending();

    // While one lives, outcomes are kept and told together after the last
    // one ends: a sale's drawer and receipt make one message, shown once
    // the sale has been announced.
    class Hold {
    public:
        explicit Hold(PrintDesk& desk);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        PrintDesk& m_desk;
    };

Q_SIGNALS:
    // The outcomes of the jobs that just ended, once their message (if any)
    // has been answered.
    void told(const QList<trv::PrintResult>& results);

private:
    void finished(const PrintResult& result);
    void tellWhenIdle();
    void tell();

    PrintRunner* m_runner;
    QList<PrintResult> m_results;
    int m_holds = 0;
    bool m_telling = false;
    QString m_testPrinter;   // the printer of the last test ticket, as its messages name it
};

// The process's desk, made on first use and kept with the windows.
PrintDesk& printDesk();

} // namespace trv
