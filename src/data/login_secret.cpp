#include "login_secret.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

QString password_digest(const QString& password)
{
    return QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString login_secret_from_digest(
    const QString& key, const QString& loginCode, int terminalNo, const QString& digest)
{
    // the digest has a fixed length and the number no colon: the parts cannot run into each other
    const QByteArray message
        = digest.toLower().toUtf8() + ':' + QByteArray::number(terminalNo) + ':' + loginCode.toUtf8();
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(message, key.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString login_secret(const QString& key, const QString& loginCode, int terminalNo, const QString& password)
{
    return login_secret_from_digest(key, loginCode, terminalNo, password_digest(password));
}
