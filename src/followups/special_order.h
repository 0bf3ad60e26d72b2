#pragma once

#include "basket/basket_pricing.h"
#include "basket/order_commit.h"
#include "common/page_context.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct SessionState;

// The amounts of a special order, as the order's sub-totals keep them (to the ten-thousandth):
// amount = special price × quantity, VAT amount = amount × rate ÷ 100, each rounded; grand
// total = the rounded amount + the rounded VAT amount.
struct SpecialOrderAmounts
{
    Currency tutar;
    Currency kdv;
    Currency ara_toplam;
    Currency yekun;

    bool operator==(const SpecialOrderAmounts&) const = default;

    static SpecialOrderAmounts of(double price, int quantity, double vatRate);
};

// What a popup knows of the offer it sends.
struct SpecialOrderRequest
{
    QString kodu; // message code
    QString stok_kodu; // as the label shows it
    QString urun_adi; // as the label shows it
    double ozel_fiyat = 0;
    double kdv = 0; // VAT rate in percent
    int miktar = 0;
};

// The order header row of a special order (`ozel_siparismi` "E"): one row of `siparis` without
// line rows, the customer and representatives from the session. Texts as held.
QString special_order_statement(const SessionState& session, const SpecialOrderRequest& request);

// The messages of "Sipariş Gönder".
namespace special_order_messages {
QString confirm(); // "Göndermek İstediginizden Emin misiniz ?"
QString missing_quantity(); // "Miktar Belirtiniz !"
QString sent(qint64 orderId); // "{n} Nolu Sipariş Gönderildi !"
} // namespace special_order_messages

// Sends special orders on the context's connection for the context's session, in one
// transaction with the reading of the new order's number. A link lost before the commit leaves nothing on the
// server; a link lost during the commit leaves the order's fate unknown: the sender asks the server (after
// reconnecting) whether the row is there before it tells the user anything, and when even
// that fails the order stays pending and the next send() only finds out, never sending twice.
class SpecialOrder final
{
public:
    struct Ports
    {
        std::function<void(const QString&)> show_message;
    };

    SpecialOrder(PageContext context, Ports ports);

    enum class Outcome
    {
        Sent, // the order is on the server
        NotSent, // nothing reached the server; the user may send again
        Unresolved, // the fate is not known yet (pending)
    };
    Outcome send(const SpecialOrderRequest& request);

    bool hasPendingOrder() const { return m_commit.isPending(); }
    // The statements run since construction, in order (for tests).
    const QStringList& log() const { return m_log; }

private:
    Outcome tell(const OrderFate& fate);

    PageContext m_context;
    Ports m_ports;
    QStringList m_log;
    OrderCommit m_commit;
};
