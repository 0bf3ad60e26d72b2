#pragma once

#include <QByteArray>
#include <QString>

// The maker's server list "veri.xml": of the first element named "item" among the children of
// the document element's first child, the texts of its child elements (missing ones read as
// the empty text).
struct ServerListItem
{
    QString islem_tipi; // "1": the server is in maintenance
    QString ip_yenilensinmi; // "E": every login replaces the stored address by dis_ip
    QString dis_ip; // enciphered address for use from outside
    QString ic_ip; // enciphered address inside the distributor's network
};

// Throws Failure when the text is not XML or has no item.
ServerListItem parse_server_list(const QByteArray& xml);

// The server list's address on the configuration web server.
QString server_list_url(const QString& configServer);
// The address file's address on the configuration web server.
QString address_file_url(const QString& configServer);

// Fetches and parses the server list; throws on any failure.
ServerListItem load_server_list(const QString& configServer);
