#pragma once

#include "page_family.h"

#include <QDate>
#include <QString>

// The banner pane of the main window, "/banner": a one-line strip with the system's name,
// short notices and the day's date.
class BannerPage final : public PageFamily
{
public:
    void addRoutes(PageRegistry& registry) override;

    static QString page(const QDate& today);
};
