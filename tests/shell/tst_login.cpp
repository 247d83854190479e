// The login screen: registering the first administrator, signing in against
// the password digest, remembering the last sign-in with a sealed password,
// the password reset and the screen's creation steps.
#include "testkit.h"

#include "pos/screens/pventaproductos.h"
#include "shell/screens/linklabel.h"
#include "shell/screens/look.h"
#include "shell/screens/pventas.h"
#include "shell/signin.h"
#include "shell/screens/urecordar.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStandardPaths>
#include <sys/stat.h>

namespace {

// Digests the UTF-8 bytes of s with MD5 and returns lowercase hex, the form the tests expect to
// find in the clave column; any input gives 32 hex characters.
QString md5(const QString& s)
{
    return QString::fromLatin1(QCryptographicHash::hash(s.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Inserts one user row straight into usuario, with the password already digested by md5, so a test
// can set up accounts without going through the screen. The role defaults to Administrador.
void addUser(tk::Fixture& fx, const QString& name, const QString& login, const QString& password,
             const QString& role = QStringLiteral("Administrador"))
{
    fx.exec(QStringLiteral("INSERT INTO usuario (nombre, usuario, clave, categoria) VALUES ('%1', '%2', '%3', '%4')")
                .arg(name, login, md5(password), role));
}

// Writes bytes to a path relative to the fixture's folder, replacing any earlier content. A failed
// open is reported through QVERIFY, which returns only from this helper.
void writeFile(tk::Fixture& fx, const QString& rel, const QByteArray& bytes)
{
    QFile f(fx.path(rel));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Returns only the permission bits of path, e.g. 0600 for owner read and write, or -1 when stat
// fails, so a missing file never matches an expected mode.
int fileMode(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // Masking with 0777 drops the file type and the setuid, setgid and sticky bits, so callers
    // compare plain rwx permissions.
    return int(st.st_mode & 0777);
}

// Fetches the window through trv::win and shows it, because visibility, centring and the
// first-start checks are only meaningful for a shown window.
Tpuntodeventacategoria* showLogin()
{
    auto* w = trv::win<Tpuntodeventacategoria>();
    w->show();
    return w;
}

// Types text key by key, so that typing filters apply (also to letters
// outside ASCII, which QTest::keyClicks cannot send).
void keys(QWidget* w, const QString& text)
{
    // Each character is its own key event, so a filter judges one character at a time; in "Ana1"
    // only the '1' is dropped. Characters of 128 and above travel only as event text with
    // Key_unknown.
    for (QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Types into a field the way a user does (clearing it first).
void type(QLineEdit* e, const QString& text)
{
    // Clearing first makes the typed text replace the old value instead of being appended; the
    // clear is not a key event, so no filter sees it.
    e->clear();
    keys(e, text);
}

} // namespace

// Every test slot apart from initTestCase starts with its own tk::Fixture and reads the files,
// rows and recorded dialogs through it, so no test depends on another's data.
class TestLogin : public QObject {
    Q_OBJECT
private:
    // Temporary folder set as XDG_CONFIG_HOME for the whole run; it is deleted with the test
    // object, and the remember key inside it goes with it.
    QTemporaryDir configHome;

private slots:
    // Runs once before any test, so every later call that resolves the remember key path already
    // sees the temporary folder.
    void initTestCase()
    {
        // The remember key lives in the user's configuration folder: keep
        // the tests away from the real one.
        QVERIFY(configHome.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
        // Applied once to the application, so style-dependent checks such as the password
        // character are made under the application's look.
        trv::applyLook(*qApp);
    }

    // Checks the fixed window geometry and centring, each field's tooltip and length limit, and
    // the texts of the labels and buttons.
    void screenLayout()
    {
        tk::Fixture fx;
        auto* w = showLogin();
        QCOMPARE(w->metaObject()->className(), "Tpuntodeventacategoria");
        QCOMPARE(w->windowTitle(), QStringLiteral("Trivanta v1.1"));
        QCOMPARE(w->size(), QSize(800, 600));
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Centred (give or take the window frame).
        QVERIFY(qAbs(w->frameGeometry().center().x() - screen.center().x()) <= 4);
        QVERIFY(qAbs(w->frameGeometry().center().y() - screen.center().y()) <= 4);
        // One row per field: object name, expected tooltip and expected maxLength.
        struct Field {
            const char* name;
            QString hint;
            int max;
        };
        for (const Field& f : {Field{"E1", QStringLiteral("Nombre y apellido"), 50},
                               Field{"E2", QStringLiteral("Usuario"), 20},
                               Field{"E3", QStringLiteral("Contraseña"), 32}}) {
            // The QVERIFY below stops the loop before a null result is dereferenced.
            auto* e = tk::child<QLineEdit>(w, QString::fromLatin1(f.name));
            QVERIFY(e);
            QCOMPARE(e->toolTip(), f.hint);
            QCOMPARE(e->maxLength(), f.max);
        }
        QCOMPARE(w->E3->echoMode(), QLineEdit::Password);
        // QLineEdit draws masked text with the style's password character, so the check goes
        // through the style hint and not through the widget.
        QCOMPARE(w->E3->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, w->E3), int('*'));
        QCOMPARE(w->Label1->text(), QStringLiteral("Nombre:"));
        QCOMPARE(w->Label2->text(), QStringLiteral("Usuario:"));
        QCOMPARE(w->Label3->text(), QStringLiteral("Contraseña:"));
        QCOMPARE(tk::child<QCheckBox>(w, "CheckB")->text(), QStringLiteral("Recordar última sesión"));
        QCOMPARE(w->BGRAButton1->text(), QStringLiteral("Ingresar"));
        QCOMPARE(w->BGRAButton1->toolTip(), QStringLiteral("Presione para ingresar"));
        QCOMPARE(w->BGRAButton2->text(), QStringLiteral("Registrar"));
        QCOMPARE(w->BGRAButton2->toolTip(), QStringLiteral("Registrar usuario"));
        QCOMPARE(tk::child<QLabel>(w, "Label5")->text(), QStringLiteral("Clic aquí si olvidaste tu contraseña"));
        QCOMPARE(tk::child<QLabel>(w, "BGRALabelFX5")->text(), QStringLiteral("1.1"));
    }

    // "-" means no marker file is written at all. Only a first field of SI counts as registered;
    // trailing fields and a CRLF ending are ignored, while an empty file and NO both count as
    // unregistered.
    void markerFile_data()
    {
        QTest::addColumn<QByteArray>("content");   // "-" for no file
        QTest::addColumn<bool>("registered");
        QTest::newRow("missing") << QByteArray("-") << false;
        QTest::newRow("empty") << QByteArray("") << false;
        QTest::newRow("SI") << QByteArray("SI\n") << true;
        QTest::newRow("SI with more fields") << QByteArray("SI,x\r\n") << true;
        QTest::newRow("NO") << QByteArray("NO\n") << false;
    }
    // When the marker says registered, the register button is disabled, E1 and Label1 are hidden
    // and there is no balloon hint; otherwise all four are the other way round.
    void markerFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, registered);
        tk::Fixture fx;
        // Skipping the write for "-" is how the "missing" row tests a folder with no marker.
        if (content != "-")
            writeFile(fx, QStringLiteral("nombre.oen"), content);
        auto* w = showLogin();
        QCOMPARE(w->BGRAButton2->isEnabled(), !registered);
        QCOMPARE(w->E1->isVisible(), !registered);
        QCOMPARE(w->Label1->isVisible(), !registered);
        QCOMPARE(w->balloonHint() != nullptr, !registered);
    }

    void balloonHintOnLoginField()
    {
        tk::Fixture fx;
        auto* w = showLogin();
        TBalloonHint* b = w->balloonHint();
        QVERIFY(b);
        QVERIFY(!b->isVisible());
        // A ToolTip help event carries both local and global positions, as a real hover would;
        // sendEvent delivers it synchronously, so visibility can be checked at once.
        QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), w->E2->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w->E2, &tip);
        QVERIFY(b->isVisible());
        QCOMPARE(b->title(), QStringLiteral("Trivanta V 1.1"));
        QCOMPARE(b->text(), QStringLiteral("Rellene los campos y luego presione registrar para crear un usuario administrador"));
        QVERIFY(b->findChild<QLabel*>(QStringLiteral("BalloonIcon"))->pixmap().isNull() == false);
        QCOMPARE(b->palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(b->findChild<QLabel*>(QStringLiteral("BalloonText"))->palette().color(QPalette::WindowText),
                 QColor(Qt::white));
        // A Leave event on E2 hides the balloon again.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w->E2, &leave);
        QVERIFY(!b->isVisible());
    }

    void tutorialOnFirstStart()
    {
        // The demo settings start with tooltip/Activo set to NO, which is the state that opens the
        // tutorial.
        tk::Fixture fx(true);   // the demo's settings say tooltip/Activo=NO
        QCOMPARE(trv::iniRead("tooltip", "Activo"), QStringLiteral("NO"));
        showLogin();
        // Exactly one document entry is expected: the tutorial page as a local file URL. The
        // setting is then switched to SI.
        QCOMPARE(fx.dialogs.texts("document"),
                 QStringList{QUrl::fromLocalFile(fx.path("tutorial/tutorial.html")).toString()});
        QCOMPARE(trv::iniRead("tooltip", "Activo"), QStringLiteral("SI"));
        // Clearing the record lets the next check see only what the second window does.
        fx.dialogs.clear();
        Tpuntodeventacategoria again;
        // With the setting already SI, a further window opens no document.
        QVERIFY(fx.dialogs.texts("document").isEmpty());
    }

    // Each click on Registrar names only the first empty field, in the order name, login,
    // password; with all three filled, the user is stored and the marker file is written.
    void registerFirstAdministrator()
    {
        tk::Fixture fx;
        auto* w = showLogin();
        QTest::mouseClick(w->BGRAButton2, Qt::LeftButton);
        // All three fields are empty here, yet only the name is reported.
        QCOMPARE(fx.dialogs.texts(), QStringList{"Nombre y apellido"});
        type(w->E1, QStringLiteral("Ana Pérez"));
        QTest::mouseClick(w->BGRAButton2, Qt::LeftButton);
        QCOMPARE(fx.dialogs.last(), QStringLiteral("Usuario"));
        type(w->E2, QStringLiteral("ana"));
        QTest::mouseClick(w->BGRAButton2, Qt::LeftButton);
        QCOMPARE(fx.dialogs.last(), QStringLiteral("Contraseña"));
        // The blanks around the password are dropped before digesting, since the stored clave must
        // equal md5("clave1").
        type(w->E3, QStringLiteral(" clave1 "));
        fx.dialogs.clear();
        QTest::mouseClick(w->BGRAButton2, Qt::LeftButton);
        QCOMPARE(fx.dialogs.texts("info"), QStringList{"USUARIO REGISTRADO"});
        QCOMPARE(fx.rows("SELECT nombre, usuario, clave, categoria FROM usuario"),
                 (QList<QStringList>{{"Ana Pérez", "ana", md5("clave1"), "Administrador"}}));
        QCOMPARE(fx.fileBytes("nombre.oen"), QByteArray("SI\n"));
        // After registering, focus goes to E2, ready for signing in.
        QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->E2));
        // The controls stay as they are until the next start; a second try
        // is refused.
        QVERIFY(w->BGRAButton2->isEnabled());
        fx.dialogs.clear();
        QTest::mouseClick(w->BGRAButton2, Qt::LeftButton);
        // The refusal comes from the existing administrator row, not from the button state, and
        // the table keeps one row.
        QCOMPARE(fx.dialogs.texts(), QStringList{"YA EXISTE UN USUARIO ADMINISTRADOR"});
        QCOMPARE(fx.value("SELECT count(*) FROM usuario"), QStringLiteral("1"));
        // The next start knows the administrator exists.
        Tpuntodeventacategoria next;
        QVERIFY(!next.BGRAButton2->isEnabled());
        QVERIFY(next.E1->isHidden());
    }

    // Without the marker the button stays enabled, but an existing administrator row still refuses
    // registration, and the marker file is not written.
    void registerWithUsersButNoMarker()
    {
        tk::Fixture fx;
        addUser(fx, "Luis", "luis", "x");
        auto* w = showLogin();
        QVERIFY(w->BGRAButton2->isEnabled());
        type(w->E1, "Otro");
        type(w->E2, "otro");
        type(w->E3, "y");
        QTest::mouseClick(w->BGRAButton2, Qt::LeftButton);
        QCOMPARE(fx.dialogs.texts(), QStringList{"YA EXISTE UN USUARIO ADMINISTRADOR"});
        QCOMPARE(fx.value("SELECT count(*) FROM usuario"), QStringLiteral("1"));
        QVERIFY(!QFile::exists(fx.path("nombre.oen")));
    }

    void typingAndPastingFilters()
    {
        tk::Fixture fx;
        auto* w = showLogin();
        // Digits, the hyphen and the underscore are dropped key by key, while letters, including ñ
        // and Ñ, and spaces are kept, giving "Ana Bc ñÑ".
        keys(w->E1, QStringLiteral("Ana1 B-c ñÑ_"));
        QCOMPARE(w->E1->text(), QStringLiteral("Ana Bc ñÑ"));
        // Pasted text that holds a refused character is refused whole.
        w->E1->clear();
        // "Ana 2" holds a digit, so the field stays empty instead of getting "Ana ".
        QGuiApplication::clipboard()->setText(QStringLiteral("Ana 2"));
        w->E1->paste();
        QCOMPARE(w->E1->text(), QString());
        // Over-long pasted text is cut at the limit.
        QGuiApplication::clipboard()->setText(QString(60, QLatin1Char('a')));
        w->E1->paste();
        // 60 pasted characters are cut to 50, the limit checked in screenLayout; E2 cuts 30 to 20
        // and E3 cuts 40 typed characters to 32.
        QCOMPARE(w->E1->text(), QString(50, QLatin1Char('a')));
        QGuiApplication::clipboard()->setText(QString(30, QLatin1Char('u')));
        w->E2->paste();
        QCOMPARE(w->E2->text(), QString(20, QLatin1Char('u')));
        QTest::keyClicks(w->E3, QString(40, QLatin1Char('k')));
        QCOMPARE(w->E3->text(), QString(32, QLatin1Char('k')));
    }

    // The login is matched ignoring letter case ("ANA", "Ana"); the password loses a trailing
    // blank but keeps its case ("CLAVE1" fails).
    void signIn_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("ok");
        QTest::newRow("as stored") << "ana" << "clave1" << true;
        QTest::newRow("capital letters") << "ANA" << "clave1" << true;
        QTest::newRow("blank after password") << "Ana" << "clave1 " << true;
        QTest::newRow("wrong password") << "ana" << "clave2" << false;
        QTest::newRow("password case") << "ana" << "CLAVE1" << false;
        QTest::newRow("unknown login") << "pedro" << "clave1" << false;
    }
    // Return in E3 signs in. Success shows one welcome with the stored name, sets CurrentUser,
    // opens the sale window, minimises this window and empties the fields; failure shows one error
    // and changes nothing.
    void signIn()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(bool, ok);
        tk::Fixture fx(true);
        addUser(fx, "Ana Pérez", "ana", "clave1");
        // A second user with the Empleado role checks that the match picks ana's row alone.
        addUser(fx, "Luis Gómez", "luis", "otra", "Empleado");
        // The marker makes the screen start in the registered state, as it would after the first
        // administrator.
        writeFile(fx, "nombre.oen", "SI\n");
        auto* w = showLogin();
        type(w->E2, login);
        type(w->E3, password);
        // Cleared so only the dialogs raised by this sign-in are counted.
        fx.dialogs.clear();
        QTest::keyClick(w->E3, Qt::Key_Return);
        if (!ok) {
            QCOMPARE(fx.dialogs.shown.size(), 1);
            QCOMPARE(fx.dialogs.shown.first().kind, QStringLiteral("error"));
            QCOMPARE(fx.dialogs.last(), QStringLiteral("Usuario o contraseña incorrecta, por favor verifique"));
            QVERIFY(trv::CurrentUser.login.isEmpty());
            QVERIFY(!trv::WindowRegistry::find<Tpuntodeventaproductos>());
            QVERIFY(!w->isMinimized());
            // The login text stays in place so the user can retry.
            QCOMPARE(w->E2->text(), login);
            return;
        }
        QCOMPARE(fx.dialogs.texts(), QStringList{"Bienvenido: Ana Pérez"});
        QCOMPARE(trv::CurrentUser.login, QStringLiteral("ana"));
        QCOMPARE(trv::CurrentUser.role, QStringLiteral("Administrador"));
        // userId must equal idusuario as read back from the database.
        QCOMPARE(trv::CurrentUser.userId, fx.value("SELECT idusuario FROM usuario WHERE usuario = 'ana'"));
        auto* sale = trv::WindowRegistry::find<Tpuntodeventaproductos>();
        QVERIFY(sale && sale->isVisible());
        QCOMPARE(sale->windowTitle(), QStringLiteral("Trivanta v1.1 - Punto de venta"));
        QVERIFY(w->isMinimized());
        QCOMPARE(w->E1->text(), QString());
        QCOMPARE(w->E2->text(), QString());
        QCOMPARE(w->E3->text(), QString());
        // No remember file is written because CheckB was never ticked.
        QVERIFY(!QFile::exists(fx.path("info.cvs")));
        QCOMPARE(trv::base().PendingReads(), 0);
    }

    // Clicking Ingresar with nothing filled names the login first. Both fields are trimmed in
    // place before checking, so "  ana " becomes "ana" and a password of blanks counts as empty.
    void signInButtonAndValidation()
    {
        tk::Fixture fx;
        addUser(fx, "Ana", "ana", "clave1");
        auto* w = showLogin();
        QTest::mouseClick(w->BGRAButton1, Qt::LeftButton);
        QCOMPARE(fx.dialogs.texts(), QStringList{"Usuario"});
        type(w->E2, "  ana ");
        type(w->E3, "   ");
        // Return in E2 also starts a sign-in attempt.
        QTest::keyClick(w->E2, Qt::Key_Return);
        QCOMPARE(fx.dialogs.last(), QStringLiteral("Contraseña"));
        QCOMPARE(w->E2->text(), QStringLiteral("ana"));
        QCOMPARE(w->E3->text(), QString());
        type(w->E3, "clave1 ");
        fx.dialogs.clear();
        QTest::mouseClick(w->BGRAButton1, Qt::LeftButton);
        QCOMPARE(fx.dialogs.texts(), QStringList{"Bienvenido: Ana"});
    }

    // "pepe" and "PEPE" share a password, so a case-blind login cannot single one out and the
    // attempt gets the same error as a wrong password.
    void loginsDifferingOnlyInCaseAreRefused()
    {
        tk::Fixture fx;
        addUser(fx, "Pepe uno", "pepe", "igual");
        addUser(fx, "Pepe dos", "PEPE", "igual");
        addUser(fx, "Pepa", "pepa", "a");
        addUser(fx, "Pepa dos", "PEPA", "b");
        auto* w = showLogin();
        type(w->E2, "Pepe");
        type(w->E3, "igual");
        QTest::mouseClick(w->BGRAButton1, Qt::LeftButton);
        QCOMPARE(fx.dialogs.texts("error"), QStringList{"Usuario o contraseña incorrecta, por favor verifique"});
        // Different passwords tell the two apart.
        fx.dialogs.clear();
        type(w->E2, "pepa");
        type(w->E3, "b");
        QTest::mouseClick(w->BGRAButton1, Qt::LeftButton);
        // "pepa" with "b" matches only the PEPA row, whose password differs from pepa's.
        QCOMPARE(fx.dialogs.texts(), QStringList{"Bienvenido: Pepa dos"});
        // CurrentUser keeps the login as stored, "PEPA", not as typed.
        QCOMPARE(trv::CurrentUser.login, QStringLiteral("PEPA"));
    }

    // Signing in with the tick writes info.cvs as SI, the typed login and a sealed password, and
    // creates a private key; a new window refills the fields. Signing in without the tick deletes
    // the file.
    void rememberAndForget()
    {
        tk::Fixture fx;
        addUser(fx, "Ana", "ana", "clave1");
        writeFile(fx, "nombre.oen", "SI\n");
        auto* w = showLogin();
        type(w->E2, "ANA");
        // The trailing blank is dropped, so the next window shows "clave1".
        type(w->E3, "clave1 ");
        w->CheckB->setChecked(true);
        QTest::mouseClick(w->BGRAButton1, Qt::LeftButton);
        QCOMPARE(fx.dialogs.texts(), QStringList{"Bienvenido: Ana"});

        const QByteArray bytes = fx.fileBytes("info.cvs");
        // Trimming removes the line ending before splitting, so exactly three comma-separated
        // fields are expected.
        const QList<QByteArray> fields = bytes.trimmed().split(',');
        QCOMPARE(fields.size(), 3);
        QCOMPARE(fields.at(0), QByteArray("SI"));
        QCOMPARE(fields.at(1), QByteArray("ANA"));   // the login as typed
        // The sealed field must not be the plain Base64 form, and the password must not be
        // readable in the raw file or in the decoded field.
        QVERIFY(fields.at(2) != QByteArray("clave1").toBase64());
        QVERIFY(!bytes.contains("clave1"));
        QVERIFY(!QByteArray::fromBase64(fields.at(2)).contains("clave1"));
        // Both the remember file and the key file are owner-only (0600), inside a folder that is
        // owner-only (0700).
        QCOMPARE(fileMode(fx.path("info.cvs")), 0600);
        const QString key = configHome.path() + QStringLiteral("/Trivanta/remember.key");
        QCOMPARE(trv::rememberKeyPath(), key);
        QCOMPARE(fileMode(key), 0600);
        QCOMPARE(fileMode(configHome.path() + QStringLiteral("/Trivanta")), 0700);
        // The key file holds 32 bytes.
        QCOMPARE(QFileInfo(key).size(), 32);

        // The next start fills the fields back.
        {
            // Constructing the window is enough to read the file back; the block destroys it
            // before the later steps.
            Tpuntodeventacategoria next;
            QCOMPARE(next.E2->text(), QStringLiteral("ANA"));
            QCOMPARE(next.E3->text(), QStringLiteral("clave1"));
            QVERIFY(next.CheckB->isChecked());
        }
        // Each sealing uses a new nonce.
        QVERIFY(trv::sealPassword("clave1") != trv::sealPassword("clave1"));

        // Signing in without the tick forgets.
        w->showNormal();
        // The sign-in above minimised w, so it is restored before typing again.
        type(w->E2, "ana");
        type(w->E3, "clave1");
        w->CheckB->setChecked(false);
        QTest::mouseClick(w->BGRAButton1, Qt::LeftButton);
        // A sign-in with the tick cleared deletes the remember file, so the next window starts
        // with an empty login and an unticked box.
        QVERIFY(!QFile::exists(fx.path("info.cvs")));
        Tpuntodeventacategoria after;
        QCOMPARE(after.E2->text(), QString());
        QVERIFY(!after.CheckB->isChecked());
    }

    // The older plain Base64 form is still read, with a CRLF ending ignored. A field that cannot
    // be read, or a missing one, leaves only the password empty. NO, or an empty file, fills
    // nothing, even when data follows.
    void rememberFileForms_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::newRow("older plain Base64") << QByteArray("SI,pepe,") + QByteArray("secreto").toBase64() + "\r\n" << true
                                            << "pepe" << "secreto";
        QTest::newRow("accented plain") << QByteArray("SI,José,") + QString("contraseña").toUtf8().toBase64() << true
                                        << "José" << "contraseña";
        QTest::newRow("garbage field") << QByteArray("SI,pepe,@@@") << true << "pepe" << "";
        QTest::newRow("no password") << QByteArray("SI,pepe") << true << "pepe" << "";
        // The password is taken after the last comma, so earlier commas stay in the login: this
        // row gives login "a,b" and password "x".
        QTest::newRow("login with comma") << QByteArray("SI,a,b,") + QByteArray("x").toBase64() << true << "a,b" << "x";
        QTest::newRow("NO") << QByteArray("NO,pepe,") + QByteArray("secreto").toBase64() << false << "" << "";
        QTest::newRow("empty") << QByteArray() << false << "" << "";
    }
    // Each row writes the file under an upper-case name and checks the tick, the login and the
    // password as soon as the window is shown.
    void rememberFileForms()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, ticked);
        QFETCH(QString, login);
        QFETCH(QString, password);
        tk::Fixture fx;
        writeFile(fx, "INFO.CVS", content);   // file names ignore letter case
        auto* w = showLogin();
        QCOMPARE(w->CheckB->isChecked(), ticked);
        QCOMPARE(w->E2->text(), login);
        QCOMPARE(w->E3->text(), password);
    }

    void sealedFieldFromAnotherKeyIsNotShown()
    {
        tk::Fixture fx;
        const QByteArray sealed = trv::sealPassword("clave1");
        // With the key that sealed it, the field opens back to the same text.
        QCOMPARE(trv::openPasswordField(sealed), QStringLiteral("clave1"));
        // Another user's key (here: a new key) cannot open it; the field is
        // not taken for plain text either.
        QFile::remove(trv::rememberKeyPath());
        (void)trv::sealPassword("x");
        // The failed open gives an empty string; it is not taken for plain Base64 either.
        QCOMPARE(trv::openPasswordField(sealed), QString());
    }

    // With the user table gone, both buttons report the SQLite error text in an error dialog;
    // nothing is registered, no marker is written and no user is signed in.
    void databaseWithoutUserTable()
    {
        tk::Fixture fx;
        fx.exec("DROP TABLE usuario");
        auto* w = showLogin();
        type(w->E1, "Ana");
        type(w->E2, "ana");
        type(w->E3, "x");
        QTest::mouseClick(w->BGRAButton1, Qt::LeftButton);
        // The message is a fixed prefix followed by SQLite's own detail.
        QCOMPARE(fx.dialogs.texts("error"), QStringList{"Error de la base de datos. Detalle de SQLite: no such table: usuario"});
        fx.dialogs.clear();
        QTest::mouseClick(w->BGRAButton2, Qt::LeftButton);
        QCOMPARE(fx.dialogs.texts("error"), QStringList{"Error de la base de datos. Detalle de SQLite: no such table: usuario"});
        QVERIFY(!QFile::exists(fx.path("nombre.oen")));
        QVERIFY(trv::CurrentUser.login.isEmpty());
    }

    void forgottenPasswordLink()
    {
        tk::Fixture fx;
        auto* w = showLogin();
        auto* link = w->Label5;
        // QEnterEvent needs local, scene and global positions; the same point is used for the
        // first two.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(link, &enter);
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        // Hovering turns the link text pure blue and the cursor a pointing hand; Leave gives back
        // a different colour.
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        QVERIFY(link->palette().color(QPalette::WindowText) != QColor(0, 0, 255));

        // The dialog opens modally with its fields emptied.
        auto* dlg = trv::win<Tfrecordar>();
        // Text is put in E1 beforehand to show that opening the dialog clears it.
        dlg->E1->setText("viejo");
        bool seen = false;
        // Registered before the click that opens the dialog; seen proves the checks ran while the
        // dialog was modal.
        tk::whenModal([&](QWidget* m) {
            seen = true;
            QCOMPARE(m, static_cast<QWidget*>(dlg));
            QCOMPARE(dlg->windowTitle(), QStringLiteral("Restablecer Contraseña"));
            QCOMPARE(dlg->E1->text(), QString());
            QVERIFY(dlg->isModal());
            // BGRAButton3 must hide the dialog.
            QTest::mouseClick(dlg->BGRAButton3, Qt::LeftButton);
            QVERIFY(!dlg->isVisible());
        });
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(seen);
    }

    // Name and login are matched ignoring letter case, and the pair picks the row. Name or login
    // errors are reported before the password comparison, which keeps letter case. Empty fields
    // get their own prompts.
    void resetPassword_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("pass1");
        QTest::addColumn<QString>("pass2");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("changed");
        // "ANA" matches both logins ignoring case; the name "ana pérez" picks ana's row.
        QTest::newRow("right pair") << "ana pérez" << "ANA" << "nueva" << "nueva" << "CONTRASEÑA CAMBIADA EXITOSAMENTE" << true;
        QTest::newRow("passwords differ") << "Ana Pérez" << "ana" << "nueva" << "Nueva" << "CONTRASEÑAS NO COINCIDEN" << false;
        QTest::newRow("wrong name") << "Ana Gómez" << "ana" << "nueva" << "nueva" << "ERROR DE USUARIO O NOMBRE" << false;
        // The name error wins even though the passwords also differ.
        QTest::newRow("wrong name, passwords differ") << "Ana Gómez" << "ana" << "a" << "b" << "ERROR DE USUARIO O NOMBRE" << false;
        QTest::newRow("wrong login") << "Ana Pérez" << "anita" << "nueva" << "nueva" << "ERROR DE USUARIO O NOMBRE" << false;
        // The prompt is compared with its trailing space, exactly as it stands.
        QTest::newRow("empty name") << "" << "ana" << "nueva" << "nueva" << "Nombre " << false;
        QTest::newRow("empty repeat") << "Ana Pérez" << "ana" << "nueva" << "" << "Repita La Contraseña" << false;
    }
    // Exactly one message is expected, and only ana's digest may change. The dialog stays open in
    // every case: all four fields empty on success, and the typed passwords are kept when they
    // differ.
    void resetPassword()
    {
        QFETCH(QString, name);
        QFETCH(QString, login);
        QFETCH(QString, pass1);
        QFETCH(QString, pass2);
        QFETCH(QString, message);
        QFETCH(bool, changed);
        tk::Fixture fx;
        addUser(fx, "Ana Pérez", "ana", "vieja");
        addUser(fx, "Otra Ana", "ANA", "vieja");
        auto* dlg = trv::win<Tfrecordar>();
        dlg->show();
        type(dlg->E1, name);
        type(dlg->E2, login);
        type(dlg->E3, pass1);
        type(dlg->E4, pass2);
        QTest::mouseClick(dlg->BGRAButton2, Qt::LeftButton);
        QCOMPARE(fx.dialogs.texts(), QStringList{message});
        // A successful reset stores the plain MD5 of the new password, the same form that
        // registration uses.
        QCOMPARE(fx.value("SELECT clave FROM usuario WHERE usuario = 'ana'"), changed ? md5(pass1) : md5("vieja"));
        // The other login with the same letters keeps its password.
        QCOMPARE(fx.value("SELECT clave FROM usuario WHERE usuario = 'ANA'"), md5("vieja"));
        // The dialog is still visible whatever the outcome.
        QVERIFY(dlg->isVisible());
        if (changed) {
            for (QLineEdit* e : {dlg->E1, dlg->E2, dlg->E3, dlg->E4})
                QCOMPARE(e->text(), QString());
        } else if (message == QLatin1String("CONTRASEÑAS NO COINCIDEN")) {
            QCOMPARE(dlg->E3->text(), pass1);
            QCOMPARE(dlg->E4->text(), pass2);
        }
        QCOMPARE(trv::base().PendingReads(), 0);
    }

    void closingRunsCloseSteps()
    {
        tk::Fixture fx;
        QStringList ran;
        // The steps are named and are expected to run in the order they were added.
        trv::addCloseStep("uno", [&] { ran << "uno"; });
        trv::addCloseStep("dos", [&] { ran << "dos"; });
        auto* w = showLogin();
        // close() returning true means the close was accepted.
        QVERIFY(w->close());
        QCOMPARE(ran, (QStringList{"uno", "dos"}));
        // No dialog is shown, so closing asks for no confirmation.
        QVERIFY(fx.dialogs.shown.isEmpty());
    }
};

// Creates the application the widgets need and runs every private slot as a test: initTestCase
// first, then each _data slot before its test.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
