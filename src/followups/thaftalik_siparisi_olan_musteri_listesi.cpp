/*
 * Configures FollowupListDialog for the weekly list of the representative's customers: object
 * name, caption, three columns with their widths, four export kinds, and "unvani" as the last
 * column argument. statement supplies the query for the session's outside representative code.
 */
#include "thaftalik_siparisi_olan_musteri_listesi.h"

#include "followups/followup_statements.h"
#include "session/session_state.h"

Thaftalik_siparisi_olan_musteri_listesi::Thaftalik_siparisi_olan_musteri_listesi(
    PageContext context, QWidget* parent)
    : FollowupListDialog(context, QStringLiteral("Thaftalik_siparisi_olan_musteri_listesi"),
        QStringLiteral("Haftalık Siparişi Olan Müşteriler"),
        { { QStringLiteral("artis"), QStringLiteral("Kayıt No"), 80 },
            { QStringLiteral("cari_kodu"), QStringLiteral("Cari Kodu"), 130 },
            { QStringLiteral("unvani"), QStringLiteral("Ünvanı"), 360 } },
        { QStringLiteral("text"), QStringLiteral("excel"), QStringLiteral("xml"), QStringLiteral("HTML") },
        QStringLiteral("unvani"), parent)
{
    // Replaces the flags given by the base so that the title bar shows no buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

QString Thaftalik_siparisi_olan_musteri_listesi::statement() const
{
    return weekly_rep_list_statement(session().dis_plasiyer_kodu);
}
