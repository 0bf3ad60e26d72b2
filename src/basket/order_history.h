#pragma once

#include "basket/parts_list.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class Connection;
class ResultSet;

// "Siparişlerim": a customer's past orders (the orders of the customer a representative works
// for), read through the client schema's views `siparis` and `siparis_detay`, which show only
// the login's own customers. The list is read one page at a time, newest first, in one
// statement per page whatever the number of orders; the lines of one order in one statement.
// Pure statement builders and readers here; fetch_* run them on the connection given.

// How far an order has come, from its own column `onay_durumu`.
enum class OrderState
{
    Waiting, // "B": waiting for approval
    Approved, // "O"
    Refused, // "R"
    Other,
};
OrderState order_state(const QString& onayDurumu);
// "Onay Bekliyor", "Onaylandı", "Reddedildi", or the column's letter as it stands.
QString order_state_text(OrderState state, const QString& onayDurumu = {});

// One order of the list.
struct OrderSummary
{
    qint64 artis = 0; // the order number
    QString tarihText; // as the server sent it ("yyyy-mm-dd hh:mm:ss"), the page key
    QDateTime tarih;
    QString onayDurumu;
    OrderState state = OrderState::Other;
    int sevkiyatTuru = 0; // 0-based position among the shipping kinds
    QString sevkiyat; // that kind's caption ("" when there is no such position)
    bool acil = false; // "Acil" shipping
    bool salesRep = false; // sent by a sales representative
    bool special = false; // a special order from a message (it has no lines)
    int lineCount = 0;
    double tutar = 0; // gross, without VAT
    double iskonto = 0;
    double kdv = 0;
    double araToplam = 0;
    double yekun = 0; // with VAT
    QString aciklama; // the order's note
};

// One line of an order.
struct OrderLine
{
    qint64 artis = 0;
    QString stokKodu;
    QString urunAdi;
    QString tedarikci;
    QString birim;
    double miktar = 0; // ordered
    double onaylananMiktar = 0; // approved
    double birimNet = 0; // unit net with VAT, TL, at the time of the order
    double toplamNet = 0; // line net with VAT, TL
};

// What the list is narrowed by; an invalid date or an empty text narrows nothing.
struct OrderHistoryFilter
{
    QDate from; // orders of this day and later
    QDate to; // orders of this day and earlier
    QString text; // a stock code or a word of a product name in the order's lines
};

// Orders a page holds.
constexpr int kOrderHistoryPage = 100;

// The page of orders after `after` (the last order of the previous page; none for the first
// page), newest first (date, then number), at most `pageSize` + 1 rows: a row beyond
// `pageSize` only says that another page follows. Columns: artis, tarih, onay_durumu,
// sevkiyat_turu, sevkiyat_onemi, plasiyermi_gonderdi, ozel_siparismi, tutar, iskonto, kdv,
// ara_toplam, yekun, aciklama, satir_sayisi, sevkiyat.
QString order_history_statement(qint64 cariArtis, const OrderHistoryFilter& filter,
    const OrderSummary* after = nullptr, int pageSize = kOrderHistoryPage);
// The lines of one order, in the order they were written.
QString order_lines_statement(qint64 siparisArtis);

QList<OrderSummary> read_order_summaries(const ResultSet& result);
QList<OrderLine> read_order_lines(const ResultSet& result);

// Runs the statements on `connection` (the wait frame up meanwhile). `more` tells whether
// another page follows.
QList<OrderSummary> fetch_order_page(Connection& connection, qint64 cariArtis,
    const OrderHistoryFilter& filter, const OrderSummary* after, bool* more,
    int pageSize = kOrderHistoryPage);
QList<OrderLine> fetch_order_lines(Connection& connection, qint64 siparisArtis);

// An order's lines on their way back into the basket, as the rows of a parts list: line
// numbers from 1 in the order's order, the stock code, the ordered quantity (a line without a
// positive quantity is marked as no number).
PartsListParse reorder_entries(const QList<OrderLine>& lines);

// How today's unit net compares with the order's; differences under half a kuruş are none.
enum class PriceChange
{
    Same,
    Up,
    Down,
    Unknown, // today's price is not known (the item is no longer sold)
};
PriceChange price_change(double orderUnitNet, std::optional<double> todayUnitNet);

// One order as a printable document (HTML): the customer, number, date, state, shipping and
// note, the lines with quantities and amounts, the totals.
QString order_print_html(const OrderSummary& order, const QList<OrderLine>& lines, const QString& customer);

// Money and quantity texts of the order grids ("1.234,50"; "2" or "2,5").
QString order_money_text(double value);
QString order_quantity_text(double value);
