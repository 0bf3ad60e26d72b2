#pragma once

#include <QList>
#include <QString>
#include <utility>

struct SessionState;

// Statement texts of the basket: the pricing of a line, its mirror row in siparis_listesi,
// the reload and the basket-change marks. Pure functions of their arguments. Every text value
// goes through sql_quote (or argument_text inside a call's single-quoted argument, or for the
// one single-quoted literal of the re-price update); numbers through number_to_sql_text;
// integers as decimal digits.

// What the basket's statements take from the session.
struct BasketSession
{
    QString cari_kodu;
    QString musteri_grup_kodu1;
    QString ozel_kod5;
    bool is_sales_rep = false;
    QString rep_login_code; // plasiyer_giris_kodu
    QString dis_plasiyer_kodu;
    int terminal_no = 999;

    bool operator==(const BasketSession&) const = default;
};
BasketSession basket_session(const SessionState& session);

// "call pr_stok_sorgulama('select distinct artis',' from vw_memory_stok where
// stok_kodu="{code}"','{musteri_grup_kodu1}','{ozel_kod5}','{cari_kodu}','{quantity}')" with the
// stock code trimmed.
QString basket_pricing_statement(const BasketSession& session, const QString& stokKodu, double quantity);

// The mirror row of a new line:
//   sales rep: "call pr_sepete_ekle("{cari_kodu}","{stok_kodu}",{miktar},"E",-1,{isk6},"{rep login code}")"
//   customer:  "call pr_sepete_ekle("{cari_kodu}","{stok_kodu}",{miktar},"H",{terminal},0,"")"
QString basket_mirror_insert_statement(
    const BasketSession& session, const QString& stokKodu, double miktar, double isk6);
// The mirror rows of several new lines in one call (cepteki 0), the stocks and quantities as a
// JSON array of [stok_kodu, miktar] pairs inside one quoted literal:
//   sales rep: "call pr_sepete_liste_ekle("{cari_kodu}","{json}","E",-1,"{rep login code}")"
//   customer:  "call pr_sepete_liste_ekle("{cari_kodu}","{json}","H",{terminal},"")"
// It returns `sira` (position in the array) and `artis` (the mirror key) per pair.
QString basket_mirror_list_insert_statement(
    const BasketSession& session, const QList<std::pair<QString, double>>& stocks);
// The key the server recorded for that insert:
// "select artis_no from trigger_artislar where(kaynak="Sepet") and (terminal_no={-1 or terminal})
// and (cari_kodu="{cari_kodu}")"
QString basket_mirror_key_statement(const BasketSession& session);

// The mirror row of a re-priced line (the stock code as a single-quoted literal):
//   sales rep: "update siparis_listesi set cari_kodu="{c}",stok_kodu='{s}',miktar={q},plasiyermi="E",
//              terminal_no=-1,plasiyer_kodu="{dis_plasiyer_kodu}",cepteki={isk6} where artis={artis}"
//   customer:  "... plasiyermi="H",terminal_no={terminal},plasiyer_kodu="",cepteki=0 where artis={artis}"
QString basket_mirror_update_statement(
    const BasketSession& session, const QString& stokKodu, double quantity, double isk6, qint64 artis);

// "update siparis_listesi set gonderilsinmi=:d_gonderilsinmi where artis=:d_artis"
QString basket_send_mark_statement();

// "select * from siparis_listesi where(cari_kodu="{cari_kodu}")"
QString basket_reload_statement(const QString& cariKodu);

// The change marks of the "Sepet" page: the representative's own (login code, "E") in a sales
// rep's session, the customer's (customer code, "H") in a customer's.
//   "select count(*) miktar from tb_kart_sepet_islemi where kod="{code}" and plasiyermi="{E or H}""
//   "delete from tb_kart_sepet_islemi where kod="{code}" and plasiyermi="{E or H}""
QString basket_change_mark_count_statement(const BasketSession& session);
QString basket_change_mark_delete_statement(const BasketSession& session);
// The customer's marks of the "Sepet" button, whoever made them:
//   "select count(*) miktar from tb_kart_sepet_islemi where kod="{cari_kodu}""
//   "delete from tb_kart_sepet_islemi where kod="{cari_kodu}""
QString basket_customer_mark_count_statement(const BasketSession& session);
QString basket_customer_mark_delete_statement(const BasketSession& session);

// The add dialog's portal codes:
// "select fn_web_cari_kod_sifrele("{paket_stok_id}") sonuc,fn_web_cari_kod_sifrele("{paket_cari_id}") cari,
// fn_web_cari_kod_sifrele(fn_stok_grup_id("{stok_kodu}")) grup_id"
QString basket_add_codes_statement(qint64 paketStokId, qint64 paketCariId, const QString& stokKodu);
