#include "configuration_files.h"

#include "page_registry.h"
#include "portal_context.h"
#include "update_manifest.h"

#include <QXmlStreamWriter>

QByteArray ConfigurationFiles::serverListDocument(const PortalState& state)
{
    QByteArray document;
    QXmlStreamWriter xml(&document);
    xml.setAutoFormatting(false);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("sunucu_listesi"));
    xml.writeStartElement(QStringLiteral("sunucular"));
    xml.writeStartElement(QStringLiteral("item"));
    xml.writeTextElement(QStringLiteral("islem_tipi"), state.maintenance);
    xml.writeTextElement(QStringLiteral("ip_yenilensinmi"), state.refreshAddress);
    xml.writeTextElement(QStringLiteral("dis_ip"), state.addressCipher);
    xml.writeTextElement(QStringLiteral("ic_ip"), state.insideAddress());
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return document;
}

void ConfigurationFiles::addRoutes(PageRegistry& registry)
{
    registry.add(address_file_path, [](const PortalRequest& request) {
        return PortalResponse::text(request.context.state().addressCipher);
    });
    registry.add(server_list_path, [](const PortalRequest& request) {
        return PortalResponse::xml(serverListDocument(request.context.state()));
    });
    registry.add(update_manifest_path, [](const PortalRequest& request) {
        const UpdateManifest manifest =
            UpdateManifest::forFile(UpdateManifest::current_version, request.context.options().updateFile);
        if (!manifest.isValid())
            return PortalResponse::unavailable(QStringLiteral("Güncelleme bilgisi şu anda okunamıyor."));
        return PortalResponse::text(manifest.text());
    });
    registry.add(probe_path, [](const PortalRequest& request) {
        return PortalResponse::text(request.context.state().probe);
    });
}
