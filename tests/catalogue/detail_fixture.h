#pragma once

#include "catalogue/catalogue_query_builder.h"
#include "catalogue/catalogue_result_model.h"
#include "common/browser_pane.h"
#include "common/login_flow.h"
#include "data/credentials.h"
#include "data/data_module.h"
#include "data/query.h"
#include "data/text_utils.h"
#include "session/session_state.h"
#include "test_site.h"
#include "wait_frame_recorder.h"

#include <QStringList>
#include <memory>

// A customer (or a sales representative working for that customer) logged in on a local site,
// with the main window's passive-supplier filter built as the main window builds it, and
// helpers to open priced results of chosen items as a search would.
class DetailFixture final
{
public:
    static constexpr auto kCustomer = "120.01.001";

    bool create(const QString& name, int catalogueSize = 2000)
    {
        BrowserPane::setWebEngineEnabled(false);
        if (!m_site.create(name, catalogueSize))
            return false;
        loginCustomer();
        return true;
    }

    void loginCustomer()
    {
        if (!m_site.logInCustomer(QString::fromLatin1(kCustomer)))
            qFatal("the customer login failed");
        buildFilter();
    }

    // The waits of the program's connection (the wait frame), recorded from now on.
    void recordWaitFrame()
    {
        m_waitFrame.clear();
        m_waitFrameRecorder = std::make_unique<WaitFrameRecorder>(MyConnection1(), m_waitFrame);
    }
    const QStringList& waitFrame() const { return m_waitFrame; }

    TestSite& site() { return m_site; }
    const QString& filter() const { return m_filter; }
    QString adminSql(const QString& sql) { return m_site.db().adminSql(sql).trimmed(); }
    // A value as an address key shows it once opened: keys carry their owner and the time they
    // were made, so the program's addresses are compared with their keys opened (opened()).
    static QString code(const QString& value) { return u'{' + value + u'}'; }
    QString opened(const QString& address) { return m_site.db().withKeysOpened(address); }

    // The priced rows of the given items, in the order of `where` (a condition on
    // vw_memory_stok), as the search page opens them.
    void open(
        CatalogueResultModel& model, const QString& where, const QString& order = QStringLiteral("artis"))
    {
        const QString rest = QStringLiteral(" from vw_memory_stok  where ") + where
            + QStringLiteral(" order by ") + order + QStringLiteral(" limit 1500");
        Query q(MyConnection1());
        q.setSql(
            stok_sorgulama_statement(StockSelectList::Artis, rest, stock_query_customer(session_state())));
        q.open();
        model.setResult(q.takeResult());
    }

private:
    void buildFilter()
    {
        m_filter.clear();
        Query q(MyConnection1());
        q.setSql(QStringLiteral("select replace(pasif_tedarikci_listesi(),\",\",\" and \") as liste"));
        q.open();
        if (!q.isEmpty())
            m_filter = q.text(QStringLiteral("liste"));
        q.setSql(QStringLiteral("select fn_cari_pasif_tedarikci_listesi(%1) veri")
                     .arg(session_state().cari_artis));
        q.open();
        if (!q.isEmpty()) {
            const QString veri = q.text(QStringLiteral("veri"));
            m_filter = trim_text(m_filter).isEmpty() ? veri : m_filter + QStringLiteral(" and ") + veri;
        }
    }

    TestSite m_site;
    QString m_filter;
    QStringList m_waitFrame;
    std::unique_ptr<WaitFrameRecorder> m_waitFrameRecorder;
};
