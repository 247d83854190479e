/*
 * Implements the dialog facade. dialogs() returns the installed Dialogs, or a single static
 * QtDialogs when none is set, and setDialogs swaps that pointer. QtDialogs builds every message
 * box through newMessageBox, which sets the title, icon and buttons for the kind, scales the
 * window and then has fitText replace Qt's label with a MessageText wrapped to a width derived
 * from the screen. MessageText lays its paragraphs out again with QTextLayout on every size query
 * and every paint. ScriptedDialogs instead appends each call to its shown list, runs onShow and
 * takes its answer from the front of the answers queue.
 */
#include "shell/screens/dialogs.h"
#include "shell/screens/look.h"
#include "shell/screens/messagetext.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <QPrintDialog>
#include <QPrinter>

namespace trv {

namespace {
// Created on first use and kept until the program exits; dialogs() falls back to it whenever no
// other implementation is installed.
QtDialogs& qtDialogs()
{
    static QtDialogs d;
    return d;
}
// Returns a reference to the installed pointer so setDialogs can assign through it; it starts
// null, which selects qtDialogs().
Dialogs*& current()
{
    static Dialogs* d = nullptr;
    return d;
}
// The active window is null when no window of the application is active, and the dialogs then open
// with no parent.
QWidget* parentWindow()
{
    return QApplication::activeWindow();
}

// The screen a box opens on: its parent's, else the primary one.
QRect screenArea(const QWidget* w)
{
    // A widget that is not yet on a screen uses the primary screen; with no screen at all, a fixed
    // 1024 by 768 area is used.
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The largest box Qt's message box allows itself on a screen this wide.
int widestBox(int screenWidth)
{
    // A 1920-pixel screen gives min(1440, 1000) = 1000. A screen 1024 pixels wide or narrower
    // gives its whole width.
    return screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
}

// Puts the message's text in place of the box's own label, which neither
// wraps long words nor follows its font's growth: wrapped at a readable
// width, narrower when the screen is, and scrolled only when it is taller
// than the screen.
void fitText(QMessageBox& box, const QString& text)
{
    // Both the grid layout and Qt's internal label, found by its object name, must exist;
    // otherwise the box keeps its own label unchanged.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!grid || !label)
        return;
    const int at = grid->indexOf(label);
    if (at < 0)
        return;
    int row = 0, column = 0, rows = 1, columns = 1;
    // The label's cell and its span are where the replacement goes, so the icon and the buttons
    // keep their places.
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    auto* shown = new MessageText(text, &box);
    // Polishing first gives the widget the font its style sets, and the metrics below are read
    // from that font.
    shown->ensurePolished();
    // The label is only hidden: it stays in the grid but takes no room, and the new widget goes
    // into the same cell.
    label->hide();

    const QRect area = screenArea(&box);
    const QFontMetrics fm(shown->font());
    // About sixty letters a line reads well; the box keeps to the screen.
    const int readable = fm.averageCharWidth() * 60;
    // The icon's room is its width in device-independent pixels plus a gap; a box with no icon
    // reserves nothing.
    const int iconRoom = box.iconPixmap().isNull() ? 0 : box.iconPixmap().width() / box.iconPixmap().devicePixelRatio() + 24;
    const int frameRoom = 2 * box.style()->pixelMetric(QStyle::PM_LayoutLeftMargin) + 40;
    // However narrow the screen, the text keeps at least twelve average characters of room.
    const int room = std::max(widestBox(area.width()) - iconRoom - frameRoom, fm.averageCharWidth() * 12);
    // Because room is the cap of both bounds, the lower bound never exceeds the upper one, as
    // std::clamp requires. With 8-pixel characters and a room of 900, a text 100 pixels wide grows
    // to 192 and a long one stops at 480. With a room of 150, every text gets 150.
    const int width = std::clamp(shown->naturalWidth(), std::min(fm.averageCharWidth() * 24, room),
                                 std::min(readable, room));
    // Fixes the width that the size hints report; the height then follows from heightForWidth.
    shown->setWrapWidth(width);
    // Title, buttons and margins take their part of the screen's height.
    const int tall = area.height() - 200;
    // Only text taller than the screen's height minus 200 goes into a scroll area; shorter text
    // goes straight into the label's cell.
    if (shown->heightForWidth(width) > tall) {
        auto* scroll = new QScrollArea(&box);
        scroll->setObjectName(QStringLiteral("DesplazarMensaje"));
        scroll->setFrameShape(QFrame::NoFrame);
        // The text is resized to the viewport, so it wraps at the viewport's width and only a
        // vertical bar can appear.
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(shown);
        const int bar = box.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // The fixed width adds the scroll bar's extent plus two pixels, so the bar does not take
        // space from the chosen wrap width.
        scroll->setFixedSize(width + bar + 2, tall);
        grid->addWidget(scroll, row, column, rows, columns);
    } else {
        grid->addWidget(shown, row, column, rows, columns);
    }
}

} // namespace

// The accessible name carries the whole text, because the widget paints the text itself instead of
// holding it in a label.
MessageText::MessageText(const QString& text, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TextoMensaje"));
    setAccessibleName(text);
    QString t = text;
    // Both \r\n and lone \r become \n, so the split gives one paragraph per line. Replacing \r\n
    // first keeps it from turning into two breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_paragraphs = t.split(QLatin1Char('\n'));
    QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width lets the layout ask heightForWidth, so a cell narrower than the hint still
    // gets the extra lines it needs.
    p.setHeightForWidth(true);
    setSizePolicy(p);
}

// Builds one QTextLayout per paragraph. Lines break at word boundaries, or anywhere inside a word
// longer than the width, and each line is placed below the previous one. The caller owns the
// returned layouts and must delete them. When height is given, it receives the total rounded up.
QList<QTextLayout*> MessageText::layOut(int width, int* height) const
{
    QList<QTextLayout*> out;
    const QFontMetrics fm(font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    qreal y = 0;
    for (const QString& p : m_paragraphs) {
        auto* layout = new QTextLayout(p, font());
        layout->setTextOption(option);
        layout->beginLayout();
        for (;;) {
            QTextLine line = layout->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            // Moving down by the font's line spacing rather than by each line's own height gives
            // every line the same height.
            y += fm.lineSpacing();
        }
        layout->endLayout();
        out << layout;
    }
    if (height)
        *height = int(std::ceil(y));
    return out;
}

QStringList MessageText::lines() const
{
    QStringList out;
    // Lays out at the current contents width, so the strings match the lines that are painted, one
    // per wrapped line across all paragraphs.
    const QList<QTextLayout*> layouts = layOut(contentsRect().width());
    for (QTextLayout* l : layouts) {
        for (int i = 0; i < l->lineCount(); ++i) {
            const QTextLine line = l->lineAt(i);
            out << l->text().mid(line.textStart(), line.textLength());
        }
    }
    qDeleteAll(layouts);
    return out;
}

int MessageText::naturalWidth() const
{
    const QFontMetrics fm(font());
    int w = 0;
    // The widest paragraph without wrapping, plus two pixels, is the width needed to keep every
    // paragraph on one line.
    for (const QString& p : m_paragraphs)
        w = std::max(w, fm.horizontalAdvance(p) + 2);
    return w;
}

void MessageText::setWrapWidth(int width)
{
    m_width = width;
    updateGeometry();
}

int MessageText::heightForWidth(int width) const
{
    int h = 0;
    // Lays out only to measure, then deletes the layouts at once.
    qDeleteAll(layOut(width, &h));
    return h;
}

QSize MessageText::sizeHint() const
{
    // The width is the wrap width set through setWrapWidth, and the height is what the text needs
    // at that width.
    return {m_width, heightForWidth(m_width)};
}

QSize MessageText::minimumSizeHint() const
{
    // Reporting the full size as the minimum keeps the layout from squeezing the text below its
    // wrap width and cutting off lines.
    return sizeHint();
}

void MessageText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect r = contentsRect();
    // Lays out again on every paint, so a resize rewraps the text with no cached state to clear.
    const QList<QTextLayout*> layouts = layOut(r.width());
    for (QTextLayout* l : layouts)
        l->draw(&painter, r.topLeft());
    qDeleteAll(layouts);
}

Dialogs& dialogs()
{
    return current() ? *current() : qtDialogs();
}

void setDialogs(Dialogs* d)
{
    current() = d;
}

// Any kind other than "ask" or "error" gives the information box, titled with the application's
// display name.
std::unique_ptr<QMessageBox> newMessageBox(const QString& kind, const QString& text, QWidget* parent)
{
    std::unique_ptr<QMessageBox> box;
    if (kind == QLatin1String("ask")) {
        box = std::make_unique<QMessageBox>(QMessageBox::Question, QStringLiteral("Confirmación"), text,
                                            QMessageBox::Yes | QMessageBox::No, parent);
        box->setDefaultButton(QMessageBox::No);
    } else if (kind == QLatin1String("error")) {
        box = std::make_unique<QMessageBox>(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok,
                                            parent);
    } else {
        box = std::make_unique<QMessageBox>(QMessageBox::Information, QApplication::applicationDisplayName(), text,
                                            QMessageBox::Ok, parent);
    }
    // Messages are shown as plain text: a name or an error text holding "<"
    // is shown as it is, never read as markup.
    box->setTextFormat(Qt::PlainText);
    // fitText runs after scaleWindow, so it measures the box in the state that scaleWindow leaves
    // it in.
    scaleWindow(box.get());
    fitText(*box, text);
    return box;
}

void QtDialogs::Info(const QString& text)
{
    // The box is a temporary that lives until the end of the statement: exec() runs while it
    // exists, and it is deleted once the user closes it.
    newMessageBox(QStringLiteral("info"), text, parentWindow())->exec();
}

void QtDialogs::Error(const QString& text)
{
    newMessageBox(QStringLiteral("error"), text, parentWindow())->exec();
}

bool QtDialogs::Ask(const QString& text)
{
    // Any result other than Yes, such as closing with Escape, counts as false.
    return newMessageBox(QStringLiteral("ask"), text, parentWindow())->exec() == QMessageBox::Yes;
}

QString QtDialogs::AskText(const QString& title, const QString& text)
{
    bool ok = false;
    const QString typed = QInputDialog::getText(parentWindow(), title, text, QLineEdit::Normal, QString(), &ok);
    // The dialog can return a null string for an entry that was accepted empty; it becomes an
    // empty non-null string so callers can tell it from a cancel, which stays null.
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
    // An empty kind matches every record.
    QStringList out;
    for (const Shown& s : shown) {
        if (kind.isEmpty() || s.kind == kind)
            out << s.text;
    }
    return out;
}

void ScriptedDialogs::record(const QString& kind, const QString& text)
{
    // The record is appended before onShow runs, so the handler sees it as shown.last() and can
    // queue the answer that the following next() call takes.
    shown.append({kind, text});
    if (onShow)
        onShow(shown.last());
}

QVariant ScriptedDialogs::next()
{
    // Answers are taken first in, first out; an empty queue gives an invalid QVariant.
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
    // With no scripted answer, the question gets No.
    return a.isValid() && a.toBool();
}

QString ScriptedDialogs::AskText(const QString&, const QString& text)
{
    record(QStringLiteral("text"), text);
    const QVariant a = next();
    // A null string answer becomes empty, so it does not read as a cancel; no answer at all is a
    // cancel.
    return a.isValid() ? (a.toString().isNull() ? QStringLiteral("") : a.toString()) : QString();
}

QString ScriptedDialogs::OpenFile(const QString& title, const QString&, const QString&)
{
    record(QStringLiteral("open"), title);
    // With no answer, the invalid QVariant converts to an empty string, which is a cancelled
    // chooser.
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
    // With pdfPath set, the printer writes that file as PDF whether or not the answer accepts.
    if (!pdfPath.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
    }
    const QVariant a = next();
    // Unlike Ask, a missing answer here accepts the set-up.
    return !a.isValid() || a.toBool();
}

void ScriptedDialogs::OpenDocument(const QUrl& url)
{
    record(QStringLiteral("document"), url.toString());
}

} // namespace trv
