#include "web_key.h"

#include <QStringDecoder>

#include <openssl/evp.h>

#include <memory>

namespace {

constexpr int block_size = 16;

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
    if (key16.size() != block_size)
        return std::nullopt;
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return std::nullopt;
    const auto* key = reinterpret_cast<const unsigned char*>(key16.constData());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    QByteArray out(input.size() + block_size, Qt::Uninitialized);
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(input.constData()),
                         static_cast<int>(input.size()))
        != 1)
        return std::nullopt;
    int tail = 0;
    if (EVP_CipherFinal_ex(ctx.get(), outBytes + written, &tail) != 1)
        return std::nullopt;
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

std::optional<QString> decode_web_key(const QString& hex, const QByteArray& key16)
{
    // QByteArray::fromHex skips anything that is not a digit, so the text is checked first.
    if (hex.isEmpty() || hex.size() % (2 * block_size) != 0)
        return std::nullopt;
    for (const QChar c : hex) {
        if (!is_hex_digit(c))
            return std::nullopt;
    }
    const std::optional<QByteArray> plain = aes_128_ecb(QByteArray::fromHex(hex.toLatin1()), key16, false);
    if (!plain || !plain->startsWith(marker()))
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString value = utf8(QByteArrayView(*plain).sliced(marker().size()));
    if (utf8.hasError())
        return std::nullopt;
    return value;
}

QString encode_web_key(const QString& value, const QByteArray& key16)
{
    const std::optional<QByteArray> cipher = aes_128_ecb(marker() + value.toUtf8(), key16, true);
    return cipher ? QString::fromLatin1(cipher->toHex()) : QString();
}
