#pragma once

#include "portal_response.h"

#include <QList>
#include <QPair>
#include <QString>

struct ReportCustomer;

// One report page of the portal in the common layout: a heading, an optional strip naming the
// customer, the page's sections and a footer with the time the page was made. Compact pages
// (the small panes of the add dialog) leave the footer out and use tighter spacing.
class ReportPage final
{
public:
    explicit ReportPage(QString title);

    void setCompact(bool compact) { m_compact = compact; }
    // The strip under the heading: "120.01.001 · Güneş Oto Yedek Parça Ltd. Şti.".
    void setCustomer(const ReportCustomer& customer);
    void setStrip(const QString& text) { m_strip = text; }

    void addHeading(const QString& text);
    void addParagraph(const QString& text, const QString& cssClass = QString());
    void addHtml(const QString& html) { m_body += html; }
    // Boxes of label and value (plain texts), side by side.
    void addSummary(const QList<QPair<QString, QString>>& items);
    // A two-column table of label and value (plain texts).
    void addFacts(const QList<QPair<QString, QString>>& facts);

    QString document() const;
    PortalResponse response(PortalResponse::Status status = PortalResponse::Status::Ok) const;

    // A page that only says that the thing asked for is not there (404).
    static PortalResponse notFound(const QString& heading, const QString& message);
    // A customer key that names no customer: the same answer as a customer the key's owner may
    // not see (PortalResponse::invalidKey, 403), so that nothing tells the two apart.
    static PortalResponse unknownCustomer();

private:
    QString m_title;
    QString m_strip;
    QString m_body;
    bool m_compact = false;
};
