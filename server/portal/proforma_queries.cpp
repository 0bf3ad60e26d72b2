/*
 * Builds the two statements of the proforma page by appending the number as decimal text and
 * returns the rows that portal_rows gives back; lines are sorted by artis.
 */
#include "proforma_queries.h"

#include <QString>

namespace ProformaQueries {

PortalRows head(Connection& db, qint64 number)
{
    return portal_rows(db, QStringLiteral("select * from proforma where artis = ") + QString::number(number));
}

PortalRows lines(Connection& db, qint64 number)
{
    return portal_rows(db,
        QStringLiteral("select * from proforma_detay where proforma_artis = ") + QString::number(number)
            + QStringLiteral(" order by artis"));
}

} // namespace ProformaQueries
