/*
 * Fetches the server list from the configuration web server and reads its first item into a
 * ServerListItem; the two URL helpers build the fixed paths of the list and the address file on
 * that server. load_server_list chains http_get into parse_server_list, so a failed fetch or a
 * Failure from parsing reaches the caller unchanged.
 */
#include "server_list.h"

#include "data/failure.h"
#include "data/http_client.h"

#include <QDomDocument>

ServerListItem parse_server_list(const QByteArray& xml)
{
    QDomDocument doc;
    if (!doc.setContent(xml))
        throw Failure(QStringLiteral("XmlError"), QStringLiteral("Sunucu listesi okunamadı"));
    // Only the document element's first child element is searched, so an item under any later
    // child is not found.
    const QDomElement first = doc.documentElement().firstChildElement();
    const QDomElement item = first.firstChildElement(QStringLiteral("item"));
    if (item.isNull())
        throw Failure(QStringLiteral("XmlError"), QStringLiteral("Sunucu listesinde kayıt yok"));
    ServerListItem result;
    // A missing child gives a null element whose text is empty, so absent fields read as "".
    result.islem_tipi = item.firstChildElement(QStringLiteral("islem_tipi")).text();
    result.ip_yenilensinmi = item.firstChildElement(QStringLiteral("ip_yenilensinmi")).text();
    result.dis_ip = item.firstChildElement(QStringLiteral("dis_ip")).text();
    result.ic_ip = item.firstChildElement(QStringLiteral("ic_ip")).text();
    return result;
}

QString server_list_url(const QString& configServer)
{
    return http_url(configServer, QStringLiteral("/sirketler/dervani/veri.xml"));
}

QString address_file_url(const QString& configServer)
{
    return http_url(configServer, QStringLiteral("/sirketler/dervani/ip0.txt"));
}

ServerListItem load_server_list(const QString& configServer)
{
    return parse_server_list(http_get(server_list_url(configServer)));
}
