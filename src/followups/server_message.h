#pragma once

#include <QString>
#include <optional>

class Query;

// One timed message of the distributor (`tb_kart_mesaj`), as the poll reads it.
struct ServerMessage
{
    QString kodu;
    int islem_tipi = 0; // 2: information only, no order part
    QString web_url; // path under "/anlik_mesaj_resimler/" of the picture or page
    QString stok_kodu;
    QString urun_adi;
    QString tedarikci;
    double liste_fiyati = 0;
    double ozel_fiyat = 0;
    double kdv = 0; // VAT rate in percent
    int sure_saat = 0;
    int sure_dakika = 0;
    int sure_saniye = 0;

    static constexpr int kInformationOnly = 2;
    bool isInformationOnly() const { return islem_tipi == kInformationOnly; }
    // How long the popup stays open; 0 never ends.
    qint64 durationMs() const;

    // The current row of a query over `tb_kart_mesaj`.
    static ServerMessage fromRow(const Query& row);
};

// The money labels of the popup ("#,##0.00", Turkish separators).
QString message_money_text(double value);

// The portal address of a message's picture or page: "{portal base}/anlik_mesaj_resimler/{web_url}".
// A web_url that could lead anywhere else is refused (nothing): one with a scheme or a host
// ("http:", "//"), a leading "/" or "\", a ".." step, a backslash, or control characters.
std::optional<QString> message_picture_address(const QString& portalBase, const QString& webUrl);

// The poll's statements.
QString valid_messages_sql();
QString message_received_sql(const QString& kodu, const QString& cariKodu);
QString mark_message_received_sql(const QString& kodu, const QString& cariKodu);
