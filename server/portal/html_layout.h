#pragma once

#include <QString>

// The portal's common page frame: Turkish, UTF-8, one small style sheet that reads well in
// the client's browser panes (narrow panes included) and prints cleanly.

struct HtmlPageOptions
{
    // Extra rules appended to the common style sheet.
    QString extraStyle;
    // Class of the body element ("compact" for the banner and the opening pages).
    QString bodyClass;
};

// A whole document; title is plain text (escaped here), bodyHtml is already HTML.
QString html_page(const QString& title, const QString& bodyHtml, const HtmlPageOptions& options = {});

// A page with a heading and one paragraph, both plain text.
QString html_message_page(const QString& heading, const QString& message);

// Plain text as HTML text (QString::toHtmlEscaped).
inline QString html_text(const QString& text)
{
    return text.toHtmlEscaped();
}
