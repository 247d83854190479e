// Every message text of the program in a message box on a 1024x768 screen:
// the box lies on the screen, the text shows whole (every letter, in lines
// no wider than the text's room and of a readable length, all of them in
// view or in a scrolled area), with its icon and touch-size buttons.
#include "../../tools/messagetexts.h"
#include "shell/screens/dialogs.h"
#include "shell/screens/messagetext.h"
#include "shell/screens/look.h"
#include "screenkit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

using namespace trv;

namespace {

QString squeezed(QString t)
{
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    return t;
}

// What is wrong with the box showing `text`.
QStringList faults(QMessageBox* box, const QString& text)
{
    QStringList out;
    const QRect screen = box->screen()->availableGeometry();
    if (!screen.contains(box->frameGeometry()))
        out << QStringLiteral("box %1,%2 %3x%4 leaves the screen")
                   .arg(box->x()).arg(box->y()).arg(box->width()).arg(box->height());
    auto* shown = box->findChild<MessageText*>(QStringLiteral("TextoMensaje"));
    if (!shown || !shown->isVisible())
        return out << QStringLiteral("no text shown");
    const QStringList lines = shown->lines();
    if (squeezed(lines.join(QString())) != squeezed(text))
        out << QStringLiteral("shows \"%1\"").arg(lines.join(QLatin1Char('|')));
    const QFontMetrics fm(shown->font());
    const int room = shown->contentsRect().width();
    for (const QString& l : lines) {
        if (fm.horizontalAdvance(l.trimmed()) > room)
            out << QStringLiteral("line \"%1\" wider than %2 px").arg(l).arg(room);
        if (l.trimmed().size() > 75)
            out << QStringLiteral("line \"%1\" of %2 letters").arg(l).arg(l.trimmed().size());
    }
    if (lines.size() * fm.lineSpacing() > shown->contentsRect().height())
        out << QStringLiteral("%1 lines in %2 px").arg(lines.size()).arg(shown->contentsRect().height());
    // The text (or the area that scrolls it) lies inside the box.
    QWidget* holder = shown;
    if (auto* area = box->findChild<QScrollArea*>(QStringLiteral("DesplazarMensaje")))
        holder = area;
    if (!box->rect().contains(QRect(holder->mapTo(box, QPoint(0, 0)), holder->size())))
        out << QStringLiteral("text outside the box");
    if (box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->isVisible())
        out << QStringLiteral("the label shows too");
    if (box->iconPixmap().isNull())
        out << QStringLiteral("no icon");
    for (QAbstractButton* b : box->buttons()) {
        if (b->height() < kTouchSize)
            out << QStringLiteral("button %1 is %2 px tall").arg(b->text()).arg(b->height());
        if (!box->rect().contains(QRect(b->mapTo(box, QPoint(0, 0)), b->size())))
            out << QStringLiteral("button %1 outside the box").arg(b->text());
    }
    return out;
}

QStringList check(const QString& kind, const QString& text)
{
    std::unique_ptr<QMessageBox> box = newMessageBox(kind, text);
    box->show();
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    QStringList out;
    for (const QString& f : faults(box.get(), text))
        out << QStringLiteral("[%1] %2: %3").arg(kind, text.left(60), f);
    return out;
}

} // namespace

class MessagesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        applyLook(*qApp);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
    }

    // Every message of the program, each kind of box in turn.
    void everyMessageShowsWhole()
    {
        const QStringList texts = trvmsg::messageTexts(QStringLiteral(TRV_SOURCE_DIR));
        QVERIFY2(texts.size() > 100, qPrintable(QString::number(texts.size())));
        const QString kinds[] = {QStringLiteral("info"), QStringLiteral("ask"), QStringLiteral("error")};
        QStringList found;
        for (qsizetype i = 0; i < texts.size(); ++i)
            found << check(kinds[i % 3], texts.at(i));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // The texts the counter saw cut, a word longer than any line (a path),
    // and an error text taller than the screen.
    void longTextsShowWhole_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minLines");
        QTest::newRow("inventory") << "info"
                                   << "DEBE ABRIR EL INVENTARIO O DESHABILITAR LA OPCIÓN EN PREFERENCIAS" << 1;
        QTest::newRow("print") << "ask" << "VENTA REALIZADA\r\nCAMBIO = 17500\r\n¿DESEA IMPRIMIR LA ORDEN DE COMPRA?"
                               << 3;
        QTest::newRow("delete all") << "ask" << "Esta seguro que desea borrar todos los productos " << 1;
        QTest::newRow("path") << "error"
                              << QStringLiteral("No se pudo leer ") + QStringLiteral("/carpeta").repeated(30) << 3;
        QTest::newRow("tall") << "error" << QStringLiteral("Fallo de la base de datos en la línea. ").repeated(120)
                              << 40;
    }
    void longTextsShowWhole()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(int, minLines);
        const QStringList found = check(kind, text);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        std::unique_ptr<QMessageBox> box = newMessageBox(kind, text);
        box->show();
        QCoreApplication::processEvents();
        QVERIFY(box->findChild<MessageText*>()->lines().size() >= minLines);
        QCOMPARE(box->text(), text);
    }
};

// The test runs on an offscreen screen of 1024x768.
int main(int argc, char** argv)
{
    return tk::runOnScreen<MessagesTest>(argc, argv, QSize(1024, 768));
}

#include "tst_messages.moc"
