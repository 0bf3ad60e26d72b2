// dervani-cipher: prepares and checks the enciphered values of a deployment
// (the server address in ayarlar.ini "connect"/"iw", the program's built-in constants).

#include "data/ciphers.h"
#include "data/deployment_defaults.h"
#include "data/failure.h"
#include "data/text_utils.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {

// Appended both to the help text and to the usage errors.
const QString usage = QStringLiteral(
    "Commands:\n"
    "  hex-encrypt --key-text K [--key-type 0|1|2] PLAIN   hex-AES form of PLAIN\n"
    "  hex-decrypt --key-text K [--key-type 0|1|2] HEX     plain text of a hex-AES form (trimmed)\n"
    "  key-encrypt [--key-text K] PLAIN                    key-text form of PLAIN\n"
    "  key-decrypt [--key-text K] BASE64                   plain text of a key-text form\n"
    "  address [--aes-key-cipher BASE64] [--key-text K] PLAIN_HOST\n"
    "                                                      hex-AES form of a server host, as\n"
    "                                                      ayarlar.ini \"connect\"/\"iw\" holds it");

// Returns 1 so callers can write return report(...) as the exit status.
int report(const QString& text)
{
    QTextStream(stderr) << text << Qt::endl;
    return 1;
}

void print(const QString& text)
{
    QTextStream(stdout) << text << Qt::endl;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dervani-cipher"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Enciphers and deciphers stored credentials.\n") + usage);
    parser.addHelpOption();
    const QCommandLineOption keyTextOption(QStringLiteral("key-text"),
        QStringLiteral(
            "Key text (hex-* commands: required; key-* and address: default the built-in key text)."),
        QStringLiteral("K"));
    const QCommandLineOption keyTypeOption(QStringLiteral("key-type"),
        QStringLiteral("AES key type of hex-* commands: 0 = AES-128, 1 = "
                       "AES-192, 2 = AES-256 (default)."),
        QStringLiteral("0|1|2"), QStringLiteral("2"));
    const QCommandLineOption aesKeyCipherOption(QStringLiteral("aes-key-cipher"),
        QStringLiteral("Enciphered AES key text for address (default: the built-in one)."),
        QStringLiteral("BASE64"));
    parser.addOption(keyTextOption);
    parser.addOption(keyTypeOption);
    parser.addOption(aesKeyCipherOption);
    parser.addPositionalArgument(QStringLiteral("command"),
        QStringLiteral("hex-encrypt, hex-decrypt, key-encrypt, key-decrypt or address."));
    parser.addPositionalArgument(
        QStringLiteral("value"), QStringLiteral("The text to encipher or decipher."));

    // parse() instead of process() routes option errors through report(), with exit code 1.
    if (!parser.parse(QCoreApplication::arguments()))
        return report(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        print(parser.helpText());
        return 0;
    }

    const QStringList arguments = parser.positionalArguments();
    // Exactly a command and one value are accepted.
    if (arguments.size() != 2)
        return report(QStringLiteral("Expected a command and one value.\n") + usage);
    const QString command = arguments.at(0);
    const QString value = arguments.at(1);

    bool keyTypeOk = false;
    // Checked for every command, even ones that ignore it; the option defaults to "2".
    const int keyType = parser.value(keyTypeOption).toInt(&keyTypeOk);
    if (!keyTypeOk || keyType < 0 || keyType > 2)
        return report(QStringLiteral("--key-type must be 0, 1 or 2."));

    // Falls back to the built-in key text, but the hex-* branch below still rejects a missing
    // --key-text.
    const QString keyText
        = parser.isSet(keyTextOption) ? parser.value(keyTextOption) : QString(deployment_defaults::key_text);

    try {
        if (command == QLatin1String("hex-encrypt") || command == QLatin1String("hex-decrypt")) {
            if (!parser.isSet(keyTextOption))
                return report(QStringLiteral("%1 needs --key-text.").arg(command));
            if (command == QLatin1String("hex-encrypt"))
                print(aes_encrypt_hex(toCipherBytes(value), keyText, keyType));
            else
                print(trim_text(aes_decrypt_hex(value, keyText, keyType)));
        } else if (command == QLatin1String("key-encrypt")) {
            // The key text is turned into a digest, which is what enciphers the value.
            print(encrypt_key_text(toCipherBytes(value), key_derivation_digest(keyText)));
        } else if (command == QLatin1String("key-decrypt")) {
            print(fromCipherBytes(decrypt_key_text(value, key_derivation_digest(keyText))));
        } else if (command == QLatin1String("address")) {
            // address works in two steps: decipher the AES key text from this key-text form, then
            // encipher the host with it.
            const QString aesKeyCipher = parser.isSet(aesKeyCipherOption)
                ? parser.value(aesKeyCipherOption)
                : QString(deployment_defaults::aes_key_text_cipher);
            const QString aesKeyText
                = fromCipherBytes(decrypt_key_text(aesKeyCipher, key_derivation_digest(keyText)));
            // Always AES type 2 (AES-256); --key-type has no effect here.
            print(aes_encrypt_hex(toCipherBytes(value), aesKeyText, 2));
        } else {
            return report(QStringLiteral("Unknown command \"%1\".\n").arg(command) + usage);
        }
    } catch (const Failure& failure) {
        return report(failure.className() + QStringLiteral(": ") + failure.message());
    }
    return 0;
}
