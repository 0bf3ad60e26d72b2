/*
 * Builds and sends the header row of a special order for the offer a popup shows.
 * SpecialOrderAmounts::of works out the money columns, special_order_statement turns the session
 * and the request into a single insert into siparis, and SpecialOrder::send runs that insert and
 * reads the new order's number inside one transaction, then hands the transaction to the
 * OrderCommit member. That member holds the state shared between sends: while an earlier commit's
 * fate is still pending, send makes no new insert and only reports what findOut learns. tell turns
 * any OrderFate into the user's message and the Outcome the popup acts on.
 */
#include "special_order.h"

#include "basket/order_commit.h"
#include "basket/order_statements.h"
#include "common/server_helpers.h"
#include "data/connection.h"
#include "data/failure.h"
#include "data/query.h"
#include "data/sql_text.h"
#include "data/transaction.h"
#include "session/session_state.h"

// Each sub-total is rounded on its own through Currency, and the grand total adds the rounded
// units, so it always equals the shown amount plus the shown VAT. Example: price 12.5, quantity 3,
// rate 18 gives amount 37.5, VAT 37.5 × 18 ÷ 100 = 6.75 and grand total 44.25.
SpecialOrderAmounts SpecialOrderAmounts::of(double price, int quantity, double vatRate)
{
    const double amount = price * quantity;
    SpecialOrderAmounts a;
    a.tutar = Currency::fromDouble(amount);
    a.kdv = Currency::fromDouble(amount * vatRate / 100.0);
    // No discount is taken (the statement writes iskonto as 0), so the sub-total is the amount
    // itself.
    a.ara_toplam = a.tutar;
    a.yekun = Currency::fromUnits(a.tutar.units() + a.kdv.units());
    return a;
}

// The values list must match the 26 named columns in count and order, because they pair up by
// position only. Texts go through sql_quote, the sums through money_sql_text, and the special
// price through number_to_sql_text, so it keeps its unrounded value.
QString special_order_statement(const SessionState& s, const SpecialOrderRequest& r)
{
    // The totals are worked out from the special price and quantity alone, so the header describes
    // exactly one offered item.
    const SpecialOrderAmounts a = SpecialOrderAmounts::of(r.ozel_fiyat, r.miktar, r.kdv);
    const QString q = QStringLiteral(",");
    return QStringLiteral(
               "insert into siparis(plasiyermi_gonderdi,giris_plasiyer_kodu,cari_ozel_kod5,odeme_tipi,cari_artis,"
               "cari_kodu,unvani,aciklama,tarih,tutar,iskonto,kdv,ara_toplam,yekun,dis_plasiyer_kodu,"
               "dis_plasiyer_adi,dis_plasiyer_artis,ic_plasiyer_kodu,ic_plasiyer_adi,ic_plasiyer_artis,"
               "ozel_siparismi,ozel_siparis_kodu,ozel_siparis_stok_kodu,ozel_siparis_fiyati,ozel_siparis_miktari,"
               "ozel_siparis_urun_adi)values(")
        + QStringList {
              sql_quote(s.is_sales_rep ? QStringLiteral("E") : QStringLiteral("H")),
              sql_quote(s.plasiyer_giris_kodu),
              sql_quote(s.ozel_kod5),
              sql_quote(s.musteri_grup_kodu1),
              QString::number(s.cari_artis),
              sql_quote(s.cari_kodu),
              sql_quote(s.unvani),
              sql_quote(QStringLiteral("Özel Sipariş>Mesaj Kodu:") + r.kodu),
              QStringLiteral("now()"),
              money_sql_text(a.tutar),
              QStringLiteral("0"),
              money_sql_text(a.kdv),
              money_sql_text(a.ara_toplam),
              money_sql_text(a.yekun),
              sql_quote(s.dis_plasiyer_kodu),
              sql_quote(s.dis_plasiyer_adi),
              QString::number(s.dis_plasiyer_artis),
              sql_quote(s.ic_plasiyer_kodu),
              sql_quote(s.ic_plasiyer_adi),
              QString::number(s.ic_plasiyer_artis),
              sql_quote(QStringLiteral("E")),
              sql_quote(r.kodu),
              sql_quote(r.stok_kodu),
              number_to_sql_text(r.ozel_fiyat),
              QString::number(r.miktar),
              sql_quote(r.urun_adi),
          }.join(q)
        + QStringLiteral(")");
}

namespace special_order_messages {
QString confirm()
{
    return QStringLiteral("Göndermek İstediginizden Emin misiniz ?");
}
QString missing_quantity()
{
    return QStringLiteral("Miktar Belirtiniz !");
}
QString sent(qint64 orderId)
{
    return QStringLiteral("%1 Nolu Sipariş Gönderildi !").arg(orderId);
}
} // namespace special_order_messages

SpecialOrder::SpecialOrder(PageContext context, Ports ports)
    : m_context(context)
    , m_ports(std::move(ports))
    , m_commit(context.connection, m_log)
{ }

SpecialOrder::Outcome SpecialOrder::send(const SpecialOrderRequest& request)
{
    // A previous order whose commit outcome is still unknown blocks any new insert; this press
    // only resolves that order, so pressing again can never send it twice.
    if (m_commit.isPending())
        return tell(m_commit.findOut());

    const SessionState& s = m_context.session;
    qint64 orderId = 0;
    std::optional<Transaction> transaction;
    try {
        m_log << QStringLiteral("start transaction");
        // The transaction is started before the insert, so the header row and the key read belong
        // to one unit. It sits in an optional so it can be opened inside the try and still be
        // handed to commit after the catch.
        transaction.emplace(m_context.connection);
        Query header(m_context.connection);
        header.setSql(special_order_statement(s, request));
        m_log << header.sql();
        header.execSql();
        m_log << QStringLiteral("trigger_row_key");
        // The new row's key is read for the customer's cari_artis. A result of 0 means no key came
        // back, and the Failure thrown here leaves this method before any commit.
        orderId = trigger_row_key(m_context.connection, QString::fromLatin1(kOrderKeySource), s.cari_artis);
        if (orderId == 0)
            throw Failure(QStringLiteral("EDatabaseError"), order_messages::no_order_key());
    } catch (const DatabaseError& e) {
        // Only a lost link is handled here; every other database error goes on to the caller.
        if (!e.isConnectionLoss())
            throw;
        // the transaction went with the link: nothing of the order is on the server
        m_ports.show_message(order_messages::not_sent_after_loss());
        return Outcome::NotSent;
    }

    // Reaching this line means the try finished, so the optional holds a transaction.
    return tell(m_commit.commit(*transaction, orderId, s.cari_artis));
}

SpecialOrder::Outcome SpecialOrder::tell(const OrderFate& fate)
{
    // Only NotCommitted is reported as not sent; every other fate is reported as sent, with
    // fate.orderId as the number shown.
    if (fate.state == OrderFate::State::NotCommitted) {
        m_ports.show_message(order_messages::not_sent_after_loss());
        return Outcome::NotSent;
    }
    m_ports.show_message(special_order_messages::sent(fate.orderId));
    return Outcome::Sent;
}
