#pragma once

#include <QString>

class Connection;

// The statements of the password page (password_page.h); the page writes the HTML.
namespace PasswordQueries {

// Whether the workstation number has a password column ("fn_portal_sifre_terminali"); false
// for a number outside 0-9999 without asking.
bool terminal_has_password(Connection& db, qint64 terminal);
// Changes the customer's password of the workstation when `oldDigest` is its present one
// ("pr_portal_sifre_degistir", digests as the login sends them); whether it was changed.
bool change_password(
    Connection& db, qint64 cariArtis, qint64 terminal, const QString& oldDigest, const QString& newDigest);

} // namespace PasswordQueries
