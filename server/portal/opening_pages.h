#pragma once

#include "page_family.h"

#include <QString>
#include <QStringList>

// The opening pages of the login window, "/acilis/1.html" to "/acilis/9.html": one
// announcement each (news, campaigns, tips), small enough for the window's pane.
class OpeningPages final : public PageFamily
{
public:
    static constexpr int page_count = 9;

    struct Announcement
    {
        QString tag; // small label above the heading ("Kampanya", "İpucu", ...)
        QString heading;
        QString lead;
        QStringList points; // short bullet lines, may be empty
        QString accent; // CSS colour of the card's edge and heading
    };

    void addRoutes(PageRegistry& registry) override;

    // The announcement of page number (1 to page_count).
    static Announcement announcement(int number);
    // The whole page of an announcement.
    static QString page(const Announcement& announcement);
};
