/*
 * Sets up the arrival list: FollowupListDialog gets the object name, title, two columns with their
 * widths, four export kinds and the field under which the count shows, and statement() supplies
 * the query for the session's cari_artis.
 */
#include "tstoka_giren_urunler.h"

#include "followups/followup_statements.h"
#include "session/session_state.h"

Tstoka_giren_urunler::Tstoka_giren_urunler(PageContext context, QWidget* parent)
    : FollowupListDialog(context, QStringLiteral("Tstoka_giren_urunler"),
        QStringLiteral("Stoğa Giren Ürünler"),
        { { QStringLiteral("stok_kodu"), QStringLiteral("Kodu"), 150 },
            { QStringLiteral("stok_adi"), QStringLiteral("Stok Adı"), 400 } },
        { QStringLiteral("excel"), QStringLiteral("text"), QStringLiteral("xml"), QStringLiteral("HTML") },
        QStringLiteral("stok_adi"), parent)
{ }

QString Tstoka_giren_urunler::statement() const
{
    return arrivals_statement(session().cari_artis);
}
