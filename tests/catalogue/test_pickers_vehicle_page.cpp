#include "app/tfiyat_ogrenme.h"
#include "catalogue/vehicle_picker_page.h"
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "common/failure_funnel.h"
#include "common/login_flow.h"
#include "common/tbekle.h"
#include "data/connection.h"
#include "data/credentials.h"
#include "data/data_module.h"
#include "data/result_set.h"
#include "session/session_state.h"
#include "test_pickers_fixture.h"
#include "test_site.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

// The "Araç" page inside the main window of a logged-in customer, against the reference
// database with a test vehicle: the chain of five lists down to the search, what a choice
// does to the lists after it, and choices without a selected item.
//
// The test vehicle ZZ MARKA / ZZ MODEL has the engines 1.4 TEST and 2.0 TEST; the items:
//   ZZV-A  ZZ GRUP / ZZ ALT     both engines   100 TL, points 10
//   ZZV-B  ZZ GRUP / ZZ ALT     2.0            250 TL, points 20
//   ZZV-C  ZZ GRUP / ZZ ALT 2   1.4
//   ZZV-F  ZZ GRUP / ZZ ALT 3   2.0
//   ZZV-G  ZZ GRUP 2 / ZZ ALT   2.0
//   ZZV-D  ZZ GRUP / ZZ ALT     1.4   supplier SWAG, passive for everybody
//   ZZV-E  ZZ GRUP / ZZ ALT     1.4   passive item
//   ZZV-H  ZZ GRUP / ZZ ALT     ZZ MODEL B 1.4
// and the brand ZZ BOS has no models.
class TestPickersVehiclePage final : public QObject
{
    Q_OBJECT

private:
    TestSite m_site;
    std::unique_ptr<Tfiyat_ogrenme> m_window;
    std::unique_ptr<QWidget> m_host;
    VehiclePickerPage* m_page = nullptr;
    QStringList m_events;
    std::unique_ptr<ResultSet> m_rows;

    enum class How
    {
        Enter,
        DoubleClick
    };

    QListWidget* list(int index) const
    {
        QListWidget* lists[] = { m_page->araba_marka(), m_page->araba_model(), m_page->araba_motor_tipleri(),
            m_page->arac_ana_urun_grubu(), m_page->arac_alt_urun_grubu1() };
        return lists[index];
    }

    QLabel* caption(int index) const
    {
        QLabel* captions[] = { m_page->marka_caption(), m_page->model_caption(), m_page->motor_tipi_caption(),
            m_page->arac_ana_urun_grubu_baslik(), m_page->arac_alt_urun_grubu_baslik1() };
        return captions[index];
    }

    static QStringList texts(const QListWidget* l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }

    // Every list's items and every caption, for comparing before and after.
    QStringList state() const
    {
        QStringList out;
        for (int i = 0; i < 5; ++i)
            out << texts(list(i)).join(QLatin1Char('|')) << caption(i)->text();
        return out;
    }

    // Selects `text` in the list and chooses it with Enter or a double click on the item.
    static void choose(QListWidget* l, const QString& text, How how = How::Enter)
    {
        const QList<QListWidgetItem*> found = l->findItems(text, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(text));
        l->setCurrentItem(found.first());
        QVERIFY(found.first()->isSelected());
        if (how == How::Enter)
            QTest::keyClick(l, Qt::Key_Return);
        else
            QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(found.first()).center());
    }

    void completeChain()
    {
        choose(list(0), QStringLiteral("ZZ MARKA"));
        choose(list(1), QStringLiteral("ZZ MODEL"));
        choose(list(2), QStringLiteral("1.4 TEST"));
        choose(list(3), QStringLiteral("ZZ GRUP"));
        choose(list(4), QStringLiteral("ZZ ALT"));
        QCOMPARE(caption(4)->text(), QStringLiteral("ZZ ALT"));
    }

    QStringList resultColumn(const QString& name) const
    {
        QStringList out;
        const int c = m_rows->columnIndex(name);
        for (int r = 0; r < m_rows->rowCount(); ++r)
            out << m_rows->text(r, c);
        return out;
    }

private slots:
    void initTestCase()
    {
        BrowserPane::setWebEngineEnabled(false);
        if (!m_site.create(QStringLiteral("test_pickers_vehicle_page")))
            QSKIP("no test database server (run through scripts/test)");

        PickerFixture f(m_site.db());
        const QStringList engines { QStringLiteral("1.4 TEST"), QStringLiteral("2.0 TEST") };
        f.addVehicle(QStringLiteral("ZZ MARKA"), { QStringLiteral("ZZ MODEL"), QStringLiteral("ZZ MODEL B") },
            engines);
        f.addVehicle(QStringLiteral("ZZ BOS"), {}, {});
        const QString grup = QStringLiteral("ZZ GRUP");
        const QString alt = QStringLiteral("ZZ ALT");
        const QString valeo = QStringLiteral("VALEO");
        f.addItem({ QStringLiteral("ZZV-A"), valeo, grup, alt, {}, QStringLiteral("100.00"),
            QStringLiteral("10") });
        f.addItem({ QStringLiteral("ZZV-B"), valeo, grup, alt, {}, QStringLiteral("250.00"),
            QStringLiteral("20") });
        f.addItem({ QStringLiteral("ZZV-C"), valeo, grup, QStringLiteral("ZZ ALT 2"), {} });
        f.addItem({ QStringLiteral("ZZV-F"), valeo, grup, QStringLiteral("ZZ ALT 3"), {} });
        f.addItem({ QStringLiteral("ZZV-G"), valeo, QStringLiteral("ZZ GRUP 2"), alt, {} });
        f.addItem({ QStringLiteral("ZZV-D"), QStringLiteral("SWAG"), grup, alt, {}, QStringLiteral("100.00"),
            QStringLiteral("50") });
        f.addItem({ QStringLiteral("ZZV-E"), valeo, grup, alt, {}, QStringLiteral("100.00"),
            QStringLiteral("60"), QStringLiteral("P") });
        f.addItem({ QStringLiteral("ZZV-H"), valeo, grup, alt, {}, QStringLiteral("100.00"),
            QStringLiteral("70") });
        const QString brand = QStringLiteral("ZZ MARKA");
        const QString model = QStringLiteral("ZZ MODEL");
        f.fit(QStringLiteral("ZZV-A"), brand, model, engines.at(0));
        f.fit(QStringLiteral("ZZV-A"), brand, model, engines.at(1));
        f.fit(QStringLiteral("ZZV-B"), brand, model, engines.at(1));
        f.fit(QStringLiteral("ZZV-C"), brand, model, engines.at(0));
        f.fit(QStringLiteral("ZZV-F"), brand, model, engines.at(1));
        f.fit(QStringLiteral("ZZV-G"), brand, model, engines.at(1));
        f.fit(QStringLiteral("ZZV-D"), brand, model, engines.at(0));
        f.fit(QStringLiteral("ZZV-E"), brand, model, engines.at(0));
        f.fit(QStringLiteral("ZZV-H"), brand, QStringLiteral("ZZ MODEL B"), engines.at(0));
        f.refresh();

        // a logged-in customer and the main window, the page in its "Araç" page as the window
        // will hold it
        QVERIFY(m_site.logInCustomer(QStringLiteral("120.01.001")));
        DialogHook::reset();
        DialogHook::queueAnswer(DialogAnswer::Ok); // the customer's opening message
        m_window = std::make_unique<Tfiyat_ogrenme>(MyConnection1(), session_state());
        Tfiyat_ogrenme* w = m_window.get();

        VehiclePickerContext context;
        context.brands = w->araba_marka();
        context.passive_supplier_filter = [w] { return w->passive_supplier_filter; };
        context.show_result = [this](std::unique_ptr<ResultSet> rows) {
            m_events << QStringLiteral("result");
            m_rows = std::move(rows);
        };
        // a page of the test's own beside the window's, so that the test sees its results
        m_host = std::make_unique<QWidget>();
        QWidget* host = m_host.get();
        auto* layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        m_page = new VehiclePickerPage(PageContext { MyConnection1(), session_state() }, context, host);
        layout->addWidget(m_page);

        // the window's wait frame, watched: the window follows the connection's waits first
        connect(&MyConnection1(), &Connection::waitStarted, host, [this, w] {
            m_events << (w->waitFrame()->isVisible() ? QStringLiteral("show wait frame")
                                                     : QStringLiteral("wait frame not shown"));
        });
        connect(&MyConnection1(), &Connection::waitEnded, host, [this, w] {
            m_events << (w->waitFrame()->isVisible() ? QStringLiteral("wait frame not hidden")
                                                     : QStringLiteral("hide wait frame"));
        });

        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        m_host->resize(1000, 500);
        m_host->show();
        m_host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    }

    void cleanupTestCase()
    {
        DialogHook::reset();
        m_host.reset();
        if (m_window)
            m_window->hide();
    }

    void init()
    {
        m_events.clear();
        m_rows.reset();
        m_page->setBrands(m_window->araba_marka());
    }

    // Five lists left to right under their titles, each with its caption panel (lime on
    // black); the brand list holds the window's brands, the others are empty.
    void layout()
    {
        const QStringList titles { QStringLiteral("Marka"), QStringLiteral("Model"),
            QStringLiteral("Motor Tipi"), QStringLiteral("Alt Ürün Grubu"),
            QStringLiteral("Alt Ürün Grubu 1") };
        for (int i = 0; i < 5; ++i) {
            const QLabel* title
                = m_page->findChild<QLabel*>(list(i)->objectName() + QStringLiteral("_panel"));
            QVERIFY(title);
            QCOMPARE(title->text(), titles.at(i));
            QVERIFY(title->geometry().bottom() < caption(i)->geometry().top());
            QVERIFY(caption(i)->geometry().bottom() < list(i)->geometry().top());
            QCOMPARE(caption(i)->palette().color(QPalette::Window), QColor(Qt::black));
            QCOMPARE(caption(i)->palette().color(QPalette::WindowText), QColor(0, 255, 0));
            QVERIFY(caption(i)->text().isEmpty());
            if (i > 0) {
                QVERIFY(list(i)->geometry().left() > list(i - 1)->geometry().right());
                QCOMPARE(list(i)->count(), 0);
            }
        }
        QCOMPARE(list(0)->objectName(), QStringLiteral("araba_marka"));
        QCOMPARE(caption(3)->objectName(), QStringLiteral("arac_ana_urun_grubu_baslik"));
        QCOMPARE(texts(list(0)), m_window->araba_marka());
        QVERIFY(texts(list(0)).contains(QStringLiteral("ZZ MARKA")));
        QVERIFY(texts(list(0)).contains(QStringLiteral("ZZ BOS")));
    }

    // Brand to sub-group, with Enter and double clicks: each choice fills the next list and
    // moves the focus there; the sub-group runs the search of every engine of the model.
    void chainToSearch()
    {
        choose(list(0), QStringLiteral("ZZ MARKA"), How::Enter);
        QCOMPARE(caption(0)->text(), QStringLiteral("ZZ MARKA"));
        QCOMPARE(texts(list(1)), (QStringList { QStringLiteral("ZZ MODEL"), QStringLiteral("ZZ MODEL B") }));
        QCOMPARE(QApplication::focusWidget(), list(1));

        choose(list(1), QStringLiteral("ZZ MODEL"), How::DoubleClick);
        QCOMPARE(caption(1)->text(), QStringLiteral("ZZ MODEL"));
        QCOMPARE(texts(list(2)), (QStringList { QStringLiteral("1.4 TEST"), QStringLiteral("2.0 TEST") }));
        QCOMPARE(QApplication::focusWidget(), list(2));

        choose(list(2), QStringLiteral("1.4 TEST"), How::Enter);
        QCOMPARE(caption(2)->text(), QStringLiteral("1.4 TEST"));
        QCOMPARE(texts(list(3)), QStringList { QStringLiteral("ZZ GRUP") });
        QCOMPARE(QApplication::focusWidget(), list(3));

        // the sub-groups of every engine: ZZ ALT 3 fits only the 2.0
        choose(list(3), QStringLiteral("ZZ GRUP"), How::DoubleClick);
        QCOMPARE(caption(3)->text(), QStringLiteral("ZZ GRUP"));
        QCOMPARE(texts(list(4)),
            (QStringList {
                QStringLiteral("ZZ ALT"), QStringLiteral("ZZ ALT 2"), QStringLiteral("ZZ ALT 3") }));
        QCOMPARE(QApplication::focusWidget(), list(4));
        QVERIFY(m_events.isEmpty());

        choose(list(4), QStringLiteral("ZZ ALT"), How::Enter);
        QCOMPARE(caption(4)->text(), QStringLiteral("ZZ ALT"));
        QCOMPARE(m_events,
            (QStringList { QStringLiteral("show wait frame"), QStringLiteral("hide wait frame"),
                QStringLiteral("result") }));
        QVERIFY(m_rows);
        // one row per item, best points first; B fits only the other engine; not the item of
        // a passive supplier, not the passive item, not the other model's item
        QCOMPARE(resultColumn(QStringLiteral("stok_kodu")),
            (QStringList { QStringLiteral("ZZV-B"), QStringLiteral("ZZV-A") }));
        // priced for the customer: group discount 20, special code 5, VALEO 4 (per cent)
        QCOMPARE(resultColumn(QStringLiteral("musteri_iskontosu1")),
            (QStringList { QStringLiteral("20.00"), QStringLiteral("20.00") }));
        QCOMPARE(resultColumn(QStringLiteral("musteri_iskontosu3")),
            (QStringList { QStringLiteral("4.00"), QStringLiteral("4.00") }));
        QCOMPARE(resultColumn(QStringLiteral("grid_net_fiyat")),
            (QStringList { QStringLiteral("182.40"), QStringLiteral("72.96") }));
        QCOMPARE(resultColumn(QStringLiteral("grid_net_fiyat_kdvli")),
            (QStringList { QStringLiteral("218.88"), QStringLiteral("87.55") }));
        // the window's passive-supplier condition is part of the search
        QVERIFY(!m_window->passive_supplier_filter.isEmpty());
        QVERIFY(m_page->lastSearchStatement().contains(m_window->passive_supplier_filter));
        QVERIFY(m_page->lastSearchStatement().contains(QStringLiteral("'120.01.001'")));
        // the lists stay as they are
        QCOMPARE(list(4)->count(), 3);
        QCOMPARE(caption(0)->text(), QStringLiteral("ZZ MARKA"));
    }

    // The product groups follow the engine: the 2.0 has a second group.
    void groupsOfTheEngine()
    {
        choose(list(0), QStringLiteral("ZZ MARKA"));
        choose(list(1), QStringLiteral("ZZ MODEL"));
        choose(list(2), QStringLiteral("2.0 TEST"));
        QCOMPARE(texts(list(3)), (QStringList { QStringLiteral("ZZ GRUP"), QStringLiteral("ZZ GRUP 2") }));
    }

    // A choice without a selected item does nothing at all, in every list.
    void nothingSelected_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("doubleClick");
        const char* names[] = { "brand", "model", "engine", "group", "sub-group" };
        for (int level = 0; level < 5; ++level) {
            QTest::addRow("%s, Enter", names[level]) << level << false;
            QTest::addRow("%s, double click", names[level]) << level << true;
        }
    }

    void nothingSelected()
    {
        QFETCH(int, level);
        QFETCH(bool, doubleClick);
        completeChain();
        m_events.clear();
        // another item is current but none is selected
        QListWidget* l = list(level);
        l->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        l->clearSelection();
        QVERIFY(l->selectedItems().isEmpty());
        const QStringList before = state();
        if (doubleClick)
            QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, QPoint(5, l->viewport()->height() - 5));
        else
            QTest::keyClick(l, Qt::Key_Return);
        QCOMPARE(state(), before);
        QVERIFY(m_events.isEmpty());
    }

    // Choosing again higher up refills the next list and empties the lists and captions after it.
    void earlierChoiceResets_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("next");
        QTest::newRow("brand") << 0 << QStringLiteral("ZZ MARKA")
                               << QStringList { QStringLiteral("ZZ MODEL"), QStringLiteral("ZZ MODEL B") };
        QTest::newRow("brand without models") << 0 << QStringLiteral("ZZ BOS") << QStringList {};
        QTest::newRow("model: the engines its items fit")
            << 1 << QStringLiteral("ZZ MODEL B") << QStringList { QStringLiteral("1.4 TEST") };
        QTest::newRow("engine") << 2 << QStringLiteral("2.0 TEST")
                                << QStringList { QStringLiteral("ZZ GRUP"), QStringLiteral("ZZ GRUP 2") };
        QTest::newRow("group") << 3 << QStringLiteral("ZZ GRUP")
                               << QStringList { QStringLiteral("ZZ ALT"), QStringLiteral("ZZ ALT 2"),
                                      QStringLiteral("ZZ ALT 3") };
    }

    void earlierChoiceResets()
    {
        QFETCH(int, level);
        QFETCH(QString, value);
        QFETCH(QStringList, next);
        completeChain();
        const QStringList brands = texts(list(0));
        m_events.clear();

        choose(list(level), value, How::DoubleClick);
        QCOMPARE(caption(level)->text(), value);
        QCOMPARE(texts(list(level + 1)), next);
        for (int i = level + 2; i < 5; ++i)
            QCOMPARE(list(i)->count(), 0);
        for (int i = level + 1; i < 5; ++i)
            QVERIFY2(caption(i)->text().isEmpty(), qPrintable(caption(i)->objectName()));
        for (int i = 0; i < level; ++i)
            QVERIFY(!caption(i)->text().isEmpty());
        QCOMPARE(texts(list(0)), brands);
        QCOMPARE(QApplication::focusWidget(), list(level + 1));
        QVERIFY(m_events.isEmpty());
    }

    // From the keyboard alone: the first arrow key in a freshly filled list selects its first
    // item, Enter chooses it.
    void keyboardOnly()
    {
        choose(list(0), QStringLiteral("ZZ MARKA"));
        QCOMPARE(QApplication::focusWidget(), list(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(list(1)->selectedItems().size(), 1);
        QCOMPARE(list(1)->selectedItems().first()->text(), QStringLiteral("ZZ MODEL"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QCOMPARE(caption(1)->text(), QStringLiteral("ZZ MODEL"));
        QCOMPARE(QApplication::focusWidget(), list(2));
    }

    // The queries take the chosen values trimmed.
    void valuesAreTrimmed()
    {
        m_page->setBrands({ QStringLiteral("  ZZ MARKA \t") });
        choose(list(0), QStringLiteral("  ZZ MARKA \t"));
        QCOMPARE(caption(0)->text(), QStringLiteral("ZZ MARKA"));
        QCOMPARE(list(1)->count(), 2);
    }

    // A server error reaches the application's failure handler; the lists after the choice
    // are empty, none of an earlier choice is left behind.
    void serverErrorReachesHandler()
    {
        completeChain();
        QStringList failures;
        set_failure_sink([&failures](const QString& className, const QString& message) {
            failures << className + QStringLiteral(": ") + message;
        });
        m_site.db().adminSql(QStringLiteral("rename table vw_stok_arac_listesi to vw_stok_arac_listesi_yok"));
        choose(list(1), QStringLiteral("ZZ MODEL"));
        m_site.db().adminSql(QStringLiteral("rename table vw_stok_arac_listesi_yok to vw_stok_arac_listesi"));
        set_failure_sink({});
        QCOMPARE(failures.size(), 1);
        QVERIFY2(
            failures.first().contains(QStringLiteral("vw_stok_arac_listesi")), qPrintable(failures.first()));
        QCOMPARE(caption(1)->text(), QStringLiteral("ZZ MODEL"));
        for (int i = 2; i < 5; ++i) {
            QCOMPARE(list(i)->count(), 0);
            QVERIFY(caption(i)->text().isEmpty());
        }
    }
};

QTEST_MAIN(TestPickersVehiclePage)
#include "test_pickers_vehicle_page.moc"
