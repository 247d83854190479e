/*
 * Builds the login window, which is the program's main window, and the balloon hint shown on its
 * login field. The constructor lays out the logo, a card with the name, login and password fields,
 * the remember box, two buttons and the reset link. It then runs FormCreate, which hides the name
 * row once an administrator exists, or otherwise sets up the balloon for the first registration.
 * Signing in fills CurrentUser, writes or removes the remember file, opens the sale screen and
 * minimises this window. Closing this window runs the close steps and ends the program. A
 * registration made at load time tells the frame how to bring this window back after signing out.
 */
#include "shell/screens/pventas.h"
#include "cash/audit.h"
#include "shell/screens/controls.h"
#include "shell/screens/dialogs.h"
#include "shell/screens/guard.h"
#include "shell/screens/linklabel.h"
#include "shell/screens/registry.h"
#include "shell/signin.h"
#include "shell/screens/urecordar.h"
#include "shell/users.h"
#include "shell/screens/workscreen.h"
#include "store/config.h"
#include "store/paths.h"
#include "store/settings.h"
#include "store/text.h"
#include "store/ubase.h"
#include "store/version.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

using namespace trv;

// ---------------------------------------------------------------- balloon

TBalloonHint::TBalloonHint(const QString& title, const QString& text, QWidget* parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("BalloonHint"));
    // The balloon is a frameless tooltip-type window shown without activation, so showing it does
    // not take the keyboard focus from the field it points at.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(10, 8, 12, 8);
    h->setSpacing(10);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("BalloonIcon"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(28, 28));
    icon->setAlignment(Qt::AlignTop);
    h->addWidget(icon);
    auto* v = new QVBoxLayout;
    v->setSpacing(4);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("BalloonTitle"));
    m_text = new QLabel(text, this);
    m_text->setObjectName(QStringLiteral("BalloonText"));
    m_text->setWordWrap(true);
    m_text->setMinimumWidth(260);
    v->addWidget(m_title);
    v->addWidget(m_text);
    h->addLayout(v, 1);
    // It starts hidden; only showUnder makes it appear.
    hide();
}

QString TBalloonHint::title() const
{
    return m_title->text();
}

QString TBalloonHint::text() const
{
    return m_text->text();
}

void TBalloonHint::showUnder(QWidget* w)
{
    // It is resized to its texts first, so its position is worked out for its current size. It
    // then appears 4 pixels below the widget's bottom-left corner, in screen coordinates, because
    // the balloon is a top-level window.
    adjustSize();
    move(w->mapToGlobal(QPoint(0, w->height() + 4)));
    show();
    // Raising it keeps it above the login window it belongs to.
    raise();
}

// ---------------------------------------------------------------- login

namespace {
const QString kWrongSignIn = QStringLiteral("Usuario o contraseña incorrecta, por favor verifique");

QPixmap logoPicture()
{
    QPixmap p;
    // A Reporte.png beside the program takes precedence over the built-in picture; if that file is
    // missing or fails to load, the resource picture is used.
    if (fileExists(QStringLiteral("Reporte.png")))
        p.load(resolvePath(QStringLiteral("Reporte.png")));
    if (p.isNull())
        p.load(QStringLiteral(":/trivanta/trivanta.png"));
    // Only a picture larger than 320x120 is shrunk, and it keeps its proportions, so 640x200
    // becomes 320x100. A smaller picture keeps its size, and a null pixmap leaves the logo label
    // empty.
    if (!p.isNull() && (p.width() > 320 || p.height() > 120))
        p = p.scaled(320, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return p;
}
} // namespace

namespace {
// The frame brings the login window back after signing out, and closes it
// with the program.
QWidget* loginAfterSignOut()
{
    // win creates the window on first use, so signing out always has a login window to return to.
    // Its fields are refilled because signing in cleared them.
    auto* login = trv::win<Tpuntodeventacategoria>();
    login->RefillFromRememberFile();
    return login;
}

QWidget* existingLogin()
{
    // Unlike win, find never creates a window; it returns null when no login window has been made
    // yet.
    return trv::WindowRegistry::find<Tpuntodeventacategoria>();
}

// The registration runs during static initialisation. The comma expression makes the call yield a
// bool, so it can initialise a namespace-scope constant.
[[maybe_unused]] const bool registered = (trv::registerLoginWindow({loginAfterSignOut, existingLogin}), true);
} // namespace

Tpuntodeventacategoria::Tpuntodeventacategoria(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Tpuntodeventacategoria"));
    setWindowTitle(versioned(QStringLiteral("Trivanta v%1")));
    setFixedSize(800, 600);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(24, 24, 24, 12);
    v->setSpacing(10);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setAlignment(Qt::AlignCenter);
    logo->setPixmap(logoPicture());
    v->addWidget(logo);
    auto* subtitle = new QLabel(QStringLiteral("Punto de venta e inventario de comidas rápidas"), this);
    subtitle->setObjectName(QStringLiteral("LabelSubtitulo"));
    subtitle->setAlignment(Qt::AlignCenter);
    v->addWidget(subtitle);
    v->addStretch(1);

    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("LoginCard"));
    card->setProperty("card", true);
    card->setFixedWidth(420);
    auto* cv = new QVBoxLayout(card);
    cv->setContentsMargins(28, 22, 28, 18);
    cv->setSpacing(12);
    auto* title = new QLabel(QStringLiteral("Iniciar sesión"), card);
    title->setObjectName(QStringLiteral("LabelTitulo"));
    title->setProperty("heading", true);
    title->setAlignment(Qt::AlignCenter);
    cv->addWidget(title);
    // The form layout is kept so that FormCreate can hide the name row.
    auto* form = m_form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(10);

    E1 = new QLineEdit(card);
    E1->setObjectName(QStringLiteral("E1"));
    // The limits of 50, 20 and 32 characters are the same as in the reset and user windows, so any
    // name, login and password made there fits here.
    E1->setMaxLength(50);
    setHint(E1, QStringLiteral("Nombre y apellido"));
    // The name field accepts only ASCII letters, spaces and Latin-1 letters.
    filterChars(E1, [](QChar c) { return isAsciiLetter(c) || c == QLatin1Char(' ') || isLatin1Letter(c); });
    E2 = new QLineEdit(card);
    E2->setObjectName(QStringLiteral("E2"));
    E2->setMaxLength(20);
    setHint(E2, QStringLiteral("Usuario"));
    E3 = new QLineEdit(card);
    E3->setObjectName(QStringLiteral("E3"));
    E3->setMaxLength(32);
    E3->setEchoMode(QLineEdit::Password);
    setHint(E3, QStringLiteral("Contraseña"));
    Label1 = new QLabel(QStringLiteral("Nombre:"), card);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Usuario:"), card);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(QStringLiteral("Contraseña:"), card);
    Label3->setObjectName(QStringLiteral("Label3"));
    form->addRow(Label1, E1);
    form->addRow(Label2, E2);
    form->addRow(Label3, E3);
    cv->addLayout(form);

    CheckB = new QCheckBox(QStringLiteral("Recordar última sesión"), card);
    CheckB->setObjectName(QStringLiteral("CheckB"));
    cv->addWidget(CheckB, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    BGRAButton1 = new QPushButton(QStringLiteral("Ingresar"), card);
    BGRAButton1->setObjectName(QStringLiteral("BGRAButton1"));
    BGRAButton1->setProperty("accent", true);
    BGRAButton1->setProperty("big", true);
    setHint(BGRAButton1, QStringLiteral("Presione para ingresar"));
    BGRAButton2 = new QPushButton(QStringLiteral("Registrar"), card);
    BGRAButton2->setObjectName(QStringLiteral("BGRAButton2"));
    BGRAButton2->setProperty("big", true);
    setHint(BGRAButton2, QStringLiteral("Registrar usuario"));
    buttons->addWidget(BGRAButton1, 1);
    buttons->addWidget(BGRAButton2, 1);
    cv->addLayout(buttons);

    Label5 = new TLinkLabel(QStringLiteral("Clic aquí si olvidaste tu contraseña"), card);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setAlignment(Qt::AlignCenter);
    cv->addWidget(Label5);

    v->addWidget(card, 0, Qt::AlignHCenter);
    v->addStretch(2);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* versionCaption = new QLabel(QStringLiteral("Versión"), this);
    versionCaption->setObjectName(QStringLiteral("LabelVersion"));
    BGRALabelFX5 = new QLabel(programVersion(), this);
    BGRALabelFX5->setObjectName(QStringLiteral("BGRALabelFX5"));
    BGRALabelFX5->setProperty("version", true);
    bottom->addWidget(versionCaption);
    bottom->addWidget(BGRALabelFX5);
    v->addLayout(bottom);

    setTabOrder(E1, E2);
    setTabOrder(E2, E3);
    setTabOrder(E3, CheckB);
    setTabOrder(CheckB, BGRAButton1);
    setTabOrder(BGRAButton1, BGRAButton2);

    on(BGRAButton1, &QPushButton::clicked, this, [this] { BGRAButton1Click(); });
    on(BGRAButton2, &QPushButton::clicked, this, [this] { BGRAButton2Click(); });
    // Return in the login or the password field signs in, like Ingresar; Return in the name field
    // is not connected.
    on(E2, &QLineEdit::returnPressed, this, [this] { BGRAButton1Click(); });
    on(E3, &QLineEdit::returnPressed, this, [this] { BGRAButton1Click(); });
    on(Label5, &TLinkLabel::clicked, this, [this] { Label5Click(); });

    // The steps that depend on the configuration and the stored users run only after every control
    // exists, and they run under guarded.
    guarded([this] { FormCreate(); });

    // The fixed-size window is centred on the primary screen's available area; when there is no
    // primary screen, it stays where Qt places it.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void Tpuntodeventacategoria::FormCreate()
{
    // First start: the tutorial, once.
    if (readConfig().tutorial == QLatin1String("NO")) {
        dialogs().OpenDocument(QUrl::fromLocalFile(resolvePath(QStringLiteral("tutorial\\tutorial.html"))));
        iniWrite(QStringLiteral("tooltip"), QStringLiteral("Activo"), QStringLiteral("SI"));
    }
    // Login and password are refilled from the remember file at startup as well, not only after
    // signing out.
    RefillFromRememberFile();
    // Once an administrator exists, registration is turned off and the name row is hidden, because
    // signing in needs only the login and password.
    if (adminMarkerSet()) {
        BGRAButton2->setEnabled(false);
        m_form->setRowVisible(E1, false);
        E1->hide();
        Label1->hide();
    } else {
        // Before that, the balloon explains how to register. m_balloon is made only in this
        // branch, so balloonHint() stays null when the marker is already set at startup.
        m_balloon = new TBalloonHint(
            versioned(QStringLiteral("Trivanta V %1")),
            QStringLiteral("Rellene los campos y luego presione registrar para crear un usuario administrador"), this);
        // The event filter on E2 turns its tooltip into the balloon.
        E2->installEventFilter(this);
    }
}

bool Tpuntodeventacategoria::eventFilter(QObject* o, QEvent* e)
{
    // Only E2's events are handled here, and only while the balloon exists; every other event goes
    // to the base filter.
    if (o == E2 && m_balloon) {
        switch (e->type()) {
        case QEvent::ToolTip:
            m_balloon->showUnder(E2);
            // Returning true swallows the tooltip event, so E2's ordinary tooltip does not show as
            // well as the balloon.
            return true;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
            // Leaving the field, clicking it or hiding it hides the balloon. The event still goes
            // on to the base filter, so the field handles it as usual.
            m_balloon->hide();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(o, e);
}

void Tpuntodeventacategoria::RefillFromRememberFile()
{
    const RememberedSignIn r = readRememberFile();
    // Without the remember flag, the fields are left as they are rather than cleared.
    if (!r.remember)
        return;
    E2->setText(r.login);
    E3->setText(r.password);
    CheckB->setChecked(true);
}

void Tpuntodeventacategoria::BGRAButton1Click()
{
    // Only login and password are required, since the name row may be hidden.
    if (!ValidateControls({E2, E3}))
        return;
    const QString login = E2->text();
    const QString password = E3->text();

    const std::optional<UserRecord> user = signIn(base(), login, password);
    // A failed sign-in keeps the typed text and puts the focus back on the login field.
    if (!user) {
        dialogs().Error(kWrongSignIn);
        E2->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The signed-in user stays set until the next sign-in replaces it, and the audit records this
    // login from now on.
    CurrentUser.login = user->login;
    CurrentUser.role = user->role;
    CurrentUser.userId = user->id;
    setAuditUser(user->login);
    // The welcome message uses the stored full name, not the typed login.
    const QString name = user->name;

    // A remember file that cannot be written or removed does not stop the
    // sign-in; the user is told.
    try {
        // The remember file holds the login and password exactly as typed; unticking the box
        // removes the file.
        if (CheckB->isChecked())
            writeRememberFile(login, password);
        else
            deleteRememberFile();
    } catch (const Error& e) {
        dialogs().Error(e.text());
    }
    dialogs().Info(QStringLiteral("Bienvenido: ") + name);
    // The fields are cleared after the welcome, so this window shows them empty when it returns,
    // unless RefillFromRememberFile runs.
    ClearControls({E1, E2, E3});
    // One work screen at a time: a screen left open by an earlier sign-in
    // (the login restored by hand) gives way to the sale screen.
    for (Screen s : {Screen::Ingredients, Screen::Products, Screen::Clients, Screen::Categories}) {
        if (TWorkScreen* other = TWorkScreen::existing(s))
            other->hide();
    }
    TWorkScreen::screen(Screen::Sale)->OpenScreen(1, versioned(QStringLiteral("Trivanta v%1 - Punto de venta")));
    // The window is minimised rather than closed, because closing it runs the close steps and ends
    // the program.
    showMinimized();
    // The frame's SignedIn action runs only when one has been set.
    if (const auto& signedIn = frameActions().SignedIn)
        signedIn();
}

void Tpuntodeventacategoria::BGRAButton2Click()
{
    // Registration requires all three fields, including the name.
    if (!ValidateControls({E1, E2, E3}))
        return;
    checkStoredText({E1->text(), E2->text()});
    // A false result is reported as an administrator already existing. The fields are not cleared,
    // so the new login and password can be used to sign in straight away.
    if (registerFirstAdministrator(base(), E1->text(), E2->text(), E3->text()))
        dialogs().Info(QStringLiteral("USUARIO REGISTRADO"));
    else
        dialogs().Info(QStringLiteral("YA EXISTE UN USUARIO ADMINISTRADOR"));
    E2->setFocus(Qt::OtherFocusReason);
}

void Tpuntodeventacategoria::Label5Click()
{
    // The reset dialog is a single window reused for the whole process, so the previous entries
    // are cleared before it shows; exec blocks until it closes.
    auto* dlg = win<Tfrecordar>();
    ClearControls({dlg->E1, dlg->E2, dlg->E3, dlg->E4});
    dlg->exec();
}

void Tpuntodeventacategoria::closeEvent(QCloseEvent* e)
{
    // The close is accepted, every registered close step runs, and then the event loop stops,
    // which ends the program whatever other windows remain open.
    e->accept();
    trv::runCloseSteps();
    QCoreApplication::quit();
}
