// The main window's following of the customer: a sales representative's choice opened for the
// window's session, and the pages starting afresh for it or following it.
#include "app/tfiyat_ogrenme.h"
#include "basket/basket.h"
#include "basket/basket_page.h"
#include "basket/note_memo.h"
#include "catalogue/catalogue_search_page.h"
#include "catalogue/search_session_reads.h"
#include "common/failure_funnel.h"
#include "common/server_helpers.h"
#include "session/session_state.h"

void Tfiyat_ogrenme::followCustomerChanges()
{
    const auto reloadBasket = [this] { runPart(m_parts.reload_basket); };
    const auto clearNote = [this] { m_basketPage->orderNote()->clear(); };
    // the customer's own passive suppliers go with the customer
    const auto reloadFilter = [this] { load_passive_supplier_filter(); };

    // the search page as "Temizle" leaves it: rows, quick-search box, tick boxes, both result
    // queries, the dependent pick lists, and the page shown
    connect_guarded(
        this, &Tfiyat_ogrenme::customerReset, m_searchPage, [this] { m_searchPage->a_temizleExecute(); });
    connect_guarded(this, &Tfiyat_ogrenme::customerReset, this, [this] {
        const SessionState& st = m_session;
        setWindowTitle(st.cari_kodu + QStringLiteral(" - ") + st.unvani);
    });
    connect_guarded(this, &Tfiyat_ogrenme::customerReset, this, reloadBasket);
    connect_guarded(this, &Tfiyat_ogrenme::customerReset, m_basketPage, clearNote);
    connect_guarded(this, &Tfiyat_ogrenme::customerReset, this, reloadFilter);

    connect_guarded(
        this, &Tfiyat_ogrenme::basketCustomerOpened, this, [this] { setWindowTitle(m_session.unvani); });
    connect_guarded(
        this, &Tfiyat_ogrenme::basketCustomerOpened, this, [this] { loadReportTab(ReportTab::CariHesabim); });
    connect_guarded(this, &Tfiyat_ogrenme::basketCustomerOpened, this, reloadBasket);
    connect_guarded(this, &Tfiyat_ogrenme::basketCustomerOpened, m_basketPage, clearNote);
    connect_guarded(this, &Tfiyat_ogrenme::basketCustomerOpened, this, reloadFilter);
}

void Tfiyat_ogrenme::takeUpChosenCustomer(qint64 artis)
{
    const bool another = artis != m_session.cari_artis;
    if (another)
        m_basket->startEmpty();
    open_customer(m_connection, m_session, artis);
    if (another)
        emit customerReset();
}

void Tfiyat_ogrenme::takeUpBasketCustomer(qint64 artis)
{
    m_basket->startEmpty();
    open_customer(m_connection, m_session, artis);
    emit basketCustomerOpened();
}

void Tfiyat_ogrenme::load_passive_supplier_filter()
{
    passive_supplier_filter.clear();
    passive_supplier_filter = read_passive_supplier_filter(m_connection, m_session.cari_artis);
}
