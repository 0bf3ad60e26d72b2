/*
 * A dialog hosting a BrowserPane for one portal page. Callers set page_kind and the keys, then
 * call showModalViewer or showModelessViewer; both run FormShow, which loads only once until
 * reloadPage clears m_loaded. FormShow builds the address with page_viewer_address, using a
 * ServerPortalEncoder over a local Query, and navigates. A static list of QPointers records every
 * viewer built until forgetOpenedViewers clears it.
 */
#include "tstok_analizi.h"

#include "catalogue/portal_pages.h"
#include "catalogue/server_portal_encoder.h"
#include "catalogue/still_open.h"
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "common/failure_funnel.h"
#include "data/query.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QList<QPointer<Tstok_analizi>>& opened()
{
    // Entries are not removed when a viewer is destroyed; they turn null, and still_open skips
    // them.
    static QList<QPointer<Tstok_analizi>> list;
    return list;
}

} // namespace

Tstok_analizi::Tstok_analizi(PageContext page, QWidget* parent)
    : QDialog(parent)
    , m_page(page)
{
    setObjectName(QStringLiteral("Tstok_analizi"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1005, 557);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    m_find = new QPushButton(
        style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("Ara Bul"), this);
    m_find->setObjectName(QStringLiteral("cxButton2"));
    m_print
        = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Yazdır"), this);
    m_print->setObjectName(QStringLiteral("cxButton1"));
    m_weeklyToBasket = new QPushButton(QStringLiteral("Haftalık Sipariş Listesini Sepete Aktar"), this);
    m_weeklyToBasket->setObjectName(QStringLiteral("cxButton3"));
    m_weeklyToBasket->hide();
    // Auto-default is off, so Enter in the dialog does not press one of these buttons.
    for (QPushButton* b : { m_find, m_print, m_weeklyToBasket }) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    bar->addStretch();
    layout->addLayout(bar);
    m_pane = new BrowserPane(this);
    m_pane->setObjectName(QStringLiteral("WebBrowser1"));
    layout->addWidget(m_pane, 1);
    connect_guarded(m_find, &QPushButton::clicked, this, [this] { m_pane->findInPage(); });
    connect_guarded(m_print, &QPushButton::clicked, this, [this] { m_pane->printPreview(); });
    // The button simply re-emits the signal, so whoever is connected to it handles the basket.
    connect(m_weeklyToBasket, &QPushButton::clicked, this, &Tstok_analizi::weeklyListToBasketRequested);
    opened().append(this);
}

QList<Tstok_analizi*> Tstok_analizi::openedViewers()
{
    return still_open(opened());
}

void Tstok_analizi::forgetOpenedViewers()
{
    opened().clear();
}

void Tstok_analizi::FormShow()
{
    // Repeat calls from the show paths do nothing; reloadPage clears the flag to force a new load.
    if (m_loaded)
        return;
    m_loaded = true;
    m_pane->showLoadingPlaceholder();
    // the weekly list is moved into the basket from its own page only
    m_weeklyToBasket->setVisible(page_kind == page_kinds::haftalik_siparisler
        && isSignalConnected(QMetaMethod::fromSignal(&Tstok_analizi::weeklyListToBasketRequested)));
    // The query and the encoder live only for this call; the encoder holds references to both.
    Query query(m_page.connection);
    ServerPortalEncoder encoder(m_page.connection, query);
    m_pane->navigate(page_viewer_address(
        page_kind, stock_key, proforma_key, portal_values_from_session(m_page.session), encoder));
}

void Tstok_analizi::reloadPage()
{
    m_loaded = false;
    FormShow();
}

void Tstok_analizi::showModalViewer()
{
    // The page is loaded before DialogHook runs, so the address it is given is the one just
    // navigated to.
    guarded([this] { FormShow(); });
    // When DialogHook::run returns a result the dialog is closed here, which also frees it.
    if (DialogHook::run(*this, m_pane->lastAddress()))
        close();
}

void Tstok_analizi::showModelessViewer()
{
    guarded([this] { FormShow(); });
    // The modeless path records the viewer's name, title and address with DialogHook and then
    // shows it beside the main window.
    DialogHook::record(objectName(), windowTitle(), m_pane->lastAddress());
    show();
}

void Tstok_analizi::keyPressEvent(QKeyEvent* event)
{
    // Esc closes the dialog and so frees it; other keys keep the default dialog handling.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
