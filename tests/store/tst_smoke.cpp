/*
 * Checks that a fresh fixture's database connection opens.
 */
#include "testkit.h"

class SmokeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opens()
    {
        tk::Fixture fx;
        QVERIFY(fx.db().Connected());
    }
};

QTEST_MAIN(SmokeTest)
#include "tst_smoke.moc"
