#pragma once

#include <QDate>
#include <QList>
#include <QString>

// Statements of the follow-ups: tracked stocks and their arrivals, the weekly order lists,
// product notes and the purchase history. Every value goes through sql_quote or the number
// and date forms of sql_text.h.

// A stock waited for: the customer's row key and title (as held), the stock's row key, name
// and code (both trimmed), today's date and the quantity.
QString tracking_insert_statement(qint64 cariArtis, const QString& unvani, qint64 stokArtis,
    const QString& urunAdi, const QDate& today, const QString& stokKodu, double miktar);
// The customer's tracked stocks that are in stock again.
QString arrivals_statement(qint64 cariArtis);
// The address of the opportunities page.
QString opportunity_address_statement();

// A row of the weekly order list: customer code and representative code as held, the stock
// code trimmed.
QString weekly_insert_statement(
    const QString& cariKodu, const QString& stokKodu, double miktar, const QString& disPlasiyerKodu);
// The weekly rows of a sales representative's customers.
QString weekly_rep_list_statement(const QString& disPlasiyerKodu);
// The weekly rows of a customer with the stock's name, oldest first.
QString weekly_rows_statement(const QString& cariKodu);
// Deletes the given weekly rows of the customer (those moved into the basket); rows added
// since they were read stay. An empty list gives an empty text.
QString weekly_delete_statement(const QString& cariKodu, const QList<qint64>& artisList);

// A product note; with a picture the statement carries the parameter :param0 for its bytes.
QString note_insert_statement(
    const QString& aciklama, const QString& bayiKodu, const QString& stokKodu, bool withPicture);
// The order lines of a stock code (trimmed) whose order belongs to the outside representative.
QString purchase_history_statement(const QString& stokKodu, qint64 disPlasiyerArtis);
