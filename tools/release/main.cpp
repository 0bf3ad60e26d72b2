// dervani-release: the distributor's publishing command. Makes the key pair of the release
// signatures and publishes a built program folder as a signed release for the configuration
// web server.

#include "update/release_publisher.h"
#include "update/release_signature.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

const QString usage = QStringLiteral(
    "Commands:\n"
    "  key --private-key FILE\n"
    "      makes a new key pair: the private key into FILE (PEM, readable by its owner only;\n"
    "      an existing file is never replaced), the public key (base64) on standard output:\n"
    "      the value of ayarlar.ini [kurulum] guncelleme_anahtari, or of the build setting\n"
    "      DERVANI_RELEASE_PUBLIC_KEY that builds it into the program\n"
    "  public-key --private-key FILE\n"
    "      prints the public key of a private key\n"
    "  publish --private-key FILE --version V --program DIR --output DIR\n"
    "      the release of the program folder DIR: dervani-V.paket, guncelleme.inf and its\n"
    "      signature guncelleme.inf.sig in the output folder, which the configuration web\n"
    "      server serves (dervani-portal --update-dir DIR). The settings file, the log and\n"
    "      the update's note of the folder are not published.\n"
    "\n"
    "Keep the private key away from the source tree and the servers.");

// Writes the message to standard error with the tool's name in front and returns 1, so each
// failure in main can end with return report(...) and the process exits with status 1.
int report(const QString& text)
{
    QTextStream(stderr) << "dervani-release: " << text << Qt::endl;
    return 1;
}

// Results go to standard output, apart from the diagnostics on standard error, so the printed
// public key or release line can be captured by a script on its own.
void print(const QString& text)
{
    QTextStream(stdout) << text << Qt::endl;
}

// On failure only the error is set, as the path followed by the open error text, and content is
// left as it was; on success error is not touched.
bool readFile(const QString& path, QByteArray* content, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    *content = file.readAll();
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dervani-release"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Signs and publishes program releases.\n") + usage);
    parser.addHelpOption();
    const QCommandLineOption keyOption(
        QStringLiteral("private-key"), QStringLiteral("The PEM private key file."), QStringLiteral("FILE"));
    const QCommandLineOption versionOption(
        QStringLiteral("version"), QStringLiteral("The release's version."), QStringLiteral("V"));
    const QCommandLineOption programOption(
        QStringLiteral("program"), QStringLiteral("The built program folder."), QStringLiteral("DIR"));
    const QCommandLineOption outputOption(
        QStringLiteral("output"), QStringLiteral("The release folder."), QStringLiteral("DIR"));
    parser.addOptions({ keyOption, versionOption, programOption, outputOption });
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("key, public-key or publish"));
    // The parser handles --help and bad options by itself and ends the process there, before any
    // of the checks below run.
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    if (args.size() != 1)
        return report(QStringLiteral("one command expected\n") + usage);
    const QString command = args.first();
    // The key path is checked before the command is looked at, so every command, even an unknown
    // one, fails first without --private-key.
    if (!parser.isSet(keyOption))
        return report(QStringLiteral("--private-key is required"));
    const QString keyPath = parser.value(keyOption);
    QString error;

    if (command == QLatin1String("key")) {
        // QFileInfo::exists is false for a symbolic link whose target is missing, so the link
        // check is needed to refuse writing through such a link.
        if (QFileInfo::exists(keyPath) || QFileInfo(keyPath).isSymLink())
            return report(keyPath + QStringLiteral(" exists; a key is never replaced"));
        const ReleaseKeyPair pair = generate_release_key();
        if (pair.private_pem.isEmpty() || pair.public_key.isEmpty())
            return report(QStringLiteral("no key could be made"));
        QFile file(keyPath);
        // NewOnly makes the open fail if the file appeared after the check above, and the
        // owner-only permissions are given when the file is created. A short write or a failed
        // flush counts as failure as well.
        if (!file.open(
                QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            || file.write(pair.private_pem) != pair.private_pem.size() || !file.flush())
            return report(keyPath + QStringLiteral(": ") + file.errorString());
        print(pair.public_key);
        return 0;
    }

    // Both remaining commands need the PEM text. An unknown command with an unreadable key
    // therefore reports the read error, not the unknown command.
    QByteArray pem;
    if (!readFile(keyPath, &pem, &error))
        return report(error);

    if (command == QLatin1String("public-key")) {
        const QString key = release_public_key_of(pem, &error);
        if (key.isEmpty())
            return report(error);
        print(key);
        return 0;
    }

    if (command == QLatin1String("publish")) {
        // The message uses the option's first name, so a missing --program reads "--program is
        // required".
        for (const QCommandLineOption* o : { &versionOption, &programOption, &outputOption }) {
            if (!parser.isSet(*o))
                return report(QStringLiteral("--%1 is required").arg(o->names().first()));
        }
        // The manifest is empty on failure, and the error filled in by publish_release is what
        // gets reported.
        const std::optional<ReleaseManifest> manifest = publish_release(parser.value(programOption),
            parser.value(versionOption), pem, parser.value(outputOption), &error);
        if (!manifest)
            return report(error);
        // Prints one line of the published file's name, its size in bytes and its sha256 value,
        // taken from the manifest as Latin-1 text.
        print(QStringLiteral("%1 %2 bytes sha256 %3")
                  .arg(manifest->file)
                  .arg(manifest->size)
                  .arg(QString::fromLatin1(manifest->sha256)));
        return 0;
    }
    return report(QStringLiteral("unknown command: ") + command);
}
