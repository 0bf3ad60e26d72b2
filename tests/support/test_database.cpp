/*
 * Sets up and queries the test database server through environment variables and the mariadb
 * command-line client. create runs the loader and switches the account events off; the settings
 * builders then derive passwords for the administrator, the portal and the logins. runClient runs
 * every statement, runs again a link cut before any statement, and ends the test executable on
 * other failures. webKey and withKeysOpened decipher address keys with the database's key setting,
 * so that tests can compare addresses. The object holds only the database's name and the load
 * error.
 */
#include "test_database.h"

#include "data/credentials.h"
#include "data/data_module.h"
#include "data/deployment_settings.h"
#include "data/login_secret.h"
#include "session/session_state.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

unsigned int TestDatabase::port()
{
    // The value is 0 when the variable is unset or not a number, which available() reads as no
    // test server.
    return qEnvironmentVariableIntValue("DERVANI_TEST_DB_PORT");
}

unsigned int TestDatabase::onePort()
{
    // Only the first comma-separated entry is used: "3307,3308" gives 3307. An unset or empty list
    // falls back to port().
    const QString node = qEnvironmentVariable("DERVANI_TEST_CLUSTER_NODES").section(QLatin1Char(','), 0, 0);
    return node.isEmpty() ? port() : node.toUInt();
}

QString TestDatabase::caFile()
{
    return qEnvironmentVariable("DERVANI_TEST_DB_CA");
}

QString TestDatabase::sourceDir()
{
    // The environment wins over the paths fixed at build time.
    return qEnvironmentVariable("DERVANI_SOURCE_DIR", QStringLiteral(DERVANI_TEST_SOURCE_DIR));
}

QString TestDatabase::buildDir()
{
    return qEnvironmentVariable("DERVANI_BUILD_DIR", QStringLiteral(DERVANI_TEST_BUILD_DIR));
}

QString TestDatabase::appPassword()
{
    return qEnvironmentVariable("DERVANI_DB_PASSWORD", QStringLiteral("Dv2026kS9qzT"));
}

bool TestDatabase::create(const QString& name, int catalogueSize)
{
    // The name is set before the availability check, so name() holds it even when the test is
    // skipped.
    m_name = name;
    if (!available())
        return false;
    QProcess load;
    load.setProcessChannelMode(QProcess::MergedChannels);
    load.start(sourceDir() + QStringLiteral("/server/db/load"),
        { QStringLiteral("--port"), QString::number(port()), QStringLiteral("--database"), name,
            QStringLiteral("--size"), QString::number(catalogueSize) });
    // The loader gets ten minutes, which is 600000 ms. qFatal ends the test executable, so the
    // error is only written out, never returned.
    if (!load.waitForFinished(600000) || load.exitStatus() != QProcess::NormalExit || load.exitCode() != 0) {
        m_error = QStringLiteral("server/db/load failed: ") + QString::fromUtf8(load.readAll());
        qFatal("%s", qPrintable(m_error));
    }
    // Accounts are the server's, shared by every test database on it, and the test databases
    // differ in their rows: their reconciliations would undo each other's changes. The load
    // makes every login's account; the tests of the reconciliation switch it on again.
    adminSql(QStringLiteral("alter event ev_hesaplar disable; alter event ev_hesap_bloklari disable"));
    return true;
}

void TestDatabase::enableAccountEvents() const
{
    const QString enable
        = QStringLiteral("alter event ev_hesaplar enable; alter event ev_hesap_bloklari enable");
    // On a Galera cluster an enabling made through one node disables the events on the others:
    // each node enables them for itself, unreplicated (as server/db/load does).
    const QString nodes = adminSql(
        QStringLiteral("select if(@@wsrep_on, (select variable_value from information_schema.global_status "
                       "where variable_name = 'WSREP_INCOMING_ADDRESSES'), '')"));
    if (nodes.isEmpty()) {
        adminSql(enable);
        return;
    }
    for (const QString& node : nodes.split(QLatin1Char(','))) {
        // Each entry has the form "host:port", so "h:3307" gives -hh and -P3307.
        runClient(
            { QStringLiteral("--no-defaults"), QStringLiteral("-h") + node.section(QLatin1Char(':'), 0, 0),
                QStringLiteral("-P") + node.section(QLatin1Char(':'), 1), QStringLiteral("-uroot"),
                dataName(), QStringLiteral("-e"), QStringLiteral("set session wsrep_on = 0; ") + enable });
    }
}

void TestDatabase::disableAccountEvents() const
{
    // a change made through one node disables the event on the others as well
    adminSql(QStringLiteral("alter event ev_hesaplar disable; alter event ev_hesap_bloklari disable"));
}

ConnectionSettings TestDatabase::rootSettings() const
{
    ConnectionSettings s;
    s.host = host();
    s.port = port();
    s.database = dataName();
    s.user = QStringLiteral("root");
    s.ssl_ca = caFile();
    return s;
}

QString TestDatabase::portalPassword()
{
    return qEnvironmentVariable("DERVANI_PORTAL_DB_PASSWORD", QStringLiteral("Pt2026vR4mxN"));
}

ConnectionSettings TestDatabase::portalSettings() const
{
    // The user is root with no password set, on the data schema. ssl_ca makes the link encrypted
    // whenever caFile() is set.
    ConnectionSettings s = rootSettings(); // the portal reads the data schema
    s.user = QStringLiteral("dervani_portal");
    s.password = portalPassword();
    return s;
}

ConnectionSettings TestDatabase::sharedPasswordSettings(const QString& loginCode) const
{
    ConnectionSettings s = rootSettings();
    // The database is the client schema, not rootSettings' data schema.
    s.database = m_name;
    s.user = loginCode;
    s.password = appPassword();
    return s;
}

QString TestDatabase::storedDigest(const QString& loginCode) const
{
    // The code goes into the SQL as hex and comes out through unhex, so quotes or other characters
    // in a login code cannot change the statement.
    const QString hex = QString::fromLatin1(loginCode.toUtf8().toHex());
    const QString rep = adminSql(
        QStringLiteral("select sifre from plasiyer where plasiyer_giris_kodu = unhex('%1')").arg(hex));
    // A representative's row is tried first, then the customer's terminal-999 column. An empty
    // string results when neither row exists.
    if (!rep.isEmpty())
        return rep;
    return adminSql(QStringLiteral("select sifre999 from cari where cari_kodu = unhex('%1')").arg(hex));
}

ConnectionSettings TestDatabase::userSettings(const QString& loginCode) const
{
    const QString hex = QString::fromLatin1(loginCode.toUtf8().toHex());
    const bool salesRep
        = adminSql(QStringLiteral("select count(*) from plasiyer where plasiyer_giris_kodu = unhex('%1')")
                       .arg(hex))
        != QLatin1String("0");
    ConnectionSettings s = sharedPasswordSettings(loginCode);
    s.password = login_secret_from_digest(
        appPassword(), loginCode, salesRep ? kSalesRepTerminal : 999, storedDigest(loginCode));
    return s;
}

ConnectionSettings TestDatabase::userSettings(
    const QString& loginCode, const QString& password, int terminalNo) const
{
    ConnectionSettings s = sharedPasswordSettings(loginCode);
    s.password = login_secret(appPassword(), loginCode, terminalNo, password);
    return s;
}

QString TestDatabase::adminSql(const QString& sql) const
{
    return runSql(dataName(), sql);
}

QString TestDatabase::clientSql(const QString& sql) const
{
    return runSql(m_name, sql);
}

void TestDatabase::openEvenIfLocked(Connection& connection, const QString& loginCode) const
{
    const QString hex = QString::fromLatin1(loginCode.toUtf8().toHex());
    const bool locked
        = adminSql(QStringLiteral("select json_value(priv, '$.account_locked') from mysql.global_priv "
                                  "where user = unhex('%1') and host = '%'")
                       .arg(hex))
        == QLatin1String("1");
    const QString alter
        = QStringLiteral("execute immediate concat('alter user ', quote(unhex('%1')), '@''%'' account %2')");
    connection.setSettings(userSettings(loginCode));
    // The accounts event of this or another test database on the server may lock the account
    // again between the unlocking and the login: a few tries.
    for (int attempt = 1;; ++attempt) {
        if (locked)
            adminSql(alter.arg(hex, QStringLiteral("unlock")));
        try {
            connection.open();
            break;
        } catch (...) {
            if (locked)
                adminSql(alter.arg(hex, QStringLiteral("lock")));
            // An account that was not locked fails for another reason, so retrying would not help.
            if (!locked || attempt == 5)
                throw;
        }
    }
    if (locked)
        adminSql(alter.arg(hex, QStringLiteral("lock")));
}

void TestDatabase::addLogin(const QString& code) const
{
    // The reconciliation procedure is called for one code, so the account exists at once.
    adminSql(QStringLiteral("call pr_hesaplari_uzlastir(unhex('%1'))")
                 .arg(QString::fromLatin1(code.toUtf8().toHex())));
}

bool TestDatabase::hasLogin(const QString& code) const
{
    return adminSql(QStringLiteral("select count(*) from mysql.user where user=unhex('%1')")
                        .arg(QString::fromLatin1(code.toUtf8().toHex())))
        == QLatin1String("1");
}

QString TestDatabase::runSql(const QString& schema, const QString& sql) const
{
    // -N drops the column names and -B gives tab-separated batch output. runClient trims the
    // result.
    return runClient({ QStringLiteral("--no-defaults"), QStringLiteral("--default-character-set=utf8mb4"),
        QStringLiteral("-h127.0.0.1"), QStringLiteral("-P") + QString::number(port()),
        QStringLiteral("-uroot"), QStringLiteral("-N"), QStringLiteral("-B"), schema, QStringLiteral("-e"),
        sql });
}

bool TestDatabase::failedBeforeAnyStatement(const QByteArray& error)
{
    // 2002/2003: no connection; 2026: the TLS handshake failed; 2013 during the handshake. The
    // client sends its statements only after the handshake, so none of them ran.
    static const QRegularExpression beforeStatements(
        QStringLiteral("^ERROR (2002|2003|2026) |^ERROR 2013 .*(handshake|initial communication packet)"));
    // The pattern is matched at the start of the client's error text, for example "ERROR 2003
    // ...". 2013 counts only with a handshake or initial-packet message.
    return beforeStatements.match(QString::fromUtf8(error)).hasMatch();
}

QString TestDatabase::runClient(const QStringList& arguments)
{
    // Through a cluster's balancer a link can be cut in its handshake when the balancer takes
    // a node out; no statement was sent then, so it runs again, a bounded number of times. A
    // failure after the handshake is never run again: the statement may have run.
    constexpr int attempts = 3;
    QByteArray error;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        QProcess client;
        client.start(QStringLiteral("mariadb"), arguments);
        // Each run may take a minute. A client that hangs ends the test executable instead of
        // blocking it.
        if (!client.waitForFinished(60000))
            qFatal("mariadb did not end within a minute");
        if (client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0)
            return QString::fromUtf8(client.readAllStandardOutput()).trimmed();
        error = client.readAllStandardError();
        if (!failedBeforeAnyStatement(error))
            break;
        qWarning("mariadb could not connect (attempt %d of %d): %s", attempt, attempts,
            error.trimmed().constData());
    }
    // Reached after a failure past the handshake, or after three runs that failed before any
    // statement.
    qFatal("mariadb failed: %s", error.constData());
    return {};
}

std::optional<TestDatabase::WebKeyParts> TestDatabase::webKey(const QString& key) const
{
    static const QRegularExpression form(QStringLiteral("^[0-9a-fA-F]{48,}$"));
    // The key must be at least 48 hex digits. This also ensures only hex digits are put into the
    // SQL below.
    if (!form.match(key).hasMatch())
        return std::nullopt;
    const QString k = key.toLower();
    // The last 16 digits are the check code and the rest is the cipher text; a 64-digit key gives
    // 48 digits of cipher.
    const QString cipher = k.left(k.size() - 16);
    const QString plainHex = adminSql(
        QStringLiteral("select hex(aes_decrypt(unhex('%1'), web_anahtar)) from ayarlar "
                       "where left(sha2(concat(web_anahtar, '%1'), 256), 16) = '%2' order by artis limit 1")
            .arg(cipher, k.right(16)));
    // No matching row gives empty output, and a failed decryption gives NULL.
    if (plainHex.isEmpty() || plainHex == u"NULL")
        return std::nullopt;
    const QByteArray plain = QByteArray::fromHex(plainHex.toLatin1());
    // "D:{made}:{owner hex}:{value}"
    if (!plain.startsWith("D:"))
        return std::nullopt;
    const qsizetype timeEnd = plain.indexOf(':', 2);
    const qsizetype ownerEnd = timeEnd < 0 ? -1 : plain.indexOf(':', timeEnd + 1);
    if (ownerEnd < 0)
        return std::nullopt;
    WebKeyParts parts;
    // For the plain text "D:100:31:x", made is 100, owner is "1", since hex 31 is that character,
    // and value is "x". A missing second colon has already returned nullopt.
    parts.made = plain.mid(2, timeEnd - 2).toLongLong();
    parts.owner = QString::fromUtf8(QByteArray::fromHex(plain.mid(timeEnd + 1, ownerEnd - timeEnd - 1)));
    parts.value = QString::fromUtf8(plain.mid(ownerEnd + 1));
    return parts;
}

QString TestDatabase::withKeysOpened(const QString& address) const
{
    static const QRegularExpression keyInQuery(QStringLiteral("([?&][^=&]+=)([0-9a-fA-F]{48,})(?=&|$)"));
    QString out;
    qsizetype last = 0;
    // The text between keys is copied unchanged. A key that does not decipher stays as it is, so
    // "a?x=<k1>&y=<k2>" gives "a?x={v}&y=<k2>" when only k1 deciphers.
    for (QRegularExpressionMatchIterator it = keyInQuery.globalMatch(address); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const std::optional<WebKeyParts> parts = webKey(m.captured(2));
        out += address.mid(last, m.capturedStart(2) - last);
        out += parts ? u'{' + parts->value + u'}' : m.captured(2);
        last = m.capturedEnd(2);
    }
    return out + address.mid(last);
}

void connect_demo_login(const QString& code, bool salesRep, const QString& password)
{
    // The terminal number comes from the deployment settings file in the session's program folder.
    const int terminal = read_deployment_settings(session_state().program_folder).terminal_no;
    const LoginConnection result
        = connect_to_server(MyConnection1(), session_state(), { code, password, salesRep, terminal });
    // Any result other than Opened ends the test executable, and the result's number is written
    // out.
    if (result != LoginConnection::Opened)
        qFatal("the login %s did not open (%d)", qPrintable(code), int(result));
}
