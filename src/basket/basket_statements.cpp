/*
 * Builds the SQL texts the basket runs from a BasketSession, which is a copy of the session fields
 * they need. The kind of session decides what each statement writes. A sales rep's statements
 * carry "E", terminal -1 and the rep codes; a customer's carry "H", the terminal number and empty
 * rep fields. The mirror key statement reads back the artis of an inserted mirror row, and the
 * update statement addresses rows by that artis.
 */
#include "basket_statements.h"

#include "catalogue/catalogue_query_builder.h"
#include "data/sql_text.h"
#include "data/text_utils.h"
#include "session/session_state.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The plasiyermi value: "E" for a sales rep, "H" for a customer.
QString flagOf(const BasketSession& session)
{
    return session.is_sales_rep ? QStringLiteral("E") : QStringLiteral("H");
}

// A sales rep has no terminal of its own and is filed under -1.
QString terminalOf(const BasketSession& session)
{
    return QString::number(session.is_sales_rep ? -1 : session.terminal_no);
}

// The code whose own marks the session reads: the representative's login code or the
// customer code.
QString markCodeOf(const BasketSession& session)
{
    return session.is_sales_rep ? session.rep_login_code : session.cari_kodu;
}

} // namespace

// plasiyer_giris_kodu becomes rep_login_code. Nothing else from the session reaches the
// statements.
BasketSession basket_session(const SessionState& session)
{
    BasketSession s;
    s.cari_kodu = session.cari_kodu;
    s.musteri_grup_kodu1 = session.musteri_grup_kodu1;
    s.ozel_kod5 = session.ozel_kod5;
    s.is_sales_rep = session.is_sales_rep;
    s.rep_login_code = session.plasiyer_giris_kodu;
    s.dis_plasiyer_kodu = session.dis_plasiyer_kodu;
    s.terminal_no = session.terminal_no;
    return s;
}

QString basket_pricing_statement(const BasketSession& session, const QString& stokKodu, double quantity)
{
    // The clause itself travels as a single-quoted argument of pr_stok_sorgulama, so the trimmed
    // code is quoted for use inside that literal.
    const QString rest = QStringLiteral(" from vw_memory_stok where stok_kodu=")
        + sql_quote(trim_text(stokKodu), SqlQuoteLevel::InsideSingleQuoted);
    // Customer group, special code and customer code choose the prices stok_sorgulama_statement
    // asks for.
    const StockQueryCustomer customer { session.musteri_grup_kodu1, session.ozel_kod5, session.cari_kodu };
    return stok_sorgulama_statement(StockSelectList::DistinctArtis, rest, customer, quantity);
}

QString basket_mirror_insert_statement(
    const BasketSession& session, const QString& stokKodu, double miktar, double isk6)
{
    QString sql = QStringLiteral("call pr_sepete_ekle(") + sql_quote(session.cari_kodu) + QLatin1Char(',')
        + sql_quote(stokKodu) + QLatin1Char(',') + number_to_sql_text(miktar) + QLatin1Char(',');
    // A sales rep passes isk6 as the discount argument plus the login code; a customer passes 0
    // and an empty code.
    if (session.is_sales_rep)
        sql += QStringLiteral("\"E\",-1,") + number_to_sql_text(isk6) + QLatin1Char(',')
            + sql_quote(session.rep_login_code);
    else
        sql += QStringLiteral("\"H\",") + QString::number(session.terminal_no) + QStringLiteral(",0,\"\"");
    return sql + QLatin1Char(')');
}

QString basket_mirror_list_insert_statement(
    const BasketSession& session, const QList<std::pair<QString, double>>& stocks)
{
    // Each stock becomes a two-element array, e.g. [["A1",2],["B7",0.5]]. The compact form keeps
    // the whole list in one quoted argument.
    QJsonArray pairs;
    for (const auto& [code, quantity] : stocks)
        pairs.append(QJsonArray { code, quantity });
    const QString json = QString::fromUtf8(QJsonDocument(pairs).toJson(QJsonDocument::Compact));
    QString sql = QStringLiteral("call pr_sepete_liste_ekle(") + sql_quote(session.cari_kodu)
        + QLatin1Char(',') + sql_quote(json) + QLatin1Char(',');
    // Unlike the single insert, no isk6 argument is passed.
    if (session.is_sales_rep)
        sql += QStringLiteral("\"E\",-1,") + sql_quote(session.rep_login_code);
    else
        sql += QStringLiteral("\"H\",") + QString::number(session.terminal_no) + QStringLiteral(",\"\"");
    return sql + QLatin1Char(')');
}

QString basket_mirror_key_statement(const BasketSession& session)
{
    // The key is looked up by source "Sepet", terminal (-1 for a sales rep) and customer code.
    return QStringLiteral("select artis_no from trigger_artislar where(kaynak=\"Sepet\") and (terminal_no=")
        + terminalOf(session) + QStringLiteral(") and (cari_kodu=") + sql_quote(session.cari_kodu)
        + QLatin1Char(')');
}

QString basket_mirror_update_statement(
    const BasketSession& session, const QString& stokKodu, double quantity, double isk6, qint64 artis)
{
    // stok_kodu goes through argument_text, not sql_quote, so it lands as the single-quoted
    // literal the header shows.
    QString sql = QStringLiteral("update siparis_listesi set cari_kodu=") + sql_quote(session.cari_kodu)
        + QStringLiteral(",stok_kodu=") + argument_text(stokKodu) + QStringLiteral(",miktar=")
        + number_to_sql_text(quantity);
    // The rep branch writes dis_plasiyer_kodu as plasiyer_kodu, while the insert passes the login
    // code instead.
    if (session.is_sales_rep)
        sql += QStringLiteral(",plasiyermi=\"E\",terminal_no=-1,plasiyer_kodu=")
            + sql_quote(session.dis_plasiyer_kodu) + QStringLiteral(",cepteki=") + number_to_sql_text(isk6);
    else
        sql += QStringLiteral(",plasiyermi=\"H\",terminal_no=") + QString::number(session.terminal_no)
            + QStringLiteral(",plasiyer_kodu=\"\",cepteki=0");
    return sql + QStringLiteral(" where artis=") + QString::number(artis);
}

QString basket_send_mark_statement()
{
    // The caller binds d_gonderilsinmi and d_artis, so no value is spliced into this text.
    return QStringLiteral("update siparis_listesi set gonderilsinmi=:d_gonderilsinmi where artis=:d_artis");
}

QString basket_reload_statement(const QString& cariKodu)
{
    return QStringLiteral("select * from siparis_listesi where(cari_kodu=") + sql_quote(cariKodu)
        + QLatin1Char(')');
}

QString basket_change_mark_count_statement(const BasketSession& session)
{
    // Filtering on both code and flag limits the count to the session's own marks.
    return QStringLiteral("select count(*) miktar from tb_kart_sepet_islemi where kod=")
        + sql_quote(markCodeOf(session)) + QStringLiteral(" and plasiyermi=") + sql_quote(flagOf(session));
}

QString basket_change_mark_delete_statement(const BasketSession& session)
{
    return QStringLiteral("delete from tb_kart_sepet_islemi where kod=") + sql_quote(markCodeOf(session))
        + QStringLiteral(" and plasiyermi=") + sql_quote(flagOf(session));
}

QString basket_customer_mark_count_statement(const BasketSession& session)
{
    // There is no plasiyermi filter, so marks of either flag under the customer code count.
    return QStringLiteral("select count(*) miktar from tb_kart_sepet_islemi where kod=")
        + sql_quote(session.cari_kodu);
}

QString basket_customer_mark_delete_statement(const BasketSession& session)
{
    return QStringLiteral("delete from tb_kart_sepet_islemi where kod=") + sql_quote(session.cari_kodu);
}

QString basket_add_codes_statement(qint64 paketStokId, qint64 paketCariId, const QString& stokKodu)
{
    // Both ids are turned into decimal text and passed as quoted strings. The group id is looked
    // up from the stock code as given, untrimmed.
    return QStringLiteral("select fn_web_cari_kod_sifrele(") + sql_quote(QString::number(paketStokId))
        + QStringLiteral(") sonuc,fn_web_cari_kod_sifrele(") + sql_quote(QString::number(paketCariId))
        + QStringLiteral(") cari,fn_web_cari_kod_sifrele(fn_stok_grup_id(") + sql_quote(stokKodu)
        + QStringLiteral(")) grup_id");
}
