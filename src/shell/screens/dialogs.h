#pragma once
// Every message box, question, file chooser, picture chooser, printer set-up
// and desktop hand-off goes through this facade. The program uses Qt's
// dialogs; tests install a ScriptedDialogs that records each text and answers
// in turn.
#include "shell/screens/gui.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>

class QMessageBox;

class QPrinter;
class QWidget;

namespace trv {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void Info(const QString& text) = 0;     // plain message with OK
    virtual void Error(const QString& text) = 0;    // error box with OK
    virtual bool Ask(const QString& text) = 0;      // Yes/No confirmation; true on Yes
    // One line of text typed by the user (a reason); a null string when
    // cancelled.
    virtual QString AskText(const QString& title, const QString& text) = 0;
    virtual QString OpenFile(const QString& title, const QString& dir, const QString& filter) = 0;
    virtual QString SaveFile(const QString& title, const QString& dir, const QString& filter) = 0;
    virtual QString OpenPicture(const QString& dir) = 0;  // empty when cancelled
    virtual bool PrinterSetup(QPrinter& printer) = 0;     // true on accept
    virtual void OpenDocument(const QUrl& url) = 0;       // the desktop's default application
};

// A message box of the kind "info", "error" or "ask" as the program shows
// it: the icon of its kind, the text whole (a MessageText, messagetext.h, in
// place of the box's label) and touch-size buttons; a question's default is No.
std::unique_ptr<QMessageBox> newMessageBox(const QString& kind, const QString& text, QWidget* parent = nullptr);

Dialogs& dialogs();
// Installs another implementation (not owned); nullptr restores Qt's.
void setDialogs(Dialogs* d);

// Qt's own dialogs, parented to the active window.
class QtDialogs : public Dialogs {
public:
    void Info(const QString& text) override;
    void Error(const QString& text) override;
    bool Ask(const QString& text) override;
    QString AskText(const QString& title, const QString& text) override;
    QString OpenFile(const QString& title, const QString& dir, const QString& filter) override;
    QString SaveFile(const QString& title, const QString& dir, const QString& filter) override;
    QString OpenPicture(const QString& dir) override;
    bool PrinterSetup(QPrinter& printer) override;
    void OpenDocument(const QUrl& url) override;
};

// The test double: records what the program shows and answers from a queue.
// Questions without a scripted answer get No; file choosers without one are
// cancelled; the printer set-up prints to `pdfPath` when it is set.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString kind;   // "info", "error", "ask", "text", "open", "save", "picture", "print", "document"
        QString text;
    };
    QList<Shown> shown;
    QList<QVariant> answers;      // bool for Ask/PrinterSetup, QString for choosers and AskText (none: cancelled)
    QString pdfPath;
    std::function<void(const Shown&)> onShow;  // runs before the answer is given

    void answer(const QVariant& a) { answers.append(a); }
    QStringList texts(const QString& kind = QString()) const;  // all, or of one kind
    QString last() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear() { shown.clear(); answers.clear(); }

    void Info(const QString& text) override;
    void Error(const QString& text) override;
    bool Ask(const QString& text) override;
    QString AskText(const QString& title, const QString& text) override;
    QString OpenFile(const QString& title, const QString& dir, const QString& filter) override;
    QString SaveFile(const QString& title, const QString& dir, const QString& filter) override;
    QString OpenPicture(const QString& dir) override;
    bool PrinterSetup(QPrinter& printer) override;
    void OpenDocument(const QUrl& url) override;

private:
    void record(const QString& kind, const QString& text);
    QVariant next();
};

// Installs a ScriptedDialogs for the life of the object.
class ScopedScriptedDialogs : public ScriptedDialogs {
public:
    ScopedScriptedDialogs() { setDialogs(this); }
    ~ScopedScriptedDialogs() override { setDialogs(nullptr); }
};

} // namespace trv
