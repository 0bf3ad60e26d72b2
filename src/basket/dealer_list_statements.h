#pragma once

#include <QString>

// Statement texts of the sales representative's customer choice: the dealer list
// `Tbayi_listesi` and the list of customers whose basket the representative fills
// (`Tplasiyer_sepeti`). Pure functions; every text value goes through sql_quote, every typed
// filter text through sql_like_text, so that what the representative types is only ever
// text to look for.

// The four filter rows of the dealer list ("Bayi Kodu", "Ünvanı", "İl", "İlçe").
struct DealerListFilter
{
    QString bayi_kodu;
    QString unvani;
    QString il;
    QString ilce;
};

// The condition of the dealer list from the non-empty filters (a filter is empty when its
// trimmed text is), joined with " and " in this order:
//   "Bayi Kodu"  (cari_kodu like "%{text}%")
//   "Ünvanı"     (unvani like "%{word 1}%") and (unvani like "%{word 2}%") ... for the trimmed
//                text cut at every blank, so each word must occur, anywhere; two blanks in a
//                row give an empty word, which matches every title
//   own customers only: (dis_plasiyer_kodu="{disPlasiyerKodu}")
//   "İl"         (il like "%{trimmed text}%")
//   "İlçe"       (ilce like "%{trimmed text}%")
// Empty when nothing applies.
QString dealer_list_condition(
    const DealerListFilter& filter, bool ownCustomersOnly, const QString& disPlasiyerKodu);

// "select fn_sepet_stok_satiri(cari_kodu) satir,artis,fn_sepette_urun_varmi(cari_kodu)
// sepet,cari_kodu,unvani, dis_plasiyer_adi,il,ilce,tel1,tel2,faks1,adres1,adres2,yetkili,il,ilce from cari "
// then " where " and the condition when there is one, then " order by cari_kodu".
QString dealer_list_statement(const QString& condition);

// Whether a representative with this `tum_carileri_gorebilsinmi` sees only own customers.
bool sees_only_own_customers(const QString& tumCarileriGorebilsinmi);
// Whether a representative with this `carilerini_gorebilsinmi` may open the dealer list.
bool may_see_customer_list(const QString& carileriniGorebilsinmi);

// The customers in whose basket the representative put lines, each once:
// "select cari_kodu,fn_cari_kodundan_musteri_adi(cari_kodu) unvani from siparis_listesi
// where(plasiyer_kodu="{login code}") and (terminal_no=-1) group by cari_kodu"
QString sales_rep_basket_customers_statement(const QString& repLoginCode);

// "select artis,cari_kodu,unvani from cari where cari_kodu="{code}""
QString customer_by_code_statement(const QString& cariKodu);

// The messages of the customer choice.
namespace customer_choice_messages {
QString list_refused(); // "Cari Listenizi Görmeniz Engellenmiş. Sistem Yöneticinizle Görüşünüz !"
QString choose_a_customer(); // "Cari Belirtiniz !"
} // namespace customer_choice_messages
