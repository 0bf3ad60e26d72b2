#pragma once

#include "basket/basket_line.h"
#include "basket/basket_pricing.h"

#include <QList>
#include <QString>

struct SessionState;

// Statement texts and messages of the order sent from the basket ("Gönder"). Pure functions
// of their arguments: every text value goes through sql_quote, every floating value through
// number_to_sql_text, integers are written as decimal digits.

// What the order header takes from the session, the "Sepet" page and the sub-totals.
struct OrderHeader
{
    bool is_sales_rep = false;
    int sevkiyat_turu = -1; // 0-based position of the chosen shipping type
    int sevkiyat_onemi = 0; // 0 "Normal", 1 "Acil"
    qint64 paket_cari_id = 0;
    QString rep_login_code; // the representative's login code; empty for a customer
    QString ozel_kod5;
    qint64 cari_artis = 0;
    QString cari_kodu;
    QString unvani;
    QString aciklama; // the note as the memo holds it
    BasketTotals totals;
    QString dis_plasiyer_kodu;
    QString dis_plasiyer_adi;
    qint64 dis_plasiyer_artis = 0;
    QString ic_plasiyer_kodu;
    QString ic_plasiyer_adi;
    qint64 ic_plasiyer_artis = 0;
};
OrderHeader order_header(const SessionState& session, int sevkiyatTuru, int sevkiyatOnemi,
    const QString& note, const BasketTotals& totals);

// The note as the order keeps it: trimmed at both ends, every inner line break written as
// "\r\n".
QString order_note_text(const QString& note);

// "insert into siparis(plasiyermi_gonderdi,...,ic_plasiyer_artis)values("{E or H}",...)" with
// the note through order_note_text and the tarih the server's now().
QString order_header_statement(const OrderHeader& header);

// Whether a basket line goes with the order: its trimmed `gonderilsinmi` is "E".
bool order_line_is_marked(const BasketLine& line);

// The one statement of the order lines: the line "insert into siparis_detay(...)values", then
// one value tuple per marked line, a line "," between two tuples, the lines joined by "\r\n".
// Empty when no line is marked.
QString order_lines_statement(qint64 orderId, const QList<BasketLine>& lines);

// The mirror rows of the lines that go with the order, and no other: "delete from
// siparis_listesi where(cari_kodu="{cari_kodu}") and (artis in({key},{key},...))" over the keys
// of the marked lines that have a mirror row (artis above 0). A line that the customer's other
// workstation or a representative added meanwhile is not in the order and keeps its row. Empty
// when no sent line has a mirror row.
QString order_mirror_delete_statement(const QString& cariKodu, const QList<BasketLine>& lines);

// After a link lost while the order was being committed: whether the header `orderId` of the
// customer is on the server, and with how many lines (columns `baslik`, `satir`).
QString order_outcome_statement(qint64 orderId, qint64 cariArtis);

// A money value as the order statements write it.
QString money_sql_text(const Currency& value);

// The source under which the server records the key of an order just inserted.
inline constexpr const char* kOrderKeySource = "Siparis";
// The history row of a sent order.
inline constexpr const char* kOrderHistoryText = "Sipariş Gönderme";

// The messages of "Gönder".
namespace order_messages {
QString empty_basket(); // "Sepet Boş !"
QString choose_shipping_type(); // "Lütfen Sevkiyat Türünü Seçiniz !"
QString after_six_pm(); // "18`den sonra gönderilen siparişler yarın sevk edilir !"
QString empty_order(); // "Boş Sipariş Gönderilemez !"
QString nothing_marked(); // "Gönderilecek Ürün Listesi Bulunamadı !"
QString missing_product_name(); // "Ürün Adını Belirtiniz !"
QString missing_quantity(); // "Miktarı Belirtiniz !"
QString sent(qint64 orderId); // "Sipariş İletildi. Sipariş No :{id}"
// The link went before the order was committed: nothing of it is on the server.
QString not_sent_after_loss();
// The link went while the order was committed, and the server holds it.
QString sent_after_loss(qint64 orderId);
// The server gave no key for the header just written.
QString no_order_key();
} // namespace order_messages
