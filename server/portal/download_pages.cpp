/*
 * Serves the portal's published document lists and the documents themselves from two folders under
 * one root: the files folder option, or a built-in resource path. addRoutes registers two list
 * pages and two prefix routes. The list pages build their tables through listSection, whose links
 * point at the prefix routes, and those routes return bytes through document. Listing and serving
 * both go through documents, so a file can be fetched only if it appears in its folder's listing.
 * The representatives' list and files first pass salesRepRefusal, and that list carries the
 * request's kod on each link so the file route can check it again.
 */
#include "download_pages.h"

#include "html_layout.h"
#include "page_registry.h"
#include "portal_context.h"
#include "portal_request.h"
#include "report_keys.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMimeDatabase>
#include <QUrl>

namespace {

// Uses binary multiples with one decimal in Turkish form: 1023 gives "1023 B", 1536 gives "1,5
// KB", 3 * 1024 * 1024 gives "3,0 MB". There is no unit above MB.
QString size_text(qint64 bytes)
{
    // Built once, on the first call, and reused by later calls.
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < 1024 * 1024)
        return turkish.toString(static_cast<double>(bytes) / 1024.0, 'f', 1) + QStringLiteral(" KB");
    return turkish.toString(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

// "Genel_Fiyat_Listesi.csv" -> "Genel Fiyat Listesi"
QString document_title(const QFileInfo& info)
{
    // completeBaseName drops only the last suffix, so "Fiyat.Listesi.pdf" keeps its inner dot as
    // "Fiyat.Listesi".
    return info.completeBaseName().replace(u'_', u' ');
}

bool is_plain_name(const QString& name)
{
    // Rejects names that are empty, hidden (leading dot) or hold either path separator, so a
    // requested name cannot leave the folder or reach into a subfolder.
    return !name.isEmpty() && !name.startsWith(u'.') && !name.contains(u'/') && !name.contains(u'\\');
}

} // namespace

// Reads kod and, only if that read succeeded, asks whether it belongs to a sales representative.
// Any failure recorded by either step becomes the refusal; otherwise nullopt lets the caller go
// on.
std::optional<PortalResponse> DownloadPages::salesRepRefusal(const PortalRequest& request)
{
    ReportKeys keys(request);
    keys.text(QStringLiteral("kod"));
    if (keys.ok())
        keys.isSalesRep();
    if (!keys.ok())
        return keys.failure();
    return std::nullopt;
}

QString DownloadPages::root(const PortalRequest& request)
{
    const QString& dir = request.context.options().filesDir;
    // An empty files option falls back to the built-in resource root.
    return dir.isEmpty() ? built_in_root : dir;
}

QFileInfoList DownloadPages::documents(const QString& root, const QString& folder)
{
    // Only the folder itself is read, not its subfolders; a missing folder gives an empty list.
    const QDir dir(root + u'/' + folder);
    // Keeps readable files only. Hidden files stay out because QDir::Hidden is not requested.
    // Sorted by name, ignoring case.
    return dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
}

QString DownloadPages::listSection(
    const QString& heading, const QString& root, const QString& folder, const QString& query)
{
    QString html = QStringLiteral("<h2>") + html_text(heading) + QStringLiteral("</h2>\n");
    const QFileInfoList files = documents(root, folder);
    // A folder with no files yields the heading and a note instead of an empty table.
    if (files.isEmpty())
        return html + QStringLiteral("<p class=\"bos\">Şu anda yayımlanmış dosya bulunmuyor.</p>\n");
    html += QStringLiteral("<table class=\"liste\">\n<thead><tr><th>Dosya</th><th>Tür</th><th>Boyut</th>"
                           "<th>Tarih</th></tr></thead>\n<tbody>\n");
    for (const QFileInfo& file : files) {
        // Percent-encoding keeps spaces and Turkish letters valid in the link. query is appended
        // as given, so callers must encode it themselves. The path matches the prefix routes
        // registered in addRoutes.
        const QString href = QStringLiteral("/dosyalar/") + folder + u'/'
            + QString::fromLatin1(QUrl::toPercentEncoding(file.fileName())) + query;
        // An invalid modification time leaves the date cell empty.
        const QDateTime modified = file.lastModified();
        html += QStringLiteral("<tr><td><a href=\"") + html_text(href) + QStringLiteral("\">")
            + html_text(document_title(file)) + QStringLiteral("</a></td><td>")
            + html_text(file.suffix().toUpper()) + QStringLiteral("</td><td class=\"sayi\">")
            + html_text(size_text(file.size())) + QStringLiteral("</td><td class=\"tarih\">")
            + (modified.isValid() ? html_text(modified.toString(QStringLiteral("dd.MM.yyyy"))) : QString())
            + QStringLiteral("</td></tr>\n");
    }
    return html + QStringLiteral("</tbody>\n</table>\n");
}

PortalResponse DownloadPages::document(const QString& root, const QString& folder, const QString& name)
{
    // Checked before any disk access; a bad name gets the same 404 as a missing file.
    if (!is_plain_name(name))
        return PortalResponse::notFound();
    const QFileInfoList files = documents(root, folder);
    for (const QFileInfo& info : files) {
        // Serving only names from the folder's listing means the exact, case-sensitive name must
        // match a readable, non-hidden plain file there.
        if (info.fileName() != name)
            continue;
        QFile file(info.filePath());
        // A file that cannot be opened ends the search with 404.
        if (!file.open(QIODevice::ReadOnly))
            break;
        // The type comes from the extension only, not from the file's content.
        const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        QByteArray contentType = type.name().toLatin1();
        // Types that inherit text/plain get an explicit UTF-8 charset.
        if (type.inherits(QStringLiteral("text/plain")))
            contentType += QByteArrayLiteral("; charset=utf-8");
        return PortalResponse::file(contentType, file.readAll());
    }
    return PortalResponse::notFound();
}

void DownloadPages::addRoutes(PageRegistry& registry)
{
    registry.add(
        QStringLiteral("/download"),
        [](const PortalRequest& request) {
            // The public page lists only the customers' folder, with links that carry no query.
            const QString body = QStringLiteral("<h1>Kataloglar ve Fiyat Listeleri</h1>\n"
                                                "<p class=\"not\">Dosyayı açmak için adına tıklayınız.</p>\n")
                + listSection(QStringLiteral("Müşteri Dosyaları"), root(request), customer_folder);
            return PortalResponse::html(html_page(QStringLiteral("Dosyalar"), body));
        },
        PageCost::Light);
    registry.add(QStringLiteral("/plasiyer_download"), [](const PortalRequest& request) {
        // Refused before anything is listed.
        if (std::optional<PortalResponse> refusal = salesRepRefusal(request))
            return *refusal;
        // the documents' links carry the same key
        const QString query = QStringLiteral("?kod=")
            + QString::fromLatin1(QUrl::toPercentEncoding(request.queryValue(QStringLiteral("kod"))));
        // Only the representatives' section gets the query. The customers' links need no key,
        // because their route is public.
        const QString body = QStringLiteral("<h1>Plasiyer Dosyaları</h1>\n"
                                            "<p class=\"not\">Dosyayı açmak için adına tıklayınız.</p>\n")
            + listSection(QStringLiteral("Plasiyerlere Özel"), root(request), sales_rep_folder, query)
            + listSection(QStringLiteral("Müşteri Dosyaları"), root(request), customer_folder);
        return PortalResponse::html(html_page(QStringLiteral("Plasiyer Dosyaları"), body));
    });
    // the customers' documents are public; the representatives' ones need the list's key
    registry.addPrefix(
        QStringLiteral("/dosyalar/") + customer_folder + u'/',
        [](const PortalRequest& request) { return document(root(request), customer_folder, request.rest); },
        PageCost::Light);
    registry.addPrefix(
        QStringLiteral("/dosyalar/") + sales_rep_folder + u'/', [](const PortalRequest& request) {
            // Checked again on every file request, since a link can be followed without going
            // through the list page.
            if (std::optional<PortalResponse> refusal = salesRepRefusal(request))
                return *refusal;
            // request.rest is taken as the file name and checked inside document.
            return document(root(request), sales_rep_folder, request.rest);
        });
}
