#pragma once

#include <QString>
#include <QUrl>

// A "mailto:" address that opens the user's mail program with a new mail to `recipient`,
// with the subject and body filled in, for the user to review and send. Subject and body are
// percent-encoded as UTF-8 (line breaks as %0D%0A), so any text survives unchanged.
QUrl mailto_url(const QString& recipient, const QString& subject, const QString& body);
