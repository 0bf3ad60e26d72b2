#pragma once

#include <QByteArray>
#include <QString>

class Connection;
struct SessionState;

// Small server operations shared by the forms. Each runs one statement with a query of its own
// on the connection given, reads what it needs and frees the query; server failures are not
// caught and reach the caller.

// "call pr_cari_ac(:d_cari_artis)" on `connection`: copies the customer's row into `session`
// (nothing changes when there is no row).
void open_customer(Connection& connection, SessionState& session, qint64 cariArtis);

// One row of the audit history `gecmis` for the session's customer (and representative),
// stamped with the date, the time, the client's address as the server sees it and the program
// version. Runs on the connection given, inside its transaction when one is open.
void write_history(Connection& connection, const SessionState& session, const QString& description,
    const QString& documentNo = {}, const QString& partNo = {}, const QString& partName = {},
    const QString& group = {}, const QString& extra = {});

// "delete from {table} where {column}=:d_deger". Table and column are names chosen by the
// program (letters, digits and "_" only; anything else is refused).
void delete_rows(Connection& connection, const QString& table, const QString& column, const QString& value);

// The key the server recorded for its last insert of `source` for the customer; 0 when none.
// Read on the connection of the insert (inside its transaction).
qint64 trigger_row_key(Connection& connection, const QString& source, qint64 cariArtis);

// The opaque code of a value for portal addresses; empty when the server returns no row.
QString web_customer_code(Connection& connection, const QString& value);

// Logs a search and its result count with the package id of the session's customer.
void log_search_result(
    Connection& connection, const SessionState& session, const QString& searchText, int count);

// The group look-ups: "9999999999" (a group that matches nothing) when there is no row, the
// empty text when the group is null. oem_group shows the connection's wait frame.
QString vehicle_model_group(Connection& connection, const QString& brand, const QString& model);
QString vehicle_brand_group(Connection& connection, const QString& brand);
QString oem_group(Connection& connection, const QString& oemNumber);

// A stock picture as the server keeps it: the bytes and its kind ("bmp" or "jpg").
struct StockPicture
{
    QByteArray data;
    QString kind;
    bool isEmpty() const { return data.isEmpty() || kind.isEmpty(); }
};
// "call pr_resim_ac("{table}",{stock key})": the picture when a row comes back and its
// extension (Turkish lower case) is "bmp" or "jpg"; otherwise an empty picture.
StockPicture read_stock_picture(Connection& connection, const QString& pictureTable, qint64 stokArtis);

// The value of `sales_rep_flag_text`: "E" when the session is a sales representative's, else "H".
QString sales_rep_flag_text(const SessionState& session);
