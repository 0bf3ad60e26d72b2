#include "basket/basket.h"
#include "basket/basket_grid.h"
#include "basket/basket_page.h"
#include "basket/basket_table.h"
#include "basket/parts_list_dialog.h"
#include "basket/parts_list_import.h"
#include "basket_fixture.h"
#include "common/dialog_hook.h"
#include "common/tbekle.h"
#include "cut_texts.h"
#include "data/connection.h"
#include "data/data_module.h"
#include "screenshots.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

// "Listeden Ekle" as the dealer uses it: opened from the "Sepet" page with the clipboard's
// text, previewed, added, the summary and the lines left out copied back; bad input refused
// with a message and the typed text kept; a picture of the preview with mixed statuses
// (<build>/screenshots/parts_list_dialog.png).
class TestPartsListDialog final : public QObject
{
    Q_OBJECT

private:
    BasketFixture m_f;
    std::unique_ptr<Basket> m_basket;
    const QString m_cari = QStringLiteral("120.01.001");

    QString lastMessage() const
    {
        return DialogHook::log().isEmpty() ? QString() : DialogHook::log().last().text;
    }

private slots:
    void initTestCase()
    {
        if (!m_f.create(QStringLiteral("test_parts_list_dialog")))
            QSKIP("no test database server (run through scripts/test)");
        QVERIFY2(m_f.missing().isEmpty(), qPrintable(m_f.missing()));
        DialogHook::reset();
        DialogHook::setStrict(true);
    }

    void init()
    {
        m_f.loginCustomer(m_cari);
        m_f.clearBasket(m_cari);
        m_basket = std::make_unique<Basket>(MyConnection1(), session_state());
        m_basket->sepet()->open();
        DialogHook::reset();
        DialogHook::setStrict(true);
    }

    void cleanupTestCase() { DialogHook::reset(); }

    void fromThePageWithTheClipboard()
    {
        BasketPage page(PageContext { MyConnection1(), session_state() }, *m_basket, {});
        page.show();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        page.grid()->setFocus();
        QApplication::clipboard()->setText(
            QStringLiteral("Kod\tAdet\n%1\t2\nYOK-KOD-1\t1\n%2\t3\n").arg(m_f.plainCode, m_f.secondCode));
        bool driven = false;
        DialogHook::driveNext([&](QDialog* d) {
            auto* dialog = qobject_cast<PartsListDialog*>(d);
            QVERIFY(dialog);
            // closed whatever the checks find, so a failure does not leave it open
            const auto closer = qScopeGuard([d] { d->reject(); });
            driven = true;
            QVERIFY(dialog->metin()->toPlainText().contains(m_f.plainCode));
            dialog->findChild<QPushButton*>(QStringLiteral("onizle"))->click();
            QCOMPARE(dialog->rows()->rowCount(), 3);
            QVERIFY(dialog->ozet()->text().startsWith(
                QStringLiteral("3 satır okundu; 2 satır sepete eklenecek")));
            DialogHook::queueAnswer(DialogAnswer::Ok);
            dialog->sepeteEkle()->click();
            QCOMPARE(lastMessage(),
                QStringLiteral("2 satır sepete eklendi, 1 satır eklenmedi (\"Eklenmeyenleri "
                               "Kopyala\" ile panoya alınabilir)."));
            QVERIFY(dialog->eklenmeyenleriKopyala()->isEnabled());
            dialog->eklenmeyenleriKopyala()->click();
            QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("YOK-KOD-1\t1\n"));
            QVERIFY(dialog->ozet()->text().startsWith(QStringLiteral("3 satır okundu; 0 satır")));
        });
        QTest::keyClick(page.grid(), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(driven);
        QCOMPARE(m_basket->sepet()->lineCount(), 2);
        QCOMPARE(m_f.mirror(m_cari).size(), 2);
        QCOMPARE(DialogHook::pendingAnswers(), 0);
    }

    // Each refusal says why and keeps what the dealer typed.
    void badInputKeepsTheText()
    {
        PartsListDialog dialog(PageContext { MyConnection1(), session_state() }, m_basket.get());
        DialogHook::queueAnswer(DialogAnswer::Ok);
        dialog.metin()->setPlainText(QStringLiteral("  \n\t \n"));
        dialog.onizleClick();
        QVERIFY(lastMessage().startsWith(QStringLiteral("Liste boş")));

        const QString many = QStringLiteral("AB\t1\n").repeated(10000);
        dialog.metin()->setPlainText(many);
        DialogHook::queueAnswer(DialogAnswer::Ok);
        dialog.onizleClick();
        QVERIFY(lastMessage().contains(QStringLiteral("10000 satır")));
        QCOMPARE(dialog.metin()->toPlainText(), many);
        QCOMPARE(dialog.rows()->rowCount(), 0);

        QTemporaryDir dir;
        const QString binary = dir.filePath(QStringLiteral("liste.csv"));
        QFile f(binary);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0", 16));
        f.close();
        dialog.metin()->setPlainText(QStringLiteral("ELDE\t1"));
        DialogHook::queueFileName(binary);
        DialogHook::queueAnswer(DialogAnswer::Ok);
        dialog.dosyaClick();
        QVERIFY(lastMessage().contains(QStringLiteral("metin dosyası değil")));
        QCOMPARE(dialog.metin()->toPlainText(), QStringLiteral("ELDE\t1"));

        // a Turkish spreadsheet's CSV is read and previewed at once
        const QString csv = dir.filePath(QStringLiteral("siparis.csv"));
        QFile g(csv);
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.write(QStringLiteral("Stok Kodu;Miktar\r\n%1;2,0\r\n").arg(m_f.plainCode).toLatin1());
        g.close();
        DialogHook::queueFileName(csv);
        dialog.dosyaClick();
        QCOMPARE(dialog.rows()->rowCount(), 1);
        QCOMPARE(dialog.rows()->rows().at(0).status, PartsListStatus::Found);
        QCOMPARE(DialogHook::pendingAnswers(), 0);
    }

    // Forty problem lines among a thousand: the preview sorts by status (the rows that need a
    // decision first), shows them alone, and F3 goes from one to the next, round to the top;
    // the pick list of an OEM number shows each item's name, supplier and net amount.
    void sortFilterAndNextDecision()
    {
        const QString oem = m_f.db.adminSql(QStringLiteral(
            "select min(o.oem_no) from tb_kart_stok_oem o join tb_kart_stok s on s.artis=o.stok_artis "
            "where s.aktif_pasif='A' group by o.oem_no_sade having count(distinct s.artis) between 2 and 4 "
            "and max(s.minumum_siparis_adedi)<=1 order by o.oem_no_sade limit 1"));
        PartsListDialog dialog(PageContext { MyConnection1(), session_state() }, m_basket.get());
        // lines 1-7: found, below the minimum, not found, several items, found, no number, not found
        dialog.metin()->setPlainText(
            QStringLiteral("%1\t2\n%2\t1\nYOK-KOD-999\t1\n%3\t1\n%4\t4\n%2\tiki\nYOK-KOD-777\t3\n")
                .arg(m_f.plainCode, m_f.minimumCode, oem, m_f.secondCode));
        dialog.onizleClick();
        QCOMPARE(dialog.rows()->rowCount(), 7);
        dialog.resize(1200, 640);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTableView* table = dialog.onizleme();
        const auto lineAt = [table](int viewRow) {
            return table->model()->index(viewRow, PartsListImport::SatirColumn).data().toInt();
        };
        QVERIFY2(dialog.ozet()->text().contains(QStringLiteral("2 satır karar bekliyor")),
            qPrintable(dialog.ozet()->text()));

        // F3 from the top: line 2 (below the minimum), line 4 (several items), then round again
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(&dialog, Qt::Key_F3);
        QTRY_COMPARE(lineAt(table->currentIndex().row()), 2); // a button's key clicks it a moment later
        QCOMPARE(table->currentIndex().column(), int(PartsListImport::BulunanColumn));
        QVERIFY(dialog.sonrakiKararClick());
        QCOMPARE(lineAt(table->currentIndex().row()), 4);
        QVERIFY(dialog.sonrakiKararClick());
        QCOMPARE(lineAt(table->currentIndex().row()), 2);

        // sorted by "Durum": the two that need a decision first, then the three that cannot
        // go in, then the found ones
        table->sortByColumn(PartsListImport::DurumColumn, Qt::AscendingOrder);
        QList<int> order;
        for (int row = 0; row < table->model()->rowCount(); ++row)
            order << lineAt(row);
        QCOMPARE(QSet<int>(order.begin(), order.begin() + 2), (QSet<int> { 2, 4 }));
        QCOMPARE(QSet<int>(order.begin() + 2, order.begin() + 5), (QSet<int> { 3, 6, 7 }));
        QCOMPARE(QSet<int>(order.begin() + 5, order.end()), (QSet<int> { 1, 5 }));

        // shown by status
        const QList<std::pair<int, QSet<int>>> filters
            = { { 1, { 2, 4 } }, { 2, { 3, 6, 7 } }, { 3, { 1, 5 } }, { 0, { 1, 2, 3, 4, 5, 6, 7 } } };
        for (const auto& [shown, lines] : filters) {
            dialog.goster()->setCurrentIndex(shown);
            QSet<int> seen;
            for (int row = 0; row < table->model()->rowCount(); ++row)
                seen << lineAt(row);
            QCOMPARE(seen, lines);
        }

        // the pick list of line 4, picked from: the row is found and leaves "Karar bekleyenler"
        table->sortByColumn(PartsListImport::SatirColumn, Qt::AscendingOrder);
        QCOMPARE(lineAt(3), 4);
        const QModelIndex cell = table->model()->index(3, PartsListImport::BulunanColumn);
        table->setCurrentIndex(cell);
        table->edit(cell);
        auto* box = table->findChild<QComboBox*>(QStringLiteral("secim"));
        QVERIFY(box);
        QVERIFY(box->count() >= 2);
        const PartsListImport::Row& ambiguous = dialog.rows()->rows().at(3);
        for (int k = 0; k < box->count(); ++k) {
            const PartsListImport::Choice& c = ambiguous.choices.at(k);
            QCOMPARE(box->itemData(k).toString(), c.stokKodu);
            QVERIFY2(!c.urunAdi.isEmpty() && !c.tedarikci.isEmpty(), qPrintable(c.stokKodu));
            QCOMPARE(box->itemText(k), PartsListImport::choiceText(c));
            QVERIFY(box->itemText(k).endsWith(QStringLiteral(" TL")));
        }
        QTest::qWait(200);
        QVERIFY(
            box->view()->window()->grab().save(screenshots_path(QStringLiteral("parts_list_pick_list.png"))));
        box->setCurrentIndex(1);
        // what the delegate does when the pick is confirmed
        QVERIFY(QMetaObject::invokeMethod(table, "commitData", Q_ARG(QWidget*, box)));
        QVERIFY(QMetaObject::invokeMethod(table, "closeEditor", Q_ARG(QWidget*, box),
            Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint)));
        QCOMPARE(ambiguous.status, PartsListStatus::Found);
        QCOMPARE(ambiguous.stokKodu, ambiguous.choices.at(1).stokKodu);
        dialog.goster()->setCurrentIndex(1);
        QCOMPARE(table->model()->rowCount(), 1);
        QCOMPARE(lineAt(0), 2);
        QVERIFY2(dialog.ozet()->text().contains(QStringLiteral("1 satır karar bekliyor")),
            qPrintable(dialog.ozet()->text()));
        QVERIFY(dialog.grab().save(screenshots_path(QStringLiteral("parts_list_decisions.png"))));
        dialog.reject();
    }

    // The wait frame of the preview's look-ups stands over the dialog the dealer looks at, not
    // over the main window behind it, and goes back to the main window afterwards.
    void waitFrameOverTheDialog()
    {
        QWidget mainWindow;
        mainWindow.resize(1000, 700);
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        auto* frame = new Tbekle(&mainWindow);
        QList<QWidget*> hosts;
        // the main window's following of the connection's waits
        QObject waits;
        connect(&MyConnection1(), &Connection::waitStarted, &waits, [&] {
            frame->showNow();
            hosts << frame->parentWidget();
        });
        connect(&MyConnection1(), &Connection::waitEnded, &waits, [&] { frame->hideNow(); });
        QApplication::clipboard()->setText(m_f.plainCode + QStringLiteral("\t2\n"));
        QDialog* shown = nullptr;
        DialogHook::driveNext([&](QDialog* d) {
            shown = d;
            static_cast<PartsListDialog*>(d)->onizleClick();
            d->reject();
        });
        PartsListDialog::execute(
            PageContext { MyConnection1(), session_state() }, m_basket.get(), &mainWindow);
        QVERIFY(shown);
        QVERIFY(!hosts.isEmpty());
        for (QWidget* host : std::as_const(hosts))
            QCOMPARE(host, static_cast<QWidget*>(shown));
        QCOMPARE(frame->parentWidget(), &mainWindow);
        QVERIFY(!frame->isVisible());
    }

    void screenshotOfMixedStatuses()
    {
        const QString oem = m_f.db.adminSql(QStringLiteral(
            "select min(o.oem_no) from tb_kart_stok_oem o join tb_kart_stok s on s.artis=o.stok_artis "
            "where s.aktif_pasif='A' group by o.oem_no_sade having count(distinct s.artis) between 2 and 4 "
            "order by o.oem_no_sade limit 1"));
        PartsListDialog dialog(PageContext { MyConnection1(), session_state() }, m_basket.get());
        dialog.metin()->setPlainText(
            QStringLiteral("Stok Kodu\tMiktar\n%1\t2\n%2\t1,5\n%3\t4\nYOK-KOD-999\t1\n"
                           "%4\t1\n%5\tiki\n")
                .arg(m_f.plainCode, m_f.campaignCode, m_f.secondCode, oem, m_f.minimumCode));
        dialog.onizleClick();
        QCOMPARE(dialog.rows()->rowCount(), 6);
        dialog.rows()->setData(
            dialog.rows()->index(2, PartsListImport::EkleColumn), Qt::Unchecked, Qt::CheckStateRole);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::qWait(200);
        QVERIFY(dialog.grab().save(screenshots_path(QStringLiteral("parts_list_dialog.png"))));
        // every caption, typed code and figure shows whole, and so do product names of a usual
        // length (up to 32 letters; a longer one shows whole in its hint)
        QTableView* table = dialog.onizleme();
        VERIFY_NOTHING_CUT(cut_headers(table));
        VERIFY_NOTHING_CUT(cut_cells(table,
            { PartsListImport::KodColumn, PartsListImport::TedarikciColumn, PartsListImport::TutarColumn }));
        QList<int> usualNames;
        for (int r = 0; r < table->model()->rowCount(); ++r)
            if (table->model()->index(r, PartsListImport::UrunColumn).data().toString().size() <= 32)
                usualNames << r;
        QVERIFY(usualNames.size() >= 2);
        VERIFY_NOTHING_CUT(cut_cells(table, { PartsListImport::UrunColumn }, -1, usualNames));
        dialog.reject();
    }
};

QTEST_MAIN(TestPartsListDialog)
#include "test_parts_list_dialog.moc"
