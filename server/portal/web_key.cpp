/*
 * Encodes and decodes the portal's address keys. The setting text yields an AES key by folding and
 * a check key as raw bytes. encode_web_key builds the plain text, enciphers it and appends the
 * check code. decode_web_key undoes this in a strict order: it checks the shape, then the check
 * code, then deciphers, then parses. Every failure on the decode path gives nullopt rather than a
 * partial result. OpenSSL does the cipher work through a context that unique_ptr frees.
 */
#include "web_key.h"

#include <QCryptographicHash>
#include <QStringDecoder>
#include <memory>
#include <openssl/evp.h>

namespace {

constexpr int block_size = 16;

// A function-local static, built once on first use, so it is ready whichever static initialisation
// runs first.
const QByteArray& marker()
{
    static const QByteArray m = QByteArrayLiteral("D:");
    return m;
}

struct CipherContextFree
{
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// AES-128-ECB with PKCS#7 padding; nullopt when OpenSSL refuses (bad padding on decryption).
std::optional<QByteArray> aes_128_ecb(const QByteArray& input, const QByteArray& key16, bool encrypt)
{
    // A key of any length other than 16 bytes is refused before OpenSSL is touched.
    if (key16.size() != block_size)
        return std::nullopt;
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return std::nullopt;
    const auto* key = reinterpret_cast<const unsigned char*>(key16.constData());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // One spare block leaves room for the padding block that encryption adds; decryption only ever
    // shrinks the data. For a 20-byte input, encryption writes 16 bytes in update and 16 in final.
    QByteArray out(input.size() + block_size, Qt::Uninitialized);
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), outBytes, &written,
            reinterpret_cast<const unsigned char*>(input.constData()), static_cast<int>(input.size()))
        != 1)
        return std::nullopt;
    int tail = 0;
    if (EVP_CipherFinal_ex(ctx.get(), outBytes + written, &tail) != 1)
        return std::nullopt;
    // Drops the unused tail, so the 20-byte example keeps 32 bytes.
    out.truncate(written + tail);
    return out;
}

bool is_hex_digit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

} // namespace

QByteArray web_key_from_text(const QString& keyText)
{
    QByteArray key(block_size, '\0');
    const QByteArray bytes = keyText.toUtf8();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        key[i % block_size] = static_cast<char>(key.at(i % block_size) ^ bytes.at(i));
    return key;
}

WebKey WebKey::fromText(const QString& keyText)
{
    return { web_key_from_text(keyText), keyText.toUtf8() };
}

QString web_key_check_code(const QString& cipherHex, const WebKey& key)
{
    // The digest covers the check key followed by the cipher digits exactly as passed, so callers
    // must pass lower-case digits to match the encoder's code.
    const QByteArray digest
        = QCryptographicHash::hash(key.checkKey + cipherHex.toLatin1(), QCryptographicHash::Sha256).toHex();
    return QString::fromLatin1(digest.left(web_key_check_digits));
}

std::optional<WebKeyContent> decode_web_key(const QString& key, const WebKey& webKey)
{
    if (!webKey.isValid())
        return std::nullopt;
    // QByteArray::fromHex skips anything that is not a digit, so the text is checked first.
    const qsizetype cipherDigits = key.size() - web_key_check_digits;
    // Two digits per byte and 16 bytes per block make whole blocks multiples of 32 digits. A
    // one-block key is therefore 32 + 16 = 48 characters, and any key with 16 characters or fewer,
    // or with a partial block, is refused.
    if (cipherDigits <= 0 || cipherDigits % (2 * block_size) != 0)
        return std::nullopt;
    // The whole key, check code included, is tested here; otherwise fromHex would silently skip
    // stray characters.
    for (const QChar c : key) {
        if (!is_hex_digit(c))
            return std::nullopt;
    }
    // Lower-cased because both check codes are computed over lower-case digits; this is what lets
    // keys in either case pass.
    const QString cipherHex = key.left(cipherDigits).toLower();
    const QByteArray expected = web_key_check_code(cipherHex, webKey).toLatin1();
    const QByteArray given = key.mid(cipherDigits).toLower().toLatin1();
    // compared in constant time: no early exit on the first differing digit
    unsigned char difference = 0;
    // Both sides are exactly 16 characters here: the length test fixed the tail's size, and the
    // expected code is cut to 16 digits.
    for (qsizetype i = 0; i < web_key_check_digits; ++i)
        difference |= static_cast<unsigned char>(expected.at(i) ^ given.at(i));
    if (difference != 0)
        return std::nullopt;

    const std::optional<QByteArray> plain
        = aes_128_ecb(QByteArray::fromHex(cipherHex.toLatin1()), webKey.cipherKey, false);
    // Deciphering happens only after the check code matched. Bad padding or a missing marker gives
    // nullopt.
    if (!plain || !plain->startsWith(marker()))
        return std::nullopt;
    // "{made}:{owner hex}:{value}"
    const QByteArrayView rest = QByteArrayView(*plain).sliced(marker().size());
    const qsizetype timeEnd = rest.indexOf(':');
    // The time must have 1 to 12 digits before the first colon; the upper bound also keeps
    // toLongLong within range.
    if (timeEnd < 1 || timeEnd > 12)
        return std::nullopt;
    // The value is everything after the second colon, so it may itself contain colons.
    const qsizetype ownerEnd = rest.indexOf(':', timeEnd + 1);
    if (ownerEnd < 0)
        return std::nullopt;
    const QByteArrayView madeDigits = rest.first(timeEnd);
    const QByteArrayView ownerDigits = rest.sliced(timeEnd + 1, ownerEnd - timeEnd - 1);
    for (const char c : madeDigits) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    // An odd digit count cannot make whole bytes, and fromHex would otherwise accept it.
    if (ownerDigits.size() % 2 != 0)
        return std::nullopt;
    for (const char c : ownerDigits) {
        if (!is_hex_digit(QLatin1Char(c)))
            return std::nullopt;
    }
    WebKeyContent content;
    content.made = madeDigits.toByteArray().toLongLong();
    // Stateless decoders report invalid UTF-8 through hasError instead of carrying bytes over. One
    // decoder per field keeps the two error flags apart.
    const auto flags = QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;
    QStringDecoder ownerText(QStringDecoder::Utf8, flags);
    content.owner = ownerText(QByteArray::fromHex(ownerDigits.toByteArray()));
    QStringDecoder valueText(QStringDecoder::Utf8, flags);
    content.value = valueText(rest.sliced(ownerEnd + 1));
    if (ownerText.hasError() || valueText.hasError())
        return std::nullopt;
    return content;
}

QString encode_web_key(const WebKeyContent& content, const WebKey& webKey)
{
    // The owner is hex-encoded so that a colon in a login cannot break the colon-separated parse
    // in decode_web_key; the value needs no such care because it comes last.
    const QByteArray plain = marker() + QByteArray::number(content.made) + ':'
        + content.owner.toUtf8().toHex() + ':' + content.value.toUtf8();
    const std::optional<QByteArray> cipher = aes_128_ecb(plain, webKey.cipherKey, true);
    // An empty string signals that encryption failed, for example when the cipher key is not 16
    // bytes.
    if (!cipher)
        return QString();
    const QString cipherHex = QString::fromLatin1(cipher->toHex());
    return cipherHex + web_key_check_code(cipherHex, webKey);
}
