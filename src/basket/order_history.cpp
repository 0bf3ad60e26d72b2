/*
 * Builds the SQL text that reads a customer's orders and an order's lines, turns result rows into
 * OrderSummary and OrderLine values, and formats them for display and printing.
 * order_history_statement pages with a key taken from the previous page's last order rather than
 * an offset, and fetch_order_page asks for one extra row to learn whether another page follows.
 * The fetch_* functions run a built statement and pass the result to the matching reader,
 * returning an empty list when no result comes back. reorder_entries, price_change and
 * order_print_html work on values already read and touch no connection.
 */
#include "basket/order_history.h"

#include "common/scoped_wait_frame.h"
#include "data/connection.h"
#include "data/result_set.h"
#include "data/sql_text.h"

#include <QLocale>
#include <cmath>

namespace {

QString htmlEscaped(const QString& text)
{
    // Escaping comes first, so that the inserted <br> tags are not themselves escaped; "\r\n" is
    // replaced before "\n" so that a Windows line end becomes a single <br> and does not leave a
    // stray "\r" behind.
    return text.toHtmlEscaped()
        .replace(QStringLiteral("\r\n"), QStringLiteral("<br>"))
        .replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

} // namespace

OrderState order_state(const QString& onayDurumu)
{
    // Trimming and upper-casing let a value such as " b" still count as Waiting.
    const QString s = onayDurumu.trimmed().toUpper();
    if (s == QLatin1String("B"))
        return OrderState::Waiting;
    if (s == QLatin1String("O"))
        return OrderState::Approved;
    if (s == QLatin1String("R"))
        return OrderState::Refused;
    return OrderState::Other;
}

QString order_state_text(OrderState state, const QString& onayDurumu)
{
    switch (state) {
    case OrderState::Waiting:
        return QStringLiteral("Onay Bekliyor");
    case OrderState::Approved:
        return QStringLiteral("Onaylandı");
    case OrderState::Refused:
        return QStringLiteral("Reddedildi");
    case OrderState::Other:
        break;
    }
    // The Other case shows the column's own text, trimmed, so an unknown letter still appears in
    // the grid and the printout.
    return onayDurumu.trimmed();
}

QString order_history_statement(
    qint64 cariArtis, const OrderHistoryFilter& filter, const OrderSummary* after, int pageSize)
{
    QStringList where;
    where << QStringLiteral("s.cari_artis=%1").arg(cariArtis);
    if (filter.from.isValid())
        where << QStringLiteral("s.tarih>=%1").arg(date_to_sql_text(filter.from));
    if (filter.to.isValid())
        where << QStringLiteral("s.tarih<%1").arg(date_to_sql_text(filter.to.addDays(1)));
    const QString text = filter.text.trimmed();
    if (!text.isEmpty()) {
        // The user's text is first made literal for LIKE by sql_like_text, then wrapped in % on
        // both sides and quoted, so it matches anywhere in a line's stock code or product name.
        const QString like = sql_quote(QLatin1Char('%') + sql_like_text(text) + QLatin1Char('%'));
        where << QStringLiteral("exists(select 1 from siparis_detay d where d.siparis_artis=s.artis and "
                                "(d.stok_kodu like %1 or d.urun_adi like %1))")
                     .arg(like);
    }
    if (after) {
        // This keyset condition continues exactly after the last row of the previous page under
        // the order "tarih desc, artis desc": later rows have an earlier date, or the same date
        // and a lower number. It compares against the date text as the server sent it, not the
        // parsed QDateTime.
        const QString tarih = sql_quote(after->tarihText);
        where << QStringLiteral("(s.tarih<%1 or (s.tarih=%1 and s.artis<%2))")
                     .arg(tarih, QString::number(after->artis));
    }
    // row_number()-1 numbers the shipping kinds from 0 in the order siralama, artis, which is how
    // sevkiyat_turu stores them. The left join with coalesce gives "" when a number has no kind.
    // The limit is one more than the page size, with the size clamped to at least 1: a page size
    // of 100 asks for 101 rows.
    return QStringLiteral(
        "select s.artis,s.tarih,s.onay_durumu,s.sevkiyat_turu,s.sevkiyat_onemi,s.plasiyermi_gonderdi,"
        "s.ozel_siparismi,s.tutar,s.iskonto,s.kdv,s.ara_toplam,s.yekun,s.aciklama,"
        "(select count(*) from siparis_detay d where d.siparis_artis=s.artis) satir_sayisi,"
        "coalesce(t.sevkiyat_aciklamasi,\"\") sevkiyat "
        "from siparis s left join (select sevkiyat_aciklamasi,"
        "row_number() over (order by siralama,artis)-1 sira from tb_kart_sevkiyat_turleri) t "
        "on t.sira=s.sevkiyat_turu "
        "where %1 order by s.tarih desc,s.artis desc limit %2")
        .arg(where.join(QStringLiteral(" and ")), QString::number(qMax(1, pageSize) + 1));
}

QString order_lines_statement(qint64 siparisArtis)
{
    return QStringLiteral(
        "select artis,stok_kodu,urun_adi,tedarikci,birim,miktar,onaylanan_miktar,birim_net_fiyat,"
        "toplam_net_tutar_tl_kdv_dahil from siparis_detay where siparis_artis=%1 order by artis")
        .arg(siparisArtis);
}

QList<OrderSummary> read_order_summaries(const ResultSet& r)
{
    // Column positions are looked up by name once, before the loop, so the readers do not depend
    // on the order of the select list.
    const auto col = [&](const char* name) { return r.columnIndex(QLatin1String(name)); };
    const int artis = col("artis"), tarih = col("tarih"), onay = col("onay_durumu"),
              tur = col("sevkiyat_turu"), onem = col("sevkiyat_onemi"), plasiyer = col("plasiyermi_gonderdi"),
              ozel = col("ozel_siparismi"), tutar = col("tutar"), iskonto = col("iskonto"), kdv = col("kdv"),
              ara = col("ara_toplam"), yekun = col("yekun"), aciklama = col("aciklama"),
              satir = col("satir_sayisi"), sevkiyat = col("sevkiyat");
    QList<OrderSummary> out;
    out.reserve(r.rowCount());
    for (int i = 0; i < r.rowCount(); ++i) {
        OrderSummary o;
        o.artis = r.integer(i, artis);
        o.tarihText = r.text(i, tarih);
        // If the server's text does not fit this exact format, tarih stays invalid while tarihText
        // is kept; the printout then shows tarihText instead.
        o.tarih = QDateTime::fromString(o.tarihText, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        o.onayDurumu = r.text(i, onay);
        o.state = order_state(o.onayDurumu);
        o.sevkiyatTuru = static_cast<int>(r.integer(i, tur));
        o.sevkiyat = r.text(i, sevkiyat);
        // Shipping counts as urgent only when sevkiyat_onemi is exactly 1. The two flags below are
        // true only for the letter "E" after trimming.
        o.acil = r.integer(i, onem) == 1;
        o.salesRep = r.text(i, plasiyer).trimmed() == QLatin1String("E");
        o.special = r.text(i, ozel).trimmed() == QLatin1String("E");
        o.lineCount = static_cast<int>(r.integer(i, satir));
        o.tutar = r.number(i, tutar);
        o.iskonto = r.number(i, iskonto);
        o.kdv = r.number(i, kdv);
        o.araToplam = r.number(i, ara);
        o.yekun = r.number(i, yekun);
        o.aciklama = r.text(i, aciklama);
        out << o;
    }
    return out;
}

QList<OrderLine> read_order_lines(const ResultSet& r)
{
    const auto col = [&](const char* name) { return r.columnIndex(QLatin1String(name)); };
    const int artis = col("artis"), kod = col("stok_kodu"), ad = col("urun_adi"),
              tedarikci = col("tedarikci"), birim = col("birim"), miktar = col("miktar"),
              onaylanan = col("onaylanan_miktar"), net = col("birim_net_fiyat"),
              toplam = col("toplam_net_tutar_tl_kdv_dahil");
    QList<OrderLine> out;
    out.reserve(r.rowCount());
    for (int i = 0; i < r.rowCount(); ++i) {
        OrderLine l;
        l.artis = r.integer(i, artis);
        l.stokKodu = r.text(i, kod);
        l.urunAdi = r.text(i, ad);
        l.tedarikci = r.text(i, tedarikci);
        l.birim = r.text(i, birim);
        l.miktar = r.number(i, miktar);
        l.onaylananMiktar = r.number(i, onaylanan);
        l.birimNet = r.number(i, net);
        l.toplamNet = r.number(i, toplam);
        out << l;
    }
    return out;
}

QList<OrderSummary> fetch_order_page(Connection& connection, qint64 cariArtis,
    const OrderHistoryFilter& filter, const OrderSummary* after, bool* more, int pageSize)
{
    // The size is clamped in the same way as in order_history_statement, so the trim below matches
    // the limit sent to the server.
    pageSize = qMax(1, pageSize);
    std::unique_ptr<ResultSet> result;
    {
        // The wait frame stays up only while the statement runs and is gone before the rows are
        // read.
        const ScopedWaitFrame wait(connection);
        result = connection.run(order_history_statement(cariArtis, filter, after, pageSize));
    }
    QList<OrderSummary> rows = result ? read_order_summaries(*result) : QList<OrderSummary>();
    // When no result comes back, the list is empty and more becomes false. With pageSize 100, 101
    // rows set more to true, and the extra row is dropped.
    if (more)
        *more = rows.size() > pageSize;
    if (rows.size() > pageSize)
        rows.resize(pageSize);
    return rows;
}

QList<OrderLine> fetch_order_lines(Connection& connection, qint64 siparisArtis)
{
    std::unique_ptr<ResultSet> result;
    {
        const ScopedWaitFrame wait(connection);
        result = connection.run(order_lines_statement(siparisArtis));
    }
    return result ? read_order_lines(*result) : QList<OrderLine>();
}

PartsListParse reorder_entries(const QList<OrderLine>& lines)
{
    PartsListParse parsed;
    int n = 0;
    for (const OrderLine& l : lines) {
        PartsListEntry e;
        // Entries are numbered from 1, in the order of the lines as given.
        e.line = ++n;
        e.code = l.stokKodu.trimmed();
        e.quantityText = order_quantity_text(l.miktar);
        // A NaN amount fails the > 0 test and an infinite one fails isfinite; either way quantity
        // becomes 0, while quantityText still shows the original value.
        e.quantityValid = l.miktar > 0 && std::isfinite(l.miktar);
        e.quantity = e.quantityValid ? l.miktar : 0;
        parsed.entries << e;
    }
    return parsed;
}

PriceChange price_change(double orderUnitNet, std::optional<double> todayUnitNet)
{
    if (!todayUnitNet)
        return PriceChange::Unknown;
    const double d = *todayUnitNet - orderUnitNet;
    // Differences under 0.005 count as no change: an order price of 10.00 against 10.004 today is
    // Same, and against 10.01 it is Up.
    if (std::fabs(d) < 0.005)
        return PriceChange::Same;
    return d > 0 ? PriceChange::Up : PriceChange::Down;
}

QString order_money_text(double value)
{
    // Uses Turkish grouping and a decimal comma with two places: 1234.5 gives "1.234,50".
    return QLocale(QLocale::Turkish).toString(value, 'f', 2);
}

QString order_quantity_text(double value)
{
    QLocale turkish(QLocale::Turkish);
    turkish.setNumberOptions(QLocale::OmitGroupSeparator);
    // Up to 15 significant digits without group separators, so trailing zeros disappear: 2 gives
    // "2", 2.5 gives "2,5", 1234 gives "1234".
    return turkish.toString(value, 'g', 15);
}

QString order_print_html(const OrderSummary& order, const QList<OrderLine>& lines, const QString& customer)
{
    QString html;
    html += QStringLiteral(
        "<html><head><meta charset=\"utf-8\"></head><body style=\"font-family:Arial;font-size:10pt\">");
    html += QStringLiteral("<h2>Sipariş No: %1</h2>").arg(order.artis);
    html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">");
    // Only the value is escaped; the captions passed in are fixed literals.
    const auto field = [&](const QString& caption, const QString& value) {
        html += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(caption, htmlEscaped(value));
    };
    field(QStringLiteral("Müşteri"), customer);
    // Falls back to the server's raw date text when it could not be parsed.
    field(QStringLiteral("Tarih"),
        order.tarih.isValid() ? order.tarih.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : order.tarihText);
    field(QStringLiteral("Durum"), order_state_text(order.state, order.onayDurumu));
    field(QStringLiteral("Sevkiyat Türü"), order.sevkiyat);
    field(QStringLiteral("Sevkiyat Önemi"), order.acil ? QStringLiteral("Acil") : QStringLiteral("Normal"));
    // The note row appears only when the note is not blank after trimming.
    if (!order.aciklama.trimmed().isEmpty())
        field(QStringLiteral("Not"), order.aciklama.trimmed());
    html += QStringLiteral("</table><br>");
    html += QStringLiteral(
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">"
        "<tr><th>#</th><th>Stok Kodu</th><th>Ürün Adı</th><th>Tedarikçi</th><th>Miktar</th>"
        "<th>Onaylanan</th><th>Birim Net (TL-Kdv Dahil)</th><th>Tutar (TL-Kdv Dahil)</th></tr>");
    int n = 0;
    // Rows are numbered from 1. Text columns are escaped, while numbers are formatted with the
    // same helpers the grids use.
    for (const OrderLine& l : lines)
        html += QStringLiteral(
            "<tr><td align=\"right\">%1</td><td>%2</td><td>%3</td><td>%4</td>"
            "<td align=\"right\">%5</td><td align=\"right\">%6</td><td align=\"right\">%7</td>"
            "<td align=\"right\">%8</td></tr>")
                    .arg(++n)
                    .arg(htmlEscaped(l.stokKodu), htmlEscaped(l.urunAdi), htmlEscaped(l.tedarikci),
                        order_quantity_text(l.miktar), order_quantity_text(l.onaylananMiktar),
                        order_money_text(l.birimNet), order_money_text(l.toplamNet));
    html += QStringLiteral("</table><br><table cellspacing=\"0\" cellpadding=\"2\" align=\"right\">");
    const auto total = [&](const QString& caption, double value) {
        html += QStringLiteral("<tr><td><b>%1</b></td><td align=\"right\">%2</td></tr>")
                    .arg(caption, order_money_text(value));
    };
    // The totals come from the order's own columns and are not recomputed from the lines.
    total(QStringLiteral("Tutar(Kdvsiz)"), order.tutar);
    total(QStringLiteral("İskonto"), order.iskonto);
    total(QStringLiteral("Ara Toplam"), order.araToplam);
    total(QStringLiteral("Kdv Toplam"), order.kdv);
    total(QStringLiteral("Yekün"), order.yekun);
    html += QStringLiteral("</table></body></html>");
    return html;
}
