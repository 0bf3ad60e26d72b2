#pragma once

#include <QByteArray>
#include <QString>

struct DeploymentSettings;

// Release signatures: Ed25519 over the bytes of the update manifest. A public key travels as
// the base64 text of its 32 bytes; a signature as the base64 text of its 64 bytes; the
// publisher's private key stays in a PEM file of its own (never in the source tree).

// The public key built into this program (the build setting DERVANI_RELEASE_PUBLIC_KEY),
// as base64 text.
QString builtin_release_public_key();

// The public key that releases must be signed with: [kurulum] "guncelleme_anahtari" when the
// deployment names one, else the built-in key. Raw 32 bytes; empty when the named key is not
// a key (then no release verifies).
QByteArray trusted_release_key(const DeploymentSettings& settings);

// The raw 32 bytes of a base64 public key text; empty when the text is not one.
QByteArray decode_release_public_key(const QString& base64);

// Whether `signature` (base64 text, blanks around it ignored) is the Ed25519 signature of
// `data` under `publicKey` (raw 32 bytes). On false, *error says why.
bool verify_release_signature(const QByteArray& data, const QByteArray& signature,
    const QByteArray& publicKey, QString* error = nullptr);

// A new key pair: the private key in PEM form and the public key as base64 text.
struct ReleaseKeyPair
{
    QByteArray private_pem;
    QString public_key;
};
ReleaseKeyPair generate_release_key();

// The base64 public key text of a PEM private key; empty with *error when it is not an
// Ed25519 private key.
QString release_public_key_of(const QByteArray& privatePem, QString* error = nullptr);

// The base64 signature text of `data` under a PEM private key; empty with *error on failure.
QByteArray sign_release(const QByteArray& data, const QByteArray& privatePem, QString* error = nullptr);
