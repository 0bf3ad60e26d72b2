/*
 * Small server operations for the forms, each opening its own Query on the given connection,
 * running one statement and reading the first row's columns by name. The three group look-ups
 * share groupLookup, which binds name/value pairs and turns an empty result into kNoGroup.
 * requireName checks the identifiers that delete_rows pastes into its SQL text. open_customer
 * fills the SessionState that write_history and log_search_result later read, so it must run
 * before them for their customer fields to be set. Server failures are not caught here.
 */
#include "server_helpers.h"

#include "data/failure.h"
#include "data/query.h"
#include "data/sql_text.h"
#include "data/text_utils.h"
#include "scoped_wait_frame.h"
#include "session/session_state.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

// Returned by groupLookup when the query yields no row, which keeps it apart from the text of a
// row whose group is null.
const QString kNoGroup = QStringLiteral("9999999999");

// Binds each pair as a text parameter in list order, opens the query and reads column "a" of the
// first row; each caller aliases its function result as a, so one reader serves all three
// look-ups.
QString groupLookup(Connection& connection, const QString& sql, const QList<QPair<QString, QString>>& params)
{
    Query q(connection);
    q.setSql(sql);
    for (const auto& p : params)
        q.setParam(p.first, p.second);
    q.open();
    if (q.isEmpty())
        return kNoGroup;
    return q.text(QStringLiteral("a"));
}

void requireName(const QString& name)
{
    // Built once; the anchors make the whole name match, so "gecmis" passes while "gecmis x" or an
    // empty name throws Failure before any SQL runs.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch())
        throw Failure(QStringLiteral("DatabaseError"), QStringLiteral("Geçersiz ad: ") + name);
}

} // namespace

QString sales_rep_flag_text(const SessionState& session)
{
    // The flag is passed to pr_arama_sonucu as its :d_pls parameter.
    return session.is_sales_rep ? QStringLiteral("E") : QStringLiteral("H");
}

void open_customer(Connection& connection, SessionState& session, qint64 cariArtis)
{
    Query q(connection);
    q.setSql(QStringLiteral("call pr_cari_ac(:d_cari_artis)"));
    q.setParam(QStringLiteral("d_cari_artis"), cariArtis);
    q.open();
    // No row leaves every session field as it was, so a customer opened earlier stays current.
    if (q.isEmpty())
        return;
    SessionState& s = session;
    s.paket_cari_id = q.integer(QStringLiteral("paket_cari_id"));
    s.ozel_kod5 = q.text(QStringLiteral("ozel_kod5"));
    s.unvani = q.text(QStringLiteral("unvani"));
    // cari_artis is overwritten from the row's "artis" column, not taken from the argument passed
    // in.
    s.cari_artis = q.integer(QStringLiteral("artis"));
    s.cari_kodu = q.text(QStringLiteral("cari_kodu"));
    s.dis_plasiyer_artis = q.integer(QStringLiteral("dis_plasiyer_artis"));
    s.dis_plasiyer_kodu = q.text(QStringLiteral("dis_plasiyer_kodu"));
    s.dis_plasiyer_adi = q.text(QStringLiteral("dis_plasiyer_adi"));
    s.ic_plasiyer_artis = q.integer(QStringLiteral("ic_plasiyer_artis"));
    s.ic_plasiyer_kodu = q.text(QStringLiteral("ic_plasiyer_kodu"));
    s.ic_plasiyer_adi = q.text(QStringLiteral("ic_plasiyer_adi"));
    s.ulke_kodu = q.text(QStringLiteral("ulke_kodu"));
    s.musteri_grup_kodu1 = q.text(QStringLiteral("musteri_grup_kodu1"));
}

void write_history(Connection& connection, const SessionState& session, const QString& description,
    const QString& documentNo, const QString& partNo, const QString& partName, const QString& group,
    const QString& extra)
{
    // A representative's row is keyed "rep code/customer code", e.g. "P01/C100"; otherwise the
    // customer code stands alone.
    const QString kodu = session.is_sales_rep
        ? session.dis_plasiyer_kodu + QLatin1Char('/') + session.cari_kodu
        : session.cari_kodu;
    const QDateTime now = QDateTime::currentDateTime();
    // The order must match the column list below one for one: the date goes eighth and the time
    // tenth, with ozel1 between them.
    const QStringList values = {
        kodu,
        trim_text(session.unvani),
        trim_text(documentNo),
        trim_text(description),
        trim_text(partNo),
        trim_text(partName),
        trim_text(group),
        now.toString(QStringLiteral("yyyy.MM.dd")),
        trim_text(extra),
        now.toString(QStringLiteral("HH:mm:ss")),
    };
    QString sql = QStringLiteral(
        "insert into "
        "gecmis(kodu,unvani,evrak_no,aciklama,parca_no,parca_adi,grubu,kayit_zamani,ozel1,kayit_saati,"
        "ip_adres,program_versiyon)values(");
    // Each value is quoted by sql_quote and followed by a comma, so the last text value ends in
    // the comma before the two server-side values.
    for (const QString& v : values)
        sql += sql_quote(v) + QLatin1Char(',');
    // ip_adres() is evaluated by the server, so the address stored is the client's as the server
    // sees it.
    sql += QStringLiteral("ip_adres(),\"1.0\")");
    Query q(connection);
    q.setSql(sql);
    q.execSql();
}

void delete_rows(Connection& connection, const QString& table, const QString& column, const QString& value)
{
    requireName(table);
    requireName(column);
    Query q(connection);
    // Names cannot be bound parameters, hence the requireName checks above; only the value travels
    // as :d_deger.
    q.setSql(QStringLiteral("delete from %1 where %2=:d_deger").arg(table, column));
    q.setParam(QStringLiteral("d_deger"), value);
    q.execSql();
}

qint64 trigger_row_key(Connection& connection, const QString& source, qint64 cariArtis)
{
    Query q(connection);
    q.setSql(QStringLiteral(
        "select artis_no from trigger_artislar where kaynak=:d_kaynak and cari_artis=:d_cari_artis"));
    q.setParam(QStringLiteral("d_kaynak"), trim_text(source));
    q.setParam(QStringLiteral("d_cari_artis"), cariArtis);
    q.open();
    // 0 is also the no-row answer, so a caller cannot tell it from a stored key of 0.
    return q.isEmpty() ? 0 : q.integer(QStringLiteral("artis_no"));
}

QString web_customer_code(Connection& connection, const QString& value)
{
    Query q(connection);
    q.setSql(QStringLiteral("select fn_web_cari_kod_sifrele(:d_deger) sonuc"));
    q.setParam(QStringLiteral("d_deger"), value);
    q.open();
    return q.isEmpty() ? QString() : q.text(QStringLiteral("sonuc"));
}

void log_search_result(
    Connection& connection, const SessionState& session, const QString& searchText, int count)
{
    Query q(connection);
    q.setSql(QStringLiteral("call pr_arama_sonucu(:d_arama,:d_sayi,:d_paket_cari_id,:d_pls)"));
    q.setParam(QStringLiteral("d_arama"), trim_text(searchText));
    q.setParam(QStringLiteral("d_sayi"), count);
    q.setParam(QStringLiteral("d_paket_cari_id"), session.paket_cari_id);
    q.setParam(QStringLiteral("d_pls"), sales_rep_flag_text(session));
    q.execSql();
}

QString vehicle_model_group(Connection& connection, const QString& brand, const QString& model)
{
    return groupLookup(connection,
        QStringLiteral("select fn_arac_marka_ortak_model_grubu(:d_marka,:d_model) a"),
        { { QStringLiteral("d_marka"), trim_text(brand) }, { QStringLiteral("d_model"), trim_text(model) } });
}

QString vehicle_brand_group(Connection& connection, const QString& brand)
{
    return groupLookup(connection, QStringLiteral("select fn_arac_marka_grubu(:d_marka) a"),
        { { QStringLiteral("d_marka"), trim_text(brand) } });
}

QString oem_group(Connection& connection, const QString& oemNumber)
{
    // Trimmed, stripped of search symbols and then of every space, so " 12 34 " reaches the server
    // as "1234" when strip_search_symbols leaves it unchanged; the wait frame stays up until the
    // look-up returns.
    QString oem = strip_search_symbols(trim_text(oemNumber));
    oem.remove(QLatin1Char(' '));
    const ScopedWaitFrame wait(connection);
    return groupLookup(connection, QStringLiteral("select fn_stok_oem_grubu(:d_oem) a"),
        { { QStringLiteral("d_oem"), oem } });
}

StockPicture read_stock_picture(Connection& connection, const QString& pictureTable, qint64 stokArtis)
{
    Query q(connection);
    // The table name is quoted into the text as a string literal, not bound, and the key is
    // formatted as a plain number.
    q.setSql(QStringLiteral("call pr_resim_ac(%1,%2)").arg(sql_quote(pictureTable)).arg(stokArtis));
    q.open();
    if (q.isEmpty())
        return {};
    // The comparison follows turkish_lower, so an extension "JPG" is accepted while "jpeg" or
    // "png" yields an empty picture.
    const QString kind = turkish_lower(q.text(QStringLiteral("uzantisi")));
    if (kind != QLatin1String("bmp") && kind != QLatin1String("jpg"))
        return {};
    return { q.blob(QStringLiteral("resim")), kind };
}
