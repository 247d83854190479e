#include "shell/screens/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace trv {

namespace {
QtDialogs& qtDialogs()
{
    static QtDialogs d;
    return d;
}
Dialogs*& current()
{
    static Dialogs* d = nullptr;
    return d;
}
QWidget* parentWindow()
{
    return QApplication::activeWindow();
}
} // namespace

Dialogs& dialogs()
{
    return current() ? *current() : qtDialogs();
}

void setDialogs(Dialogs* d)
{
    current() = d;
}

// Messages are shown as plain text: a name or an error text holding "<"
// is shown as it is, never read as markup.
void QtDialogs::Info(const QString& text)
{
    QMessageBox box(QMessageBox::Information, QApplication::applicationDisplayName(), text, QMessageBox::Ok, parentWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void QtDialogs::Error(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, parentWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool QtDialogs::Ask(const QString& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmación"), text, QMessageBox::Yes | QMessageBox::No,
                    parentWindow());
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString QtDialogs::AskText(const QString& title, const QString& text)
{
    bool ok = false;
    const QString typed = QInputDialog::getText(parentWindow(), title, text, QLineEdit::Normal, QString(), &ok);
    return ok ? (typed.isNull() ? QStringLiteral("") : typed) : QString();
}

QString QtDialogs::OpenFile(const QString& title, const QString& dir, const QString& filter)
{
    return QFileDialog::getOpenFileName(parentWindow(), title, dir, filter);
}

QString QtDialogs::SaveFile(const QString& title, const QString& dir, const QString& filter)
{
    return QFileDialog::getSaveFileName(parentWindow(), title, dir, filter);
}

QString QtDialogs::OpenPicture(const QString& dir)
{
    return QFileDialog::getOpenFileName(parentWindow(), QStringLiteral("Abrir imagen"), dir,
                                        QStringLiteral("Imágenes (*.png *.jpg *.jpeg *.bmp);;Todos los archivos (*)"));
}

bool QtDialogs::PrinterSetup(QPrinter& printer)
{
    QPrintDialog dlg(&printer, parentWindow());
    return dlg.exec() == QDialog::Accepted;
}

void QtDialogs::OpenDocument(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

// ---------------------------------------------------------------- scripted

QStringList ScriptedDialogs::texts(const QString& kind) const
{
    QStringList out;
    for (const Shown& s : shown) {
        if (kind.isEmpty() || s.kind == kind)
            out << s.text;
    }
    return out;
}

void ScriptedDialogs::record(const QString& kind, const QString& text)
{
    shown.append({kind, text});
    if (onShow)
        onShow(shown.last());
}

QVariant ScriptedDialogs::next()
{
    return answers.isEmpty() ? QVariant() : answers.takeFirst();
}

void ScriptedDialogs::Info(const QString& text)
{
    record(QStringLiteral("info"), text);
}

void ScriptedDialogs::Error(const QString& text)
{
    record(QStringLiteral("error"), text);
}

bool ScriptedDialogs::Ask(const QString& text)
{
    record(QStringLiteral("ask"), text);
    const QVariant a = next();
    return a.isValid() && a.toBool();
}

QString ScriptedDialogs::AskText(const QString&, const QString& text)
{
    record(QStringLiteral("text"), text);
    const QVariant a = next();
    return a.isValid() ? (a.toString().isNull() ? QStringLiteral("") : a.toString()) : QString();
}

QString ScriptedDialogs::OpenFile(const QString& title, const QString&, const QString&)
{
    record(QStringLiteral("open"), title);
    return next().toString();
}

QString ScriptedDialogs::SaveFile(const QString& title, const QString&, const QString&)
{
    record(QStringLiteral("save"), title);
    return next().toString();
}

QString ScriptedDialogs::OpenPicture(const QString& dir)
{
    record(QStringLiteral("picture"), dir);
    return next().toString();
}

bool ScriptedDialogs::PrinterSetup(QPrinter& printer)
{
    record(QStringLiteral("print"), QString());
    if (!pdfPath.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
    }
    const QVariant a = next();
    return !a.isValid() || a.toBool();
}

void ScriptedDialogs::OpenDocument(const QUrl& url)
{
    record(QStringLiteral("document"), url.toString());
}

} // namespace trv
