/*
 * Ends a test connection's server session from a separate administrator connection and waits until
 * the server no longer lists it.
 */
#include "kill_session.h"

#include "data/connection.h"
#include "data/result_set.h"
#include "test_database.h"

#include <QElapsedTimer>
#include <QTest>

// When cluster nodes are configured, asks the victim for its node's port, so that kill and the
// processlist check reach that same node.
ConnectionSettings adminSettingsForNodeOf(const TestDatabase& db, Connection& victim)
{
    ConnectionSettings settings = db.rootSettings();
    // through the balancer the administrator's link may land on another node
    if (!qEnvironmentVariableIsEmpty("DERVANI_TEST_CLUSTER_NODES"))
        settings.port = static_cast<unsigned int>(victim.run(QStringLiteral("select @@port"))->integer(0, 0));
    return settings;
}

void killAndWait(const TestDatabase& db, Connection& victim)
{
    const unsigned long sessionId = victim.sessionId();
    Connection admin;
    admin.setSettings(adminSettingsForNodeOf(db, victim));
    admin.open();
    admin.run(QStringLiteral("kill %1").arg(sessionId));
    QElapsedTimer t;
    t.start();
    const QString stillThere
        = QStringLiteral("select count(*) from information_schema.processlist where id=%1").arg(sessionId);
    // Polls every 20 ms for up to 10 s, then waits another 50 ms; the wait ends even if the
    // session is still listed.
    while (admin.run(stillThere)->integer(0, 0) != 0 && t.elapsed() < 10000)
        QTest::qWait(20);
    QTest::qWait(50);
}
