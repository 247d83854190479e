#pragma once
// The sale screen as a signed-in cashier first sees it: started as a sign-in
// starts it, by the administrator "admin" unless a test has signed in
// someone else.
#include "pos/screens/pventaproductos.h"
#include "pos/screens/scancatcher.h"
#include "testkit.h"

namespace tk {

// While it lives, the scan catcher's clock stands still: the keys sent in
// the meantime arrive together, as a scanner's burst does, however busy the
// machine is. Keys sent outside it are timed by the steady clock.
class ScannerBurst {
public:
    ScannerBurst() : m_saved(trv::ScanCatcher::clock())
    {
        const qint64 now = m_saved();
        trv::ScanCatcher::clock() = [now] { return now; };
    }
    ~ScannerBurst() { trv::ScanCatcher::clock() = m_saved; }
    ScannerBurst(const ScannerBurst&) = delete;
    ScannerBurst& operator=(const ScannerBurst&) = delete;

private:
    std::function<qint64()> m_saved;
};

// The code's characters one after another, then Enter: what a scanner sends.
inline void scan(QWidget* target, const QString& code)
{
    ScannerBurst burst;
    for (QChar c : code)
        QTest::keyClick(target, c.toLatin1());
    QTest::keyClick(target, Qt::Key_Return);
}

inline Tpuntodeventaproductos* openSale()
{
    if (trv::CurrentUser.login.isEmpty())
        trv::CurrentUser = {QStringLiteral("admin"), QStringLiteral("Administrador"), QStringLiteral("1")};
    auto* s = trv::win<Tpuntodeventaproductos>();
    s->StartSaleScreen(1, QStringLiteral("Trivanta v1.1 - Punto de venta"));
    return s;
}

} // namespace tk
