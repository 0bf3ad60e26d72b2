#pragma once

#include "catalogue/catalogue_query_builder.h"
#include "catalogue/catalogue_result_model.h"
#include "catalogue/catalogue_route_groups.h"
#include "catalogue/catalogue_search_page.h"
#include "catalogue/criteria_grid.h"
#include "catalogue/quick_search.h"
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "common/login_flow.h"
#include "data/credentials.h"
#include "data/data_module.h"
#include "data/query.h"
#include "data/result_set.h"
#include "data/text_utils.h"
#include "session/session_state.h"
#include "test_site.h"
#include "wait_frame_recorder.h"

#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <memory>

// A customer logged in on a local site and an "Arama" page made as the main window makes it:
// the passive-supplier filter built from the server's two functions, the pick lists of
// `hizli_acilis`, the page current unless a test says otherwise. The connection's waits (the
// wait frame) are recorded.
class SearchPageFixture final
{
public:
    static constexpr auto kCustomer = "120.01.001";

    bool create(const QString& name)
    {
        BrowserPane::setWebEngineEnabled(false);
        if (!m_site.create(name))
            return false;
        if (!m_site.logInCustomer(QString::fromLatin1(kCustomer)))
            qFatal("the customer login failed");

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
        q.setSql(QStringLiteral("select tedarikciler, urun_grubu from hizli_acilis limit 1"));
        q.open();
        m_tdrk = q.text(QStringLiteral("tedarikciler")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        m_groups = q.text(QStringLiteral("urun_grubu")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return true;
    }

    std::unique_ptr<CatalogueSearchPage> makePage()
    {
        current = true;
        pageSelections = 0;
        waitFrame.clear();
        m_waitFrameRecorder = std::make_unique<WaitFrameRecorder>(MyConnection1(), waitFrame);
        CatalogueSearchContext context(PageContext { MyConnection1(), session_state() });
        filterOverride.clear();
        context.passive_supplier_filter
            = [this] { return filterOverride.isEmpty() ? m_filter : filterOverride; };
        context.tdrk_items = [this] { return m_tdrk; };
        context.ana_urun_grubu_items = [this] { return m_groups; };
        context.is_current_page = [this] { return current; };
        context.select_search_page = [this] { ++pageSelections; };
        auto page = std::make_unique<CatalogueSearchPage>(context);
        page->resize(1200, 800);
        page->show();
        page->activateWindow();
        if (!QTest::qWaitForWindowActive(page.get()))
            qWarning("the page did not become active");
        return page;
    }

    // The page's waits are no longer recorded.
    void forgetWaitFrame() { m_waitFrameRecorder.reset(); }

    QString admin(const QString& sql) const { return m_site.db().adminSql(sql); }
    TestSite& site() { return m_site; }
    const QString& filter() const { return m_filter; }
    const QStringList& tdrkItems() const { return m_tdrk; }
    const QStringList& groupItems() const { return m_groups; }

    // Types the characters one key at a time, as a keyboard would (any letter, Turkish ones
    // included).
    static void type(QWidget* w, const QString& text)
    {
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }

    // The keys (`artis`) of the page's result, in order.
    static QList<qint64> resultKeys(const CatalogueSearchPage& page)
    {
        QList<qint64> out;
        const ResultSet* r = page.klasik_arama()->result();
        if (!r)
            return out;
        const int column = r->columnIndex(QStringLiteral("artis"));
        for (int i = 0; i < r->rowCount(); ++i)
            out << r->integer(i, column);
        return out;
    }

    QSet<qint64> adminKeys(const QString& sql) const
    {
        QSet<qint64> out;
        const QStringList lines = admin(sql).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& l : lines)
            out.insert(l.toLongLong());
        return out;
    }

    // The newest row of the search log: "arama|sonuc_sayisi|paket_cari_id|plasiyermi".
    QString lastLogRow() const
    {
        return admin(QStringLiteral("select concat_ws('|', arama, sonuc_sayisi, paket_cari_id, plasiyermi) "
                                    "from tb_kart_arama_gecmisi order by artis desc limit 1"));
    }
    int logRows() const
    {
        return admin(QStringLiteral("select count(*) from tb_kart_arama_gecmisi")).toInt();
    }

    bool current = true;
    int pageSelections = 0;
    // a passive-supplier filter in place of the server's, when not empty
    QString filterOverride;
    QStringList waitFrame;

private:
    std::unique_ptr<WaitFrameRecorder> m_waitFrameRecorder;
    mutable TestSite m_site;
    QString m_filter;
    QStringList m_tdrk;
    QStringList m_groups;
};
