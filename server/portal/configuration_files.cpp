/*
 * Serves the configuration files and the reconnect probe from the current portal state, and serves
 * the release files straight from the update folder on disk. addRoutes registers six handlers, all
 * light. The state-based handlers read request.context.state() on each call. The archive route
 * reads and parses the manifest on every request to decide which single archive name it may serve,
 * so publishing a release only needs new files in the folder.
 */
#include "configuration_files.h"

#include "page_registry.h"
#include "portal_context.h"
#include "update/release_manifest.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamWriter>

namespace {

// A file of the release folder as it is, or 404.
PortalResponse releaseFile(const PortalRequest& request, const QString& name, const QByteArray& contentType)
{
    // When no update folder is configured there is no release, so every release path answers 404.
    const QString folder = request.context.options().updateDir;
    if (folder.isEmpty())
        return PortalResponse::notFound();
    // The name is joined under the folder. A missing or unreadable file gives 404; otherwise the
    // whole file is sent unchanged with the given content type.
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return PortalResponse::notFound();
    return PortalResponse::file(contentType, file.readAll());
}

} // namespace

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
    registry.add(
        address_file_path,
        [](const PortalRequest& request) {
            return PortalResponse::text(request.context.state().addressCipher);
        },
        PageCost::Light);
    registry.add(
        server_list_path,
        [](const PortalRequest& request) {
            return PortalResponse::xml(serverListDocument(request.context.state()));
        },
        PageCost::Light);
    registry.add(
        update_manifest_path,
        [](const PortalRequest& request) {
            return releaseFile(
                request, release_paths::manifest_file, QByteArrayLiteral("text/plain; charset=utf-8"));
        },
        PageCost::Light);
    registry.add(
        update_signature_path,
        [](const PortalRequest& request) {
            return releaseFile(
                request, release_paths::signature_file, QByteArrayLiteral("text/plain; charset=utf-8"));
        },
        PageCost::Light);
    // the archive: only the one the published manifest names
    registry.addPrefix(
        update_folder_path,
        [](const PortalRequest& request) {
            // The manifest is read through the same helper, so a missing update folder or a
            // missing manifest file also turns the archive request into 404.
            const PortalResponse manifestFile
                = releaseFile(request, release_paths::manifest_file, QByteArrayLiteral("text/plain"));
            if (manifestFile.status != PortalResponse::Status::Ok)
                return PortalResponse::notFound();
            // An unparsable manifest, or a requested rest that is not exactly the named file,
            // gives 404. For example, with the manifest naming a.zip, a rest of a.zip is served
            // and b.zip is not.
            const std::optional<ReleaseManifest> manifest = ReleaseManifest::parse(manifestFile.body);
            if (!manifest || request.rest != manifest->file)
                return PortalResponse::notFound();
            return releaseFile(request, manifest->file, QByteArrayLiteral("application/octet-stream"));
        },
        PageCost::Light);
    registry.add(
        probe_path,
        [](const PortalRequest& request) { return PortalResponse::text(request.context.state().probe); },
        PageCost::Light);
}
