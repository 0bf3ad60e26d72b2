/*
 * Reads server messages from query rows and builds the texts and statements that MessagePoll and
 * the popups use. fromRow copies one row into a ServerMessage, and durationMs turns its hours,
 * minutes and seconds into milliseconds. message_picture_address joins a message's web_url to the
 * portal's picture folder only when the url is a plain relative path; it refuses rooted paths,
 * backslashes, schemes, control characters and ".." steps. The three statements select the
 * messages valid by the server's date and time, look for a receipt, and write one.
 */
#include "server_message.h"

#include "catalogue/catalogue_columns.h"
#include "data/query.h"
#include "data/sql_text.h"

#include <QRegularExpression>

qint64 ServerMessage::durationMs() const
{
    // For example, 1 h 2 min 3 s gives (1*60+2)*60+3 = 3723 s, which is 3723000 ms. Starting from
    // qint64 keeps large hour counts from overflowing int.
    return ((qint64(sure_saat) * 60 + sure_dakika) * 60 + sure_saniye) * 1000;
}

ServerMessage ServerMessage::fromRow(const Query& row)
{
    ServerMessage m;
    m.kodu = row.text(QStringLiteral("kodu"));
    m.islem_tipi = int(row.integer(QStringLiteral("islem_tipi")));
    m.web_url = row.text(QStringLiteral("web_url"));
    m.stok_kodu = row.text(QStringLiteral("stok_kodu"));
    m.urun_adi = row.text(QStringLiteral("urun_adi"));
    m.tedarikci = row.text(QStringLiteral("tedarikci"));
    m.liste_fiyati = row.number(QStringLiteral("liste_fiyati"));
    m.ozel_fiyat = row.number(QStringLiteral("ozel_fiyat"));
    m.kdv = row.number(QStringLiteral("kdv"));
    m.sure_saat = int(row.integer(QStringLiteral("sure_saat")));
    m.sure_dakika = int(row.integer(QStringLiteral("sure_dakika")));
    m.sure_saniye = int(row.integer(QStringLiteral("sure_saniye")));
    return m;
}

QString message_money_text(double value)
{
    // Built once and reused: grouping separators and exactly two decimals.
    static const NumberPattern pattern(u"#,##0.00");
    return pattern.format(value);
}

std::optional<QString> message_picture_address(const QString& portalBase, const QString& webUrl)
{
    const QString path = webUrl.trimmed();
    // An empty path, a rooted one ("/x") or one with a backslash gives nothing.
    if (path.isEmpty() || path.startsWith(u'/') || path.contains(u'\\'))
        return std::nullopt;
    // a scheme ("http:", "file:", "javascript:") before any "/", "?" or "#"
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    if (scheme.match(path).hasMatch())
        return std::nullopt;
    // Any control character refuses the whole path.
    for (const QChar c : path) {
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    }
    // a ".." step, also written with escapes
    const QString decoded = QString(path)
                                .replace(QStringLiteral("%2e"), QStringLiteral("."), Qt::CaseInsensitive)
                                .replace(QStringLiteral("%2f"), QStringLiteral("/"), Qt::CaseInsensitive)
                                .replace(QStringLiteral("%5c"), QStringLiteral("/"), Qt::CaseInsensitive);
    // Only the part before "?" and "#" is checked: "a/b.jpg?x=.." passes, while "a/../b.jpg" does
    // not.
    const QString segments = decoded.section(u'?', 0, 0).section(u'#', 0, 0);
    for (const QString& step : segments.split(u'/')) {
        if (step == QLatin1String(".."))
            return std::nullopt;
    }
    // Trailing slashes are trimmed, so "base/" and "base" both give "base/anlik_mesaj_resimler/"
    // followed by the path as given, not the decoded one.
    QString base = portalBase;
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + QStringLiteral("/anlik_mesaj_resimler/") + path;
}

QString valid_messages_sql()
{
    // Date and time are checked separately against the server's clock, so a message shows within
    // its daily hours on each day of its date range.
    return QStringLiteral("select * from tb_kart_mesaj where(CURRENT_DATE>=baslangic_tarihi) and "
                          "CURRENT_DATE<=bitis_tarihi and CURRENT_TIME>=baslangic_saati and "
                          "CURRENT_TIME<=bitis_saati");
}

QString message_received_sql(const QString& kodu, const QString& cariKodu)
{
    // limit 1 is enough, because the caller only asks whether a row exists.
    return QStringLiteral("select * from tb_kart_mesaj_alindimi where(kodu=%1) and (cari_kodu=%2) limit 1")
        .arg(sql_quote(kodu), sql_quote(cariKodu));
}

QString mark_message_received_sql(const QString& kodu, const QString& cariKodu)
{
    // The receipt time comes from the server's CURRENT_TIMESTAMP, not the program's clock.
    return QStringLiteral(
        "insert into tb_kart_mesaj_alindimi(kodu,cari_kodu,zaman)values(%1,%2,CURRENT_TIMESTAMP)")
        .arg(sql_quote(kodu), sql_quote(cariKodu));
}
