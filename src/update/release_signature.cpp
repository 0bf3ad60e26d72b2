/*
 * Signs and verifies update manifests with Ed25519 through OpenSSL's EVP interface. Publishing
 * reads a PEM private key through readPrivateKey to generate, derive or sign. Verifying builds a
 * key straight from the 32 raw bytes that decode_release_public_key or trusted_release_key return.
 * OpenSSL objects are held in unique_ptrs with their matching free functions, so every early
 * return releases them. Failures go into the optional *error, and opensslError takes the first
 * queued OpenSSL error and empties the queue.
 */
#include "release_signature.h"

#include "data/deployment_settings.h"

#include <memory>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#ifndef DERVANI_RELEASE_PUBLIC_KEY
#error "DERVANI_RELEASE_PUBLIC_KEY: the build names the public key of the program's releases"
#endif

namespace {

// Fixed by Ed25519: a 32-byte public key and a 64-byte signature.
constexpr int public_key_size = 32;
constexpr int signature_size = 64;

struct PkeyFree
{
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdCtxFree
{
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
struct BioFree
{
    void operator()(BIO* b) const { BIO_free(b); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;
using Bio = std::unique_ptr<BIO, BioFree>;

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QString opensslError()
{
    // ERR_get_error pops the earliest queued error. ERR_clear_error drops the rest, so a later
    // call does not report a stale error.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return QStringLiteral("OpenSSL hatası");
    char buffer[256];
    // ERR_error_string_n truncates the message to the buffer and always terminates it.
    ERR_error_string_n(code, buffer, sizeof buffer);
    return QString::fromLatin1(buffer);
}

Pkey readPrivateKey(const QByteArray& pem, QString* error)
{
    // A memory BIO reading pem's bytes; pem outlives it, since both end with this call.
    Bio bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    if (!bio) {
        setError(error, opensslError());
        return {};
    }
    Pkey key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    if (!key) {
        setError(error, QStringLiteral("özel anahtar okunamadı: ") + opensslError());
        return {};
    }
    // A PEM that parses but holds another key type, for example RSA, is refused here.
    if (EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) {
        setError(error, QStringLiteral("özel anahtar bir Ed25519 anahtarı değil"));
        return {};
    }
    return key;
}

QString publicKeyText(EVP_PKEY* key)
{
    unsigned char raw[public_key_size];
    size_t length = sizeof raw;
    // Refuses any key whose raw public form is not exactly 32 bytes.
    if (EVP_PKEY_get_raw_public_key(key, raw, &length) != 1 || length != sizeof raw)
        return {};
    // The 32 bytes become 44 base64 characters.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(raw), public_key_size).toBase64());
}

} // namespace

QString builtin_release_public_key()
{
    return QStringLiteral(DERVANI_RELEASE_PUBLIC_KEY);
}

QByteArray decode_release_public_key(const QString& base64)
{
    // Blanks around the text are trimmed. AbortOnBase64DecodingErrors fails on any character
    // outside the alphabet instead of skipping it.
    const auto decoded = QByteArray::fromBase64Encoding(
        base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Valid base64 of another length is refused too, for example a 64-byte signature.
    if (!decoded || decoded.decoded.size() != public_key_size)
        return {};
    return decoded.decoded;
}

QByteArray trusted_release_key(const DeploymentSettings& settings)
{
    // An empty or blank setting selects the built-in key. A setting that does not decode yields an
    // empty key rather than the built-in one.
    const QString named = settings.release_public_key.trimmed();
    return decode_release_public_key(named.isEmpty() ? builtin_release_public_key() : named);
}

bool verify_release_signature(
    const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey, QString* error)
{
    // Checked first: EVP_PKEY_new_raw_public_key reads exactly 32 bytes from publicKey.
    if (publicKey.size() != public_key_size) {
        setError(error, QStringLiteral("güvenilen açık anahtar geçersiz"));
        return false;
    }
    const auto decoded
        = QByteArray::fromBase64Encoding(signature.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != signature_size) {
        setError(error, QStringLiteral("imza biçimi geçersiz"));
        return false;
    }
    Pkey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
        reinterpret_cast<const unsigned char*>(publicKey.constData()), public_key_size));
    MdCtx ctx(EVP_MD_CTX_new());
    // Ed25519 takes no separate digest. The md argument is null, and the whole message goes to one
    // EVP_DigestVerify call.
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        setError(error, opensslError());
        return false;
    }
    const int verified = EVP_DigestVerify(ctx.get(),
        reinterpret_cast<const unsigned char*>(decoded.decoded.constData()), signature_size,
        reinterpret_cast<const unsigned char*>(data.constData()), static_cast<size_t>(data.size()));
    // A failed verification leaves entries on the error queue; clearing them keeps them out of a
    // later opensslError.
    ERR_clear_error();
    if (verified != 1) {
        setError(error, QStringLiteral("imza bu anahtarla doğrulanmadı"));
        return false;
    }
    return true;
}

ReleaseKeyPair generate_release_key()
{
    EVP_PKEY* raw = nullptr;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
        EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), &EVP_PKEY_CTX_free);
    // On failure the returned pair is empty, so callers see an empty private_pem.
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &raw) != 1)
        return {};
    Pkey key(raw);
    Bio bio(BIO_new(BIO_s_mem()));
    // The PEM is written without a cipher or password.
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return {};
    char* data = nullptr;
    // BIO_get_mem_data only points into the BIO's buffer. The bytes are copied into private_pem
    // before bio is freed on return.
    const long length = BIO_get_mem_data(bio.get(), &data);
    ReleaseKeyPair pair;
    pair.private_pem = QByteArray(data, static_cast<qsizetype>(length));
    pair.public_key = publicKeyText(key.get());
    return pair;
}

QString release_public_key_of(const QByteArray& privatePem, QString* error)
{
    const Pkey key = readPrivateKey(privatePem, error);
    return key ? publicKeyText(key.get()) : QString();
}

QByteArray sign_release(const QByteArray& data, const QByteArray& privatePem, QString* error)
{
    const Pkey key = readPrivateKey(privatePem, error);
    if (!key)
        return {};
    MdCtx ctx(EVP_MD_CTX_new());
    unsigned char signature[signature_size];
    size_t length = sizeof signature;
    // Ed25519 signs in one call: EVP_DigestSign over the whole data, with no digest named at init.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1
        || EVP_DigestSign(ctx.get(), signature, &length,
               reinterpret_cast<const unsigned char*>(data.constData()), static_cast<size_t>(data.size()))
            != 1) {
        setError(error, opensslError());
        return {};
    }
    // For Ed25519, length comes back as 64, giving 88 base64 characters.
    return QByteArray(reinterpret_cast<const char*>(signature), static_cast<qsizetype>(length)).toBase64();
}
