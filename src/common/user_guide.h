#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// The user's guide: plain HTML pages (docs/guide in the source tree) whose pictures are the
// screenshots the GUI tests draw. Built, it is the folder "yardim" beside the program: the
// pages, their style sheet, and the pictures under "resim/".

// The guide's folder beside the program.
QString user_guide_folder(const QString& programFolder);

// The page of the guide that explains the screen in front: a window's object name (a dialog
// of the program, or the main window) and, for the main window, the object name of the page
// shown. An unknown screen gets the contents page. The result may carry an anchor
// ("arama.html#arac").
QString user_guide_page_for(const QString& windowName, const QString& mainWindowPage);

// The address of a page of the guide installed in `programFolder` ("file://..."), or an empty
// text when the guide is not there. A page that is missing falls back to the contents page.
QString user_guide_address(const QString& programFolder, const QString& page);

// The pictures a page names (the file names under "resim/", in page order, each once) and the
// other pages it links to (file names, without anchors; outside addresses are left out).
QStringList user_guide_page_pictures(const QString& html);
QStringList user_guide_page_links(const QString& html);

// The screenshot names that the tests' sources draw: every "name.png" a source file under
// `testsFolder` writes into the screenshots folder (a file that names "screenshots").
QSet<QString> screenshots_named_by_tests(const QString& testsFolder);

struct UserGuideBuild
{
    QStringList errors; // empty when the guide was built
    int pages = 0;
    int pictures = 0;
};

// Builds the guide into `outputFolder` (emptied first): the pages and the style sheet of
// `pagesFolder`, and every picture a page names, taken from `screenshotsFolder`. A picture is
// an error when no test's source draws it, or when the tests have not drawn it into
// `screenshotsFolder`; a link to a page that does not exist is an error too.
UserGuideBuild build_user_guide(const QString& pagesFolder, const QString& screenshotsFolder,
    const QString& testsFolder, const QString& outputFolder);
