/*
 * Assembles the customer-choice SQL texts by concatenation, passing each typed filter through
 * sql_like_text and each value through sql_quote. dealer_list_condition builds the optional
 * condition that dealer_list_statement appends after " where "; the remaining functions read
 * permission flags and give fixed messages.
 */
#include "dealer_list_statements.h"

#include "data/sql_text.h"
#include "data/text_utils.h"

#include <QStringList>

namespace {

// ({column} like "%{text}%") with the text taken literally.
QString likeCondition(const QString& column, const QString& text)
{
    // The wildcards are added after sql_like_text, so only they act as patterns: cari_kodu and AB
    // give (cari_kodu like ...) with %AB% quoted by sql_quote.
    return QLatin1Char('(') + column + QStringLiteral(" like ")
        + sql_quote(QLatin1Char('%') + sql_like_text(text) + QLatin1Char('%')) + QLatin1Char(')');
}

bool isEmptyFilter(const QString& text)
{
    return trim_text(text).isEmpty();
}

} // namespace

QString dealer_list_condition(
    const DealerListFilter& filter, bool ownCustomersOnly, const QString& disPlasiyerKodu)
{
    QStringList parts;
    // The emptiness test trims the text, but the code filter itself is matched as typed, blanks
    // included.
    if (!isEmptyFilter(filter.bayi_kodu))
        parts << likeCondition(QStringLiteral("cari_kodu"), filter.bayi_kodu);
    if (!isEmptyFilter(filter.unvani)) {
        QStringList words;
        // "ABC LTD" gives two like conditions joined with " and ", which enter the whole condition
        // as one part.
        for (const QString& word : trim_text(filter.unvani).split(QLatin1Char(' ')))
            words << likeCondition(QStringLiteral("unvani"), word);
        parts << words.join(QStringLiteral(" and "));
    }
    if (ownCustomersOnly)
        parts << QStringLiteral("(dis_plasiyer_kodu=") + sql_quote(disPlasiyerKodu) + QLatin1Char(')');
    if (!isEmptyFilter(filter.il))
        parts << likeCondition(QStringLiteral("il"), trim_text(filter.il));
    if (!isEmptyFilter(filter.ilce))
        parts << likeCondition(QStringLiteral("ilce"), trim_text(filter.ilce));
    // With no part this is an empty string, which dealer_list_statement takes as no where clause.
    return parts.join(QStringLiteral(" and "));
}

QString dealer_list_statement(const QString& condition)
{
    QString sql
        = QStringLiteral("select fn_sepet_stok_satiri(cari_kodu) "
                         "satir,artis,fn_sepette_urun_varmi(cari_kodu) sepet,cari_kodu,unvani,"
                         "dis_plasiyer_adi,il,ilce,tel1,tel2,faks1,adres1,adres2,yetkili,il,ilce from cari ");
    if (!condition.isEmpty())
        sql += QStringLiteral(" where ") + condition;
    return sql + QStringLiteral(" order by cari_kodu");
}

bool sees_only_own_customers(const QString& tumCarileriGorebilsinmi)
{
    // Only the exact flag "H" restricts the list; any other value lets every customer be seen.
    return tumCarileriGorebilsinmi == QLatin1String("H");
}

bool may_see_customer_list(const QString& carileriniGorebilsinmi)
{
    // Only the exact flag "E" grants the list; any other value refuses it.
    return carileriniGorebilsinmi == QLatin1String("E");
}

QString sales_rep_basket_customers_statement(const QString& repLoginCode)
{
    return QStringLiteral(
               "select cari_kodu,fn_cari_kodundan_musteri_adi(cari_kodu) unvani from siparis_listesi "
               "where(plasiyer_kodu=")
        + sql_quote(repLoginCode) + QStringLiteral(") and (terminal_no=-1) group by cari_kodu");
}

QString customer_by_code_statement(const QString& cariKodu)
{
    return QStringLiteral("select artis,cari_kodu,unvani from cari where cari_kodu=") + sql_quote(cariKodu);
}

namespace customer_choice_messages {

QString list_refused()
{
    return QStringLiteral("Cari Listenizi Görmeniz Engellenmiş. Sistem Yöneticinizle Görüşünüz !");
}

QString choose_a_customer()
{
    return QStringLiteral("Cari Belirtiniz !");
}

} // namespace customer_choice_messages
