#include "shell/screens/capslock.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace trv {
// -1 when the platform has no X keyboard state to read.
int x11CapsLock();
} // namespace trv

namespace trv {

namespace {
class CapsWatcher : public QObject {
public:
    bool on = false;
    const QEvent* last = nullptr;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // A key press passes the filter once for each receiver on its way up
        // the parent chain; count each event once.
        if (e->type() == QEvent::KeyRelease)
            last = nullptr;
        if (e->type() == QEvent::KeyPress && o->isWidgetType()) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_CapsLock && !k->isAutoRepeat()
                && e != last) {
                on = !on;
                last = e;
            }
        }
        return false;
    }
};

CapsWatcher*& watcher()
{
    static CapsWatcher* w = nullptr;
    return w;
}
} // namespace

void watchCapsLock()
{
    if (watcher() || !QCoreApplication::instance())
        return;
    watcher() = new CapsWatcher;
    watcher()->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher());
}

bool capsLockOn()
{
    const int x = x11CapsLock();
    if (x >= 0)
        return x == 1;
    watchCapsLock();
    return watcher() && watcher()->on;
}

} // namespace trv

// Kept last: the X11 headers define macros that clash with Qt's names.
#ifdef TRV_HAVE_X11
#include <X11/XKBlib.h>
#endif

int trv::x11CapsLock()
{
#ifdef TRV_HAVE_X11
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (Display* d = x11->display()) {
            unsigned int state = 0;
            if (XkbGetIndicatorState(d, XkbUseCoreKbd, &state) == Success)
                return (state & 1u) ? 1 : 0;
        }
    }
#endif
    return -1;
}
