#pragma once

#include "page_family.h"
#include "portal_state.h"

#include <QByteArray>
#include <QString>

// The small files of the maker's configuration web server and the portal's reconnect probe:
//
//   /sirketler/dervani/ip0.txt         the enciphered server address, exactly (no line end)
//   /sirketler/dervani/veri.xml        the server list
//   /sirketler/dervani/guncelleme.inf      the update manifest of the published release
//   /sirketler/dervani/guncelleme.inf.sig  its signature
//   /sirketler/dervani/<archive>           the archive the manifest names
//   /aktif_baglanti.txt                    the probe text, exactly ("0" or "1")
//
// Each answer follows the current state (command line plus state file). The release files
// are served exactly as the publishing command wrote them into the release folder
// (--update-dir), read at every request, so a new release is published by replacing them;
// the server never signs anything. Without a release every release path answers 404.
class ConfigurationFiles final : public PageFamily
{
public:
    static inline const QString address_file_path = QStringLiteral("/sirketler/dervani/ip0.txt");
    static inline const QString server_list_path = QStringLiteral("/sirketler/dervani/veri.xml");
    static inline const QString update_manifest_path = QStringLiteral("/sirketler/dervani/guncelleme.inf");
    static inline const QString update_signature_path
        = QStringLiteral("/sirketler/dervani/guncelleme.inf.sig");
    static inline const QString update_folder_path = QStringLiteral("/sirketler/dervani/");
    static inline const QString probe_path = QStringLiteral("/aktif_baglanti.txt");

    void addRoutes(PageRegistry& registry) override;

    // The server list document: <sunucu_listesi><sunucular><item> with the elements
    // "islem_tipi", "ip_yenilensinmi", "dis_ip" and "ic_ip". Written without any white space
    // between elements, so that the item is the first child of the first child of the document
    // element for every kind of XML reader.
    static QByteArray serverListDocument(const PortalState& state);
};
