#pragma once

#include "data/login_secret.h"

#include <QString>

class Connection;
struct SessionState;

// The server side of a login, after the connection is open: the version check and the
// lookup of a customer or a sales representative. Passwords never travel in statement text:
// the client sends the MD5 digest of the password (of its UTF-8 bytes, the bytes the server
// would hash on this connection) and the server compares it with the stored digest.

// "select versiyon from ayarlar" on `connection`: whether it is the database version of this
// program (program_identity()).
bool database_version_matches(Connection& connection);

enum class LoginOutcome
{
    Succeeded,
    // no row: wrong code or password
    Refused,
    // the customer row is a sales representative's ("plasiyermi" = "E")
    CustomerIsSalesRep,
    // the customer is passive ("aktif_pasif" = "P")
    CustomerPassive,
    // the sales representative's rights are revoked ("yetki_iptalmi" = "E")
    RightsRevoked,
};

// The statements of the two lookups (values quoted, the password as its digest). A terminal
// number outside 0-9999 throws a Failure instead of naming another column.
QString customer_login_sql(const QString& code, const QString& password, int terminalNo);
QString sales_rep_login_sql(const QString& code, const QString& password);

// Customer login on `connection`: looks the code up in `cari` with the password column of the
// terminal; on success opens the customer into `session` (is_sales_rep false). On any other
// outcome `session` is left as it was.
LoginOutcome customer_login(Connection& connection, SessionState& session, const QString& code,
    const QString& password, int terminalNo);

// Sales representative login against `plasiyer` on `connection`; on success fills the
// representative's fields of `session` (`typedCode` is the code field's untrimmed text). No
// customer is opened.
LoginOutcome sales_rep_login(Connection& connection, SessionState& session, const QString& code,
    const QString& password, const QString& typedCode);
