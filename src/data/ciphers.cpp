/*
 * Implements both credential cipher forms on OpenSSL: run_blocks does all the unpadded block work,
 * with ECB and a cut or padded key for the hex form, and CBC with a random initialisation block
 * for the base64 form. The hex and base64 parsers are written by hand and throw Failure on the
 * first bad character, as do all the other checks. Text becomes bytes through Windows-1254 before
 * it serves as a key or plain text.
 */
#include "data/ciphers.h"

#include "data/failure.h"
#include "platform/cp1254.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

constexpr int block_size = 16;
constexpr int length_prefix_size = 8;

[[noreturn]] void fail(const QString& text)
{
    throw Failure(QStringLiteral("CipherError"), text);
}

struct CipherContextDeleter
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// Runs whole blocks through the cipher without padding; data.size() is a multiple of 16.
QByteArray run_blocks(const EVP_CIPHER* cipher, bool encrypt, const QByteArray& key, const QByteArray& iv,
    const QByteArray& data)
{
    Q_ASSERT(data.size() % block_size == 0);
    QByteArray out;
    if (data.isEmpty())
        return out;

    // The unique_ptr frees the context on every path, the throws below included.
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context)
        fail(QStringLiteral("Cipher context could not be created"));
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.constData());
    // ECB calls pass no initialisation block, which reaches OpenSSL as a null pointer.
    const auto* ivBytes = iv.isEmpty() ? nullptr : reinterpret_cast<const unsigned char*>(iv.constData());
    if (EVP_CipherInit_ex(context.get(), cipher, nullptr, keyBytes, ivBytes, encrypt ? 1 : 0) != 1)
        fail(QStringLiteral("Cipher could not be initialised"));
    // Padding is off: callers pad themselves, and the data must stay a whole number of blocks.
    EVP_CIPHER_CTX_set_padding(context.get(), 0);

    // One block of spare room for OpenSSL's output; with padding off the final step writes
    // nothing, and the resize trims the array back.
    out.resize(data.size() + block_size);
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    if (EVP_CipherUpdate(context.get(), outBytes, &written,
            reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()))
        != 1)
        fail(QStringLiteral("Cipher operation failed"));
    int tail = 0;
    if (EVP_CipherFinal_ex(context.get(), outBytes + written, &tail) != 1)
        fail(QStringLiteral("Cipher operation failed"));
    out.resize(written + tail);
    return out;
}

const EVP_CIPHER* ecb_cipher(int keyType)
{
    switch (keyType) {
    case 0:
        return EVP_aes_128_ecb();
    case 1:
        return EVP_aes_192_ecb();
    case 2:
        return EVP_aes_256_ecb();
    }
    // fail never returns, so no return is needed after the switch; any key type but 0, 1 or 2
    // throws.
    fail(QStringLiteral("Invalid key type %1").arg(keyType));
}

// The key text's bytes cut or zero-padded to the key size of the key type.
QByteArray aes_key(const QString& keyText, int keyType)
{
    const int size = EVP_CIPHER_key_length(ecb_cipher(keyType));
    // E.g. a 5-byte key text under type 0 gets 11 zero bytes; a 40-byte one under type 2 keeps its
    // first 32.
    QByteArray key = toCipherBytes(keyText).left(size);
    key.append(size - key.size(), '\0');
    return key;
}

int hex_digit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

QByteArray hex_to_bytes(const QString& hex)
{
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    // Two digits per byte, "0aFF" giving 0x0A and 0xFF; an odd length fails on its last single
    // digit.
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        const QString pair = hex.mid(i, 2);
        const int high = hex_digit(hex.at(i).unicode());
        const int low = i + 1 < hex.size() ? hex_digit(hex.at(i + 1).unicode()) : -1;
        if (high < 0 || low < 0)
            fail(QStringLiteral("'%1' is not a valid hexadecimal number").arg(pair));
        bytes.append(char(high * 16 + low));
    }
    return bytes;
}

void check_key16(const QByteArray& key16)
{
    if (key16.size() != block_size)
        fail(QStringLiteral("Invalid key size"));
}

// Standard base64 with "=" filler. Characters outside "+".."z" are refused, as are the
// characters inside that range that are not part of the alphabet and anything after the filler.
QByteArray base64_to_bytes(const QString& text)
{
    const QString invalid = QStringLiteral("Invalid Base64 Character");
    QByteArray bytes;
    bytes.reserve(text.size() * 3 / 4);
    quint32 bits = 0;
    int bitCount = 0;
    bool filler = false;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // Whitespace and line breaks fall outside this range and are refused too.
        if (c < 43 || c > 122)
            fail(invalid);
        if (c == u'=') {
            // A further '=' is skipped, but any other character after one fails.
            filler = true;
            continue;
        }
        int value = -1;
        if (c >= u'A' && c <= u'Z')
            value = c - u'A';
        else if (c >= u'a' && c <= u'z')
            value = c - u'a' + 26;
        else if (c >= u'0' && c <= u'9')
            value = c - u'0' + 52;
        else if (c == u'+')
            value = 62;
        else if (c == u'/')
            value = 63;
        if (value < 0 || filler)
            fail(invalid);
        // Only the lowest bitCount bits are still unread; older bits shift out of the 32
        // harmlessly. E.g. "QQ==": 16 then 16 give 12 bits, whose top 8 form 65.
        bits = (bits << 6) | quint32(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.append(char((bits >> bitCount) & 0xFF));
        }
    }
    return bytes;
}

} // namespace

QByteArray toCipherBytes(const QString& text)
{
    return cp1254_encode(text);
}

QString fromCipherBytes(const QByteArray& bytes)
{
    return cp1254_decode(bytes);
}

QString aes_decrypt_hex(const QString& hex, const QString& keyText, int keyType)
{
    const QByteArray bytes = hex_to_bytes(hex);
    // An empty text fails here, as does any text shorter than the prefix.
    if (bytes.size() < length_prefix_size)
        fail(QStringLiteral("Stream read error"));
    // The length prefix is read past; the result keeps the filler of the last block.
    const QByteArray blocks = bytes.mid(length_prefix_size);
    if (blocks.size() % block_size != 0)
        fail(QStringLiteral("Invalid buffer size for decryption"));
    // A prefix with no blocks gives an empty text without reaching OpenSSL.
    if (blocks.isEmpty())
        return QString();
    return fromCipherBytes(run_blocks(ecb_cipher(keyType), false, aes_key(keyText, keyType), {}, blocks));
}

QString aes_encrypt_hex(const QByteArray& plain, const QString& keyText, int keyType)
{
    QByteArray padded = plain;
    // Zeros up to the next multiple of 16: 20 bytes get 12, 16 bytes get none; an empty plain
    // gives only the prefix, 16 hex digits.
    padded.append((block_size - plain.size() % block_size) % block_size, '\0');

    QByteArray bytes(length_prefix_size, '\0');
    // The prefix records the unpadded size, written little-endian into the 8 zero bytes.
    qToLittleEndian<qint64>(plain.size(), bytes.data());
    bytes += run_blocks(ecb_cipher(keyType), true, aes_key(keyText, keyType), {}, padded);
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QByteArray decrypt_key_text(const QString& base64, const QByteArray& key16)
{
    check_key16(key16);
    const QByteArray bytes = base64_to_bytes(base64);
    // An initialisation block and a final block at least, all of them whole.
    if (bytes.size() < 2 * block_size || bytes.size() % block_size != 0)
        fail(QStringLiteral("Invalid file format"));

    const QByteArray iv = bytes.left(block_size);
    // The first block is the initialisation block; the rest are deciphered with it.
    const QByteArray plain = run_blocks(EVP_aes_128_cbc(), false, key16, iv, bytes.mid(block_size));

    const qsizetype finalStart = plain.size() - block_size;
    // The count is 0..15 for a sound cipher text; a wrong key gives any byte, which is cut
    // to the block's text part (the mismatch is not detected here).
    const int count = qMin(int(quint8(plain.at(plain.size() - 1))), block_size - 1);
    return plain.left(finalStart + count);
}

QString encrypt_key_text(const QByteArray& plain, const QByteArray& key16)
{
    check_key16(key16);
    QByteArray iv(block_size, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(iv.data()), block_size) != 1)
        fail(QStringLiteral("No random initialisation block available"));

    // E.g. 20 plain bytes: 16 go as a full block, and the final block holds the other 4, 11 zeros
    // and the count 4; 16 plain bytes give a final block of 15 zeros and the count 0.
    const qsizetype fullSize = plain.size() - plain.size() % block_size;
    const qsizetype remaining = plain.size() - fullSize;
    QByteArray data = plain.left(fullSize);
    QByteArray finalBlock = plain.mid(fullSize);
    finalBlock.append(block_size - 1 - remaining, '\0');
    finalBlock.append(char(remaining));
    data += finalBlock;

    // The initialisation block goes in front in clear, where decrypt_key_text takes it from.
    return QString::fromLatin1((iv + run_blocks(EVP_aes_128_cbc(), true, key16, iv, data)).toBase64());
}

QByteArray key_derivation_digest(const QString& keyText)
{
    // MD5 yields 16 bytes, the size check_key16 requires.
    return QCryptographicHash::hash(toCipherBytes(keyText), QCryptographicHash::Md5);
}
