/*
 * Builds the frameless, fixed-width about dialog: logo, version line, description, working folder
 * and a link label, with Licencia and Cerrar buttons. While the pointer hovers over the link
 * label, its text becomes the site address, and it goes back when the pointer leaves. Clicking the
 * link or Licencia hands a URL to dialogs().OpenDocument. showEvent centres the box on the primary
 * screen each time it is shown.
 */
#include "periphery/screens/uacercade.h"
#include "shell/screens/controls.h"
#include "shell/screens/dialogs.h"
#include "shell/screens/guard.h"
#include "shell/screens/linklabel.h"
#include "store/paths.h"
#include "store/version.h"

#include <QDir>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

using namespace trv;

namespace {
const QString kLinkText = QStringLiteral("Visite el sitio web de Corvanel");
}

TFacerca::TFacerca(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TFacerca"));
    setWindowTitle(QStringLiteral("Acerca de"));
    setModal(true);
    // Only the width is fixed here; the height is set after the layout, once the wrapped folder
    // label's size is known.
    setFixedWidth(240);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(12, 12, 12, 10);
    v->setSpacing(6);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(QPixmap(QStringLiteral(":/trivanta/trivanta.png")));
    v->addWidget(Image1);

    Label1 = new QLabel(versioned(QStringLiteral("Versión %1")), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setProperty("large", true);
    Label1->setAlignment(Qt::AlignCenter);
    v->addWidget(Label1);

    Label3 = new QLabel(QStringLiteral("Programa para punto de venta\ne inventario de comidas rápidas"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignCenter);
    v->addWidget(Label3);

    // Where the shop's files are: the database, Config.ini and the backups.
    const QString folder = QDir::toNativeSeparators(workDir());
    QString shown = folder;
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    // The home prefix becomes ~ only when a separator follows it. With home /home/u,
    // /home/u/tienda is shown as ~/tienda, while /home/u2 stays whole because mid keeps the
    // leading separator.
    if (shown.startsWith(home + QDir::separator()))
        shown = QStringLiteral("~") + shown.mid(home.size());
    // A long path folds after any separator.
    shown.replace(QDir::separator(), QString(QDir::separator()) + QChar(0x200B));
    Label6 = new QLabel(QStringLiteral("Carpeta de trabajo:\n") + shown, this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setAlignment(Qt::AlignCenter);
    Label6->setWordWrap(true);
    Label6->setToolTip(folder);
    v->addWidget(Label6);

    Label5 = new TLinkLabel(kLinkText, this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setWordWrap(true);
    v->addWidget(Label5);
    v->addStretch(1);

    auto* buttons = new QHBoxLayout;
    BGRAButton2 = new QPushButton(QStringLiteral("Licencia"), this);
    BGRAButton2->setObjectName(QStringLiteral("BGRAButton2"));
    BGRAButton2->setAutoDefault(false);
    setHint(BGRAButton2, QStringLiteral("Cerrar"));
    BGRAButton1 = new QPushButton(QStringLiteral("Cerrar"), this);
    BGRAButton1->setObjectName(QStringLiteral("BGRAButton1"));
    BGRAButton1->setProperty("accent", true);
    BGRAButton1->setAutoDefault(false);
    buttons->addWidget(BGRAButton2);
    buttons->addWidget(BGRAButton1);
    v->addLayout(buttons);

    // The box keeps its size unless a long folder name needs more lines.
    setFixedHeight(qMax(275, sizeHint().height()));

    on(BGRAButton1, &QPushButton::clicked, this, [this] { BGRAButton1Click(); });
    on(BGRAButton2, &QPushButton::clicked, this, [this] { BGRAButton2Click(); });
    on(Label5, &TLinkLabel::clicked, this, [this] { Label5Click(); });
    on(Label5, &TLinkLabel::entered, this, [this] { Label5MouseEnter(); });
    on(Label5, &TLinkLabel::left, this, [this] { Label5MouseLeave(); });
}

QString TFacerca::WebSite()
{
    return QStringLiteral(TRV_WEBSITE);
}

void TFacerca::showEvent(QShowEvent* e)
{
    // Centring uses the available geometry, which leaves out panels such as taskbars. Without a
    // primary screen, the position is left to the window system.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(e);
}

void TFacerca::BGRAButton1Click()
{
    close();
}

void TFacerca::BGRAButton2Click()
{
    // The licence file name goes through resolvePath, and the result is turned into a local-file
    // URL.
    dialogs().OpenDocument(QUrl::fromLocalFile(resolvePath(QStringLiteral("license.txt"))));
}

void TFacerca::Label5Click()
{
    dialogs().OpenDocument(QUrl(WebSite()));
}

void TFacerca::Label5MouseEnter()
{
    // The hand pointer and the hover look come with the link label.
    if (!Label5->text().contains(WebSite()))
        Label5->setText(WebSite());
}

void TFacerca::Label5MouseLeave()
{
    // Leaving restores the fixed link text and undoes Label5MouseEnter.
    Label5->setText(kLinkText);
}
