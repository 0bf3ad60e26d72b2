/*
 * Runs the server-side steps of a login on an open connection: a version check against `ayarlar`,
 * then a lookup of either a customer in `cari` or a sales representative in `plasiyer`. The two
 * *_sql functions build the statements, quoting every value and putting only the password digest
 * into the text. The login functions open those statements through Query and check the row's flags
 * in a fixed order. They write to the session only once every check has passed.
 */
#include "login_flow.h"

#include "common/server_helpers.h"
#include "data/deployment_settings.h"
#include "data/failure.h"
#include "data/query.h"
#include "data/sql_text.h"
#include "data/text_utils.h"
#include "platform/program_identity.h"
#include "session/session_state.h"

bool database_version_matches(Connection& connection)
{
    Query q(connection);
    q.setSql(QStringLiteral("select versiyon from ayarlar"));
    q.open();
    // The comparison is exact text equality, with no trimming on either side.
    return q.text(QStringLiteral("versiyon")) == program_identity().database_version;
}

QString customer_login_sql(const QString& code, const QString& password, int terminalNo)
{
    // the number becomes part of a column name: never a sign or anything but a workstation's number
    if (terminalNo < 0 || terminalNo > kMaxTerminalNo)
        throw Failure(
            QStringLiteral("SettingsError"), invalid_terminal_no_message(QString::number(terminalNo)));
    // With terminal number 3 the password column is `sifre3`; the number goes into the text
    // unquoted, which is why the range check must come first.
    return QStringLiteral("select * from cari where(cari_kodu=%1) and (sifre%2=%3)")
        .arg(sql_quote(code))
        .arg(terminalNo)
        .arg(sql_quote(password_digest(password)));
}

QString sales_rep_login_sql(const QString& code, const QString& password)
{
    return QStringLiteral(
        "select plasiyer_giris_kodu,carilerini_gorebilsinmi,yetki_iptalmi,plasiyer_kodu,plasiyer_adi,"
        "tum_carileri_gorebilsinmi,sifre from plasiyer where(plasiyer_giris_kodu=%1) and (sifre=%2)")
        .arg(sql_quote(code), sql_quote(password_digest(password)));
}

LoginOutcome customer_login(Connection& connection, SessionState& session, const QString& code,
    const QString& password, int terminalNo)
{
    Query q(connection);
    q.setSql(customer_login_sql(code, password, terminalNo));
    q.open();
    // An empty result covers both an unknown code and a wrong password; the two are not told
    // apart.
    if (q.isEmpty())
        return LoginOutcome::Refused;
    // exact comparisons; the passive flag is trimmed first, the representative flag is not
    if (q.text(QStringLiteral("plasiyermi")) == QLatin1String("E"))
        return LoginOutcome::CustomerIsSalesRep;
    if (trim_text(q.text(QStringLiteral("aktif_pasif"))) == QLatin1String("P"))
        return LoginOutcome::CustomerPassive;
    // The key is read before close() releases the row; only then is the customer opened into the
    // session.
    const qint64 artis = q.integer(QStringLiteral("artis"));
    q.close();
    open_customer(connection, session, artis);
    session.is_sales_rep = false;
    return LoginOutcome::Succeeded;
}

LoginOutcome sales_rep_login(Connection& connection, SessionState& session, const QString& code,
    const QString& password, const QString& typedCode)
{
    Query q(connection);
    q.setSql(sales_rep_login_sql(code, password));
    q.open();
    if (q.isEmpty())
        return LoginOutcome::Refused;
    // The revoked flag is checked before any session field is written, so a refused or revoked
    // login leaves the session as it was.
    if (trim_text(q.text(QStringLiteral("yetki_iptalmi"))) == QLatin1String("E"))
        return LoginOutcome::RightsRevoked;
    session.is_sales_rep = true;
    // The code is stored as the user typed it, not as the row holds it.
    session.plasiyer_giris_kodu = typedCode;
    session.dis_plasiyer_kodu = q.text(QStringLiteral("plasiyer_kodu"));
    session.carilerini_gorebilsinmi = q.text(QStringLiteral("carilerini_gorebilsinmi"));
    session.tum_carileri_gorebilsinmi = q.text(QStringLiteral("tum_carileri_gorebilsinmi"));
    return LoginOutcome::Succeeded;
}
