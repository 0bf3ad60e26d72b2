#pragma once

#include <QString>
#include <optional>

class Connection;

// A customer row as the report pages need it, found by one of the keys the client sends.
struct ReportCustomer
{
    qint64 artis = 0;
    QString cariKodu;
    QString unvani;
    qint64 paketCariId = 0;
    QString ozelKod5;
    QString musteriGrupKodu1;
    QString ulkeKodu;
    QString il;
    QString ilce;
    QString adres;
    QString telefon;
    QString eposta;
    QString aktifPasif;
    QString plasiyermi;
    qint64 disPlasiyerArtis = 0;
    qint64 icPlasiyerArtis = 0;

    static std::optional<ReportCustomer> byPackage(Connection& db, qint64 paketCariId);
    static std::optional<ReportCustomer> byRow(Connection& db, qint64 artis);
    static std::optional<ReportCustomer> byCode(Connection& db, const QString& cariKodu);
};
