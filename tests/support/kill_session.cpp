#include "kill_session.h"

#include "test_database.h"

#include <QElapsedTimer>
#include <QTest>

void killAndWait(const TestDatabase& db, unsigned long sessionId)
{
    db.adminSql(QStringLiteral("kill %1").arg(sessionId));
    QElapsedTimer t;
    t.start();
    while (
        db.adminSql(
            QStringLiteral("select count(*) from information_schema.processlist where id=%1").arg(sessionId))
            != QLatin1String("0")
        && t.elapsed() < 10000)
        QTest::qWait(20);
    QTest::qWait(50);
}
