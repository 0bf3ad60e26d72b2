/*
 * Maps the program's windows to pages of the HTML guide, turns a page into a local file address,
 * and builds the guide folder from source pages and test screenshots. The build runs in two
 * phases: every page is read and its pictures and links are checked against the tests' sources,
 * the screenshots folder and the page list, and only when no error was found is the output folder
 * emptied and filled. Lookups fall back to index.html whenever a window, page or file is unknown.
 */
#include "user_guide.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

namespace {

// The contents page: the fallback of every lookup and the one page a guide must have.
const QString kContents = QStringLiteral("index.html");

// The guide's page for each window of the program.
const QHash<QString, QString>& windowPages()
{
    // Keyed by a window's object name; a value may carry an anchor after '#'.
    static const QHash<QString, QString> pages {
        { QStringLiteral("Tsifre_girisi"), QStringLiteral("giris.html") },
        { QStringLiteral("WebUpdateWizard1"), QStringLiteral("guncelleme.html") },
        { QStringLiteral("Tstok_arama"), QStringLiteral("arama.html") },
        { QStringLiteral("Tresim_detayi"), QStringLiteral("sonuclar.html") },
        { QStringLiteral("Tsiparis_ekle"), QStringLiteral("sepet.html#ekle") },
        { QStringLiteral("Tmiktar_degistirme"), QStringLiteral("sepet.html") },
        { QStringLiteral("listeden_ekle"), QStringLiteral("listeden-ekle.html") },
        { QStringLiteral("siparislerim"), QStringLiteral("siparislerim.html") },
        { QStringLiteral("Tbayi_listesi"), QStringLiteral("plasiyer.html") },
        { QStringLiteral("Tplasiyer_sepeti"), QStringLiteral("plasiyer.html#sepetler") },
        { QStringLiteral("Tproforma_aramasi"), QStringLiteral("proforma.html#eski") },
        { QStringLiteral("Tproforma_miktar_girisi"), QStringLiteral("proforma.html") },
        { QStringLiteral("Tstoka_giren_urunler"), QStringLiteral("gelince-haber.html") },
        { QStringLiteral("Thaftalik_siparisi_olan_musteri_listesi"),
            QStringLiteral("haftalik.html#plasiyer") },
        { QStringLiteral("Tyeni_stok_aciklama_girisi"), QStringLiteral("notlar.html") },
        { QStringLiteral("Tmusterinin_aldigi_stok"), QStringLiteral("notlar.html#kimler") },
        { QStringLiteral("Tbilgilendirme"), QStringLiteral("mesajlar.html") },
        { QStringLiteral("Tcari_bilgiler"), QStringLiteral("giris.html#bilgiler") },
        { QStringLiteral("Thata"), QStringLiteral("baglanti.html") },
    };
    return pages;
}

// The guide's page for each page of the main window.
const QHash<QString, QString>& mainWindowPages()
{
    static const QHash<QString, QString> pages {
        { QStringLiteral("sayfa_klasik_arama"), QStringLiteral("arama.html") },
        { QStringLiteral("sayfa_arac"), QStringLiteral("arama.html#arac") },
        { QStringLiteral("sayfa_sepet_liste"), QStringLiteral("sepet.html") },
        { QStringLiteral("sayfa_teklif_faturasi"), QStringLiteral("proforma.html") },
        { QStringLiteral("sayfa_firsat"), QStringLiteral("mesajlar.html#firsat") },
    };
    return pages;
}

// An unreadable file gives an empty text, which the callers treat as a page or source with nothing
// in it.
QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

bool copyFile(const QString& from, const QString& to)
{
    // QFile::copy does not overwrite an existing file, so the target is removed first.
    QFile::remove(to);
    return QFile::copy(from, to);
}

} // namespace

QString user_guide_folder(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("yardim"));
}

QString user_guide_page_for(const QString& windowName, const QString& mainWindowPage)
{
    // The main window's guide page depends on which of its pages is shown, e.g. ("Tfiyat_ogrenme",
    // "sayfa_arac") gives "arama.html#arac"; an unknown page of it gives index.html.
    if (windowName == QLatin1String("Tfiyat_ogrenme"))
        return mainWindowPages().value(mainWindowPage, kContents);
    return windowPages().value(windowName, kContents);
}

QString user_guide_address(const QString& programFolder, const QString& page)
{
    const QDir folder(user_guide_folder(programFolder));
    const QString contents = folder.filePath(kContents);
    // Without the contents page the guide counts as not installed.
    if (!QFileInfo(contents).isFile())
        return QString();
    // "notlar.html#kimler" splits into "notlar.html" and "kimler"; with no '#' the anchor is
    // empty, and everything after the first '#' is kept as the anchor.
    const QString file = page.section(QLatin1Char('#'), 0, 0);
    const QString anchor = page.section(QLatin1Char('#'), 1);
    // only a plain file name of the guide's own folder
    const bool plainName = !file.isEmpty() && !file.contains(QLatin1Char('/'))
        && !file.contains(QLatin1Char('\\')) && file != QLatin1String("..")
        && QFileInfo(folder.filePath(file)).isFile();
    // A page that is not a plain existing file of the folder gives the contents page, and its
    // anchor is dropped with it.
    QUrl url = QUrl::fromLocalFile(plainName ? folder.filePath(file) : contents);
    if (plainName && !anchor.isEmpty())
        url.setFragment(anchor);
    return url.toString();
}

QStringList user_guide_page_pictures(const QString& html)
{
    // Only double-quoted src values directly under "resim/" are matched; the capture is the bare
    // file name.
    static const QRegularExpression img(QStringLiteral(R"re(<img\b[^>]*?\bsrc\s*=\s*"resim/([^"/]+)")re"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (auto it = img.globalMatch(html); it.hasNext();) {
        const QString name = it.next().captured(1);
        // Keeps the first appearance of each name, so the order follows the page.
        if (!names.contains(name))
            names << name;
    }
    return names;
}

QStringList user_guide_page_links(const QString& html)
{
    // The file part excludes '#' and ':', so addresses with a scheme ("http:", "mailto:") and
    // anchor-only links are not matched; a path with folders is captured as it stands.
    static const QRegularExpression anchor(
        QStringLiteral(R"re(<a\b[^>]*?\bhref\s*=\s*"([^"#:]*\.html)(#[^"]*)?")re"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList pages;
    for (auto it = anchor.globalMatch(html); it.hasNext();) {
        const QString page = it.next().captured(1);
        if (!pages.contains(page))
            pages << page;
    }
    return pages;
}

QSet<QString> screenshots_named_by_tests(const QString& testsFolder)
{
    // A name counts when a '/' or '"' comes before it and a '"' right after, e.g.
    // "screenshots/arama.png" yields "arama.png".
    static const QRegularExpression png(QStringLiteral(R"re([/"]([A-Za-z0-9_\-]+\.png)")re"));
    QSet<QString> names;
    QDirIterator it(testsFolder, { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = readText(it.next());
        // Only sources that mention the screenshots folder are searched for names.
        if (!source.contains(QLatin1String("screenshots")))
            continue;
        for (auto m = png.globalMatch(source); m.hasNext();)
            names.insert(m.next().captured(1));
    }
    return names;
}

UserGuideBuild build_user_guide(const QString& pagesFolder, const QString& screenshotsFolder,
    const QString& testsFolder, const QString& outputFolder)
{
    UserGuideBuild result;
    const QDir pages(pagesFolder);
    // Sorted plain file names; links are checked against this list, so a link with a folder part
    // is reported as leading to no page.
    const QStringList files
        = pages.entryList({ QStringLiteral("*.html"), QStringLiteral("*.css") }, QDir::Files, QDir::Name);
    if (!files.contains(kContents)) {
        result.errors << QStringLiteral("%1: no %2").arg(pagesFolder, kContents);
        return result;
    }
    const QSet<QString> drawn = screenshots_named_by_tests(testsFolder);
    QStringList pictures;
    for (const QString& file : files) {
        if (!file.endsWith(QLatin1String(".html")))
            continue;
        // Pages are counted during the check, so the count is returned even when errors stop the
        // build.
        ++result.pages;
        const QString html = readText(pages.filePath(file));
        for (const QString& picture : user_guide_page_pictures(html)) {
            // Each picture gets at most one outcome; only a picture that passes both checks is
            // queued for copying, and only once.
            if (!drawn.contains(picture))
                result.errors << QStringLiteral("%1: the picture %2 is drawn by no test").arg(file, picture);
            else if (!QFileInfo(QDir(screenshotsFolder).filePath(picture)).isFile())
                result.errors << QStringLiteral("%1: the picture %2 is not in %3 (run its test)")
                                     .arg(file, picture, screenshotsFolder);
            else if (!pictures.contains(picture))
                pictures << picture;
        }
        for (const QString& link : user_guide_page_links(html))
            if (!files.contains(link))
                result.errors << QStringLiteral("%1: the link to %2 leads to no page").arg(file, link);
    }
    // Any error stops here, before the output folder is touched.
    if (!result.errors.isEmpty())
        return result;

    QDir output(outputFolder);
    // The whole output folder is removed so that no file of an earlier build stays behind.
    if (output.exists() && !output.removeRecursively()) {
        result.errors << QStringLiteral("%1: cannot be emptied").arg(outputFolder);
        return result;
    }
    // mkpath makes the output folder and its resim subfolder in one step.
    if (!QDir().mkpath(output.filePath(QStringLiteral("resim")))) {
        result.errors << QStringLiteral("%1: cannot be made").arg(outputFolder);
        return result;
    }
    // Copy failures are collected and the remaining copies still run.
    for (const QString& file : files)
        if (!copyFile(pages.filePath(file), output.filePath(file)))
            result.errors << QStringLiteral("%1: cannot be copied").arg(file);
    for (const QString& picture : pictures)
        if (!copyFile(QDir(screenshotsFolder).filePath(picture),
                output.filePath(QStringLiteral("resim/") + picture)))
            result.errors << QStringLiteral("%1: cannot be copied").arg(picture);
    // Set even when some copies failed: it counts the distinct pictures queued, not those copied.
    result.pictures = int(pictures.size());
    return result;
}
