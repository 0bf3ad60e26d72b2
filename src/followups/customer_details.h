#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class Query;

// The contact details a customer gives once (`tb_kart_cari_bilgiler`): the twelve rows of the
// form `Tcari_bilgiler`, in the order the form shows them.
enum class CustomerDetailsRow
{
    unvani,
    adres,
    email,
    tel,
    faks,
    cep,
    vergi_dairesi,
    vergi_numarasi,
    arac_grubu,
    satin_alma,
    skype_adresi,
    dogum_tarihi,
};

inline constexpr int customer_details_row_count = 12;

// The row's name (`unvani`, `faks`...) and its caption ("Ünvan", "Faks"...).
QString customer_details_row_name(CustomerDetailsRow row);
QString customer_details_row_caption(CustomerDetailsRow row);

// The values typed into the twelve rows, indexed by CustomerDetailsRow; a row never typed
// into is the empty text.
class CustomerDetails final
{
public:
    CustomerDetails();

    const QString& value(CustomerDetailsRow row) const;
    void setValue(CustomerDetailsRow row, const QString& value);

    // The message of the first required row that is blank once trimmed, checked in the
    // order Ünvan, Adres, e-mail, Tel, Vergi Dairesi, Vergi Numarası, Araç Grubu, Satın Alma
    // Yetkilisi; nothing when every required row has a value. The e-mail's form is not checked.
    std::optional<QString> firstMissingMessage() const;

    // Sets the insert into `tb_kart_cari_bilgiler` and its thirteen parameters on `query`:
    // the customer code as held, every value trimmed.
    void prepareInsert(Query& query, const QString& cariKodu) const;

private:
    QStringList m_values;
};

// The statement the main window runs at its first show for a customer login.
QString customer_details_count_sql();
