/*
 * A report tab page: a button bar (find, print preview, reload) above a browser pane, with every
 * object name supplied by the caller. What the page shows is up to the loader given to setLoader;
 * both the reload button and load() just call it. All three button clicks are connected through
 * connect_guarded.
 */
#include "report_tab_page.h"

#include "common/browser_pane.h"
#include "common/failure_funnel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

ReportTabPage::ReportTabPage(const QString& paneName, const QString& findName, const QString& printName,
    const QString& reloadName, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto* bar = new QHBoxLayout;
    // Each button is parented to this page and added to bar, which the outer layout adopts at
    // addLayout.
    auto makeButton = [this, bar](const QString& name, const QString& caption, QStyle::StandardPixmap icon) {
        auto* b = new QPushButton(style()->standardIcon(icon), caption, this);
        b->setObjectName(name);
        b->setMinimumHeight(30);
        bar->addWidget(b);
        return b;
    };
    m_find = makeButton(findName, QStringLiteral("Ara Bul"), QStyle::SP_FileDialogContentsView);
    m_print = makeButton(printName, QStringLiteral("Yazdır"), QStyle::SP_DialogSaveButton);
    m_reload = makeButton(reloadName, QStringLiteral("Sayfayı Yenile"), QStyle::SP_BrowserReload);
    bar->addStretch();
    layout->addLayout(bar);
    m_pane = new BrowserPane(this);
    m_pane->setObjectName(paneName);
    layout->addWidget(m_pane, 1);

    connect_guarded(m_find, &QPushButton::clicked, this, [this] { m_pane->findInPage(); });
    connect_guarded(m_print, &QPushButton::clicked, this, [this] { m_pane->printPreview(); });
    connect_guarded(m_reload, &QPushButton::clicked, this, [this] { load(); });
}

void ReportTabPage::setLoader(std::function<void()> loader)
{
    m_loader = std::move(loader);
}

void ReportTabPage::load()
{
    // With no loader set, the function is empty and the call is skipped, so loading does nothing.
    if (m_loader)
        m_loader();
}
