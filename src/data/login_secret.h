#pragma once

#include <QString>

// The password a customer's or sales representative's database account opens with: derived
// from the typed password, so that the one database password every copy of the program carries
// opens no account by itself. The server makes the same from the digests it stores
// (server/db/access/400_accounts.sql):
//
//   hex(HMAC-SHA256(key, digest ":" terminal ":" login code))
//
// key: the deployment's database password; digest: password_digest of the typed password;
// terminal: the workstation number of the customer's password column, kSalesRepTerminal for a
// sales representative; login code: the database user name. Texts as UTF-8.

// The terminal number a sales representative's secret is made with (his one password column).
inline constexpr int kSalesRepTerminal = -1;

// Lower-case hexadecimal MD5 digest of the password's UTF-8 bytes, as the server stores it.
QString password_digest(const QString& password);

// The secret from a stored or computed digest (64 lower-case hexadecimal digits).
QString login_secret_from_digest(
    const QString& key, const QString& loginCode, int terminalNo, const QString& digest);

// The secret of a typed password.
QString login_secret(const QString& key, const QString& loginCode, int terminalNo, const QString& password);
