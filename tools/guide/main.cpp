// dervani-guide: builds the user's guide from its pages (docs/guide) and the screenshots the
// GUI tests drew, and refuses a page that names a picture no test draws.

#include "common/user_guide.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dervani-guide"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "build --pages DIR --pictures DIR --tests DIR --output DIR\n"
        "  the guide's pages and style sheet of --pages, with every picture a page names taken\n"
        "  from --pictures (the screenshots folder of the build tree), into --output (emptied\n"
        "  first). A picture that no test under --tests draws, one the tests have not drawn yet,\n"
        "  or a link to a missing page fails the build."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("build"));
    const QCommandLineOption pages(
        QStringLiteral("pages"), QStringLiteral("the pages"), QStringLiteral("DIR"));
    const QCommandLineOption pictures(
        QStringLiteral("pictures"), QStringLiteral("the screenshots"), QStringLiteral("DIR"));
    const QCommandLineOption tests(
        QStringLiteral("tests"), QStringLiteral("the tests' sources"), QStringLiteral("DIR"));
    const QCommandLineOption output(
        QStringLiteral("output"), QStringLiteral("the built guide"), QStringLiteral("DIR"));
    parser.addOptions({ pages, pictures, tests, output });
    // process() handles --help and unknown options itself, exiting before the checks below.
    parser.process(app);
    QTextStream err(stderr);
    // Requires exactly the command "build" and all four folders; otherwise prints the help to
    // stderr and exits with 2, which is kept apart from 1 for build errors.
    if (parser.positionalArguments() != QStringList { QStringLiteral("build") } || !parser.isSet(pages)
        || !parser.isSet(pictures) || !parser.isSet(tests) || !parser.isSet(output)) {
        err << parser.helpText() << Qt::endl;
        return 2;
    }
    const UserGuideBuild built = build_user_guide(
        parser.value(pages), parser.value(pictures), parser.value(tests), parser.value(output));
    // Every error is printed before failing, not only the first.
    for (const QString& error : built.errors)
        err << "dervani-guide: " << error << Qt::endl;
    if (!built.errors.isEmpty())
        return 1;
    // Reached only on success: it reports the page and picture counts and the output folder.
    QTextStream(stdout) << "dervani-guide: " << built.pages << " pages, " << built.pictures << " pictures in "
                        << parser.value(output) << Qt::endl;
    return 0;
}
