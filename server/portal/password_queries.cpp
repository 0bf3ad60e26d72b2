/*
 * Runs the two database routines of the password page and reads each answer from the first row:
 * "E" means yes.
 */
#include "password_queries.h"

#include "data/sql_text.h"
#include "portal_rows.h"

namespace PasswordQueries {

bool terminal_has_password(Connection& db, qint64 terminal)
{
    // The range is checked before any statement is sent.
    if (terminal < 0 || terminal > 9999)
        return false;
    return portal_rows(db,
               QStringLiteral("select fn_portal_sifre_terminali(") + QString::number(terminal)
                   + QStringLiteral(") var"))
               .first()
               .text(QStringLiteral("var"))
        == u"E";
}

bool change_password(
    Connection& db, qint64 cariArtis, qint64 terminal, const QString& oldDigest, const QString& newDigest)
{
    // The two numbers fill %1 and %2, and the quoted digests fill %3 and %4 in one call.
    return portal_rows(db,
               QStringLiteral("call pr_portal_sifre_degistir(%1, %2, %3, %4)")
                   .arg(cariArtis)
                   .arg(terminal)
                   .arg(sql_quote(oldDigest), sql_quote(newDigest)))
               .first()
               .text(QStringLiteral("sonuc"))
        == u"E";
}

} // namespace PasswordQueries
