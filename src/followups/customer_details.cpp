/*
 * Holds the twelve customer contact rows and turns them into the insert of the customer's details.
 * The rows table gives each CustomerDetailsRow its name and caption by position. The same enum
 * position indexes the value list, so both must follow the enum's order. firstMissingMessage
 * checks the required rows, and prepareInsert binds every row as a parameter of the insert.
 */
#include "customer_details.h"

#include "data/query.h"

#include <array>

namespace {

struct RowInfo
{
    const char* name;
    const char* caption;
};

const std::array<RowInfo, customer_details_row_count>& rows()
{
    // Entries must stay in CustomerDetailsRow order, since index() is just the enum's value;
    // rows().at throws for an index past the twelve entries.
    static const std::array<RowInfo, customer_details_row_count> r = { {
        { "unvani", "Ünvan" },
        { "adres", "Adres" },
        { "email", "e-mail" },
        { "tel", "Tel" },
        { "faks", "Faks" },
        { "cep", "Cep" },
        { "vergi_dairesi", "Vergi Dairesi" },
        { "vergi_numarasi", "Vergi Numarası" },
        { "arac_grubu", "Araç Grubu" },
        { "satin_alma", "Satın Alma Yetkilisi" },
        { "skype_adresi", "Skype Adresi" },
        { "dogum_tarihi", "Doğum Tarihi" },
    } };
    return r;
}

int index(CustomerDetailsRow row)
{
    return static_cast<int>(row);
}

} // namespace

QString customer_details_row_name(CustomerDetailsRow row)
{
    return QString::fromUtf8(rows().at(index(row)).name);
}

QString customer_details_row_caption(CustomerDetailsRow row)
{
    return QString::fromUtf8(rows().at(index(row)).caption);
}

CustomerDetails::CustomerDetails()
{
    // Fills every row with the empty, non-null text so that value() can index any row from the
    // start.
    for (int i = 0; i < customer_details_row_count; ++i)
        m_values.append(QStringLiteral(""));
}

const QString& CustomerDetails::value(CustomerDetailsRow row) const
{
    return m_values.at(index(row));
}

void CustomerDetails::setValue(CustomerDetailsRow row, const QString& value)
{
    // a row never filled in is the empty text, never a null
    m_values[index(row)] = value.isNull() ? QStringLiteral("") : value;
}

std::optional<QString> CustomerDetails::firstMissingMessage() const
{
    using R = CustomerDetailsRow;
    // Faks, Cep, Skype Adresi and Doğum Tarihi are not required.
    static const std::array<std::pair<R, const char*>, 8> required = { {
        { R::unvani, "Lütfen Ünvan Bölümünü Doldurunuz !" },
        { R::adres, "Lütfen Adres Bölümünü Doldurunuz !" },
        { R::email, "Lütfen e-mail Bölümünü Doldurunuz !" },
        { R::tel, "Lütfen Telefon Bölümünü Doldurunuz !" },
        { R::vergi_dairesi, "Lütfen Vergi Dairesi Bölümünü Doldurunuz !" },
        { R::vergi_numarasi, "Lütfen Vergi Numarası Bölümünü Doldurunuz !" },
        { R::arac_grubu, "Lütfen Araç Gurubu Bölümünü Doldurunuz !" },
        { R::satin_alma, "Lütfen Satın Alma Bölümünü Doldurunuz !" },
    } };
    for (const auto& [row, message] : required) {
        // Only the first blank row in the list is reported, so a form with several gaps reports
        // them one at a time.
        if (value(row).trimmed().isEmpty())
            return QString::fromUtf8(message);
    }
    return std::nullopt;
}

void CustomerDetails::prepareInsert(Query& query, const QString& cariKodu) const
{
    using R = CustomerDetailsRow;
    // The query may already have been used; it is closed and cleared before the insert is set on
    // it.
    query.close();
    query.clear();
    query.setSql(QStringLiteral(
        "insert into "
        "tb_kart_cari_bilgiler(cari_kodu,unvani,email,adres,tel,vergi_dairesi,vergi_numarasi,cep,fax,"
        "ilgilendigi_arac,satin_alma_etkilii,skype_adresi,dogum_tarihi)values(:d_cari_kodu,:d_unvani,:d_"
        "email,"
        ":d_adres,:d_tel,:d_vergi_dairesi,:d_vergi_numarasi,:d_cep,:d_fax,:d_ilgilendigi_arac,:d_satin_alma_"
        "etkilii,"
        ":d_skype_adresi,:d_dogum_tarihi)"));
    // Some columns differ from the row names: faks goes to fax, arac_grubu to ilgilendigi_arac and
    // satin_alma to satin_alma_etkilii.
    auto set = [&](const char* param, R row) {
        const QString trimmed = value(row).trimmed();
        // an empty row is written as the empty text, never as null
        query.setParam(QString::fromLatin1(param), trimmed.isNull() ? QStringLiteral("") : trimmed);
    };
    // The customer code is bound as given, without trimming.
    query.setParam(QStringLiteral("d_cari_kodu"), cariKodu);
    set("d_unvani", R::unvani);
    set("d_email", R::email);
    set("d_adres", R::adres);
    set("d_tel", R::tel);
    set("d_vergi_dairesi", R::vergi_dairesi);
    set("d_vergi_numarasi", R::vergi_numarasi);
    set("d_cep", R::cep);
    set("d_fax", R::faks);
    set("d_ilgilendigi_arac", R::arac_grubu);
    set("d_satin_alma_etkilii", R::satin_alma);
    set("d_skype_adresi", R::skype_adresi);
    set("d_dogum_tarihi", R::dogum_tarihi);
}

QString customer_details_count_sql()
{
    // The same count that customer_details_missing runs; a count of zero for the code means the
    // details were never given.
    return QStringLiteral("select count(*) miktar from tb_kart_cari_bilgiler where cari_kodu=:d_cari_kodu");
}
