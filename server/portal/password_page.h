#pragma once

#include "page_family.h"

#include <QString>

struct PortalRequest;
struct PortalResponse;

// The customer's password page, /sifremi_degistir.aspx?kod={encoded customer code}
// &terminal={encoded terminal number}. GET shows the form; POST of the form (eski_sifre,
// yeni_sifre, yeni_sifre_tekrar) changes the workstation's password column
// ("sifre" + terminal number) of the customer to the MD5 digest of the new password, when
// the old one matches. Passwords are taken in the form the login window sends them: the
// typed-character filter (Turkish letters to plain ones, no quotes or "%"), upper case,
// trimmed.
class PasswordPage final : public PageFamily
{
public:
    static constexpr int min_length = 4;
    static constexpr int max_length = 30;

    void addRoutes(PageRegistry& registry) override;

    static PortalResponse page(const PortalRequest& request);

    // A typed password in the form the login window sends it.
    static QString login_form(const QString& typed);
    // The stored form: lower-case hexadecimal MD5 of the UTF-8 text.
    static QString digest(const QString& password);
};
