#include "common/dialog_hook.h"
#include "common/server_helpers.h"
#include "data/connection.h"
#include "data/data_module.h"
#include "data/query.h"
#include "data/sql_text.h"
#include "followups/customer_details.h"
#include "followups/tcari_bilgiler.h"
#include "session/session_state.h"
#include "test_database.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>

Q_DECLARE_METATYPE(CustomerDetailsRow)

// The customer details form against the real server, as the demo customer 120.01.002 (who
// has no details row) logs in: the required rows in their order, what the row holds after a
// save, and the check that asks again until a save succeeds.
class TestCustomerDetails final : public QObject
{
    Q_OBJECT

private:
    TestDatabase m_db;
    const QString kCustomer = QStringLiteral("120.01.002");

    // the form filled with every row, then one left blank (or only blanks)
    static CustomerDetails complete()
    {
        CustomerDetails d;
        using R = CustomerDetailsRow;
        d.setValue(R::unvani, QStringLiteral("Yıldız Oto Ltd."));
        d.setValue(R::adres, QStringLiteral("SANAYI SITESI 3. BLOK"));
        d.setValue(R::email, QStringLiteral("yildiz"));
        d.setValue(R::tel, QStringLiteral("0312 555 20 02"));
        d.setValue(R::vergi_dairesi, QStringLiteral("Ostim"));
        d.setValue(R::vergi_numarasi, QStringLiteral("5550001112"));
        d.setValue(R::arac_grubu, QStringLiteral("Binek"));
        d.setValue(R::satin_alma, QStringLiteral("Ayşe Yıldız"));
        return d;
    }

    int detailRows()
    {
        Query q(MyConnection1());
        q.setSql(customer_details_count_sql());
        q.setParam(QStringLiteral("d_cari_kodu"), session_state().cari_kodu);
        q.open();
        return int(q.integer(QStringLiteral("miktar")));
    }

    // Fills the dialog's grid as a user would and presses F2 through a driver.
    void saveThroughDialog(const CustomerDetails& d)
    {
        DialogHook::driveNext([d](QDialog* dialog) {
            auto* form = qobject_cast<Tcari_bilgiler*>(dialog);
            QVERIFY(form);
            for (int row = 0; row < customer_details_row_count; ++row) {
                const QString value = d.value(static_cast<CustomerDetailsRow>(row));
                if (!value.isEmpty())
                    form->detailsGrid()->item(row, 0)->setText(value);
            }
            DialogHook::queueAnswer(DialogAnswer::Ok); // the "Kayıt Tamamlandı !" message
            QTest::keyClick(form, Qt::Key_F2);
            if (form->isVisible())
                form->close();
        });
        Tcari_bilgiler::execute(PageContext { MyConnection1(), session_state() });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void initTestCase()
    {
        if (!m_db.create(QStringLiteral("test_customer_details"), 200))
            QSKIP("no test database server");
        MyConnection1().setSettings(m_db.userSettings(kCustomer));
        MyConnection1().open();
        reset_session_state();
        open_customer(MyConnection1(), session_state(),
            m_db.adminSql(
                    QStringLiteral("select artis from cari where cari_kodu=%1").arg(sql_quote(kCustomer)))
                .toLongLong());
        QCOMPARE(session_state().cari_kodu.trimmed(), kCustomer);
    }

    void init()
    {
        DialogHook::reset();
        DialogHook::setStrict(true);
        m_db.adminSql(
            QStringLiteral("delete from tb_kart_cari_bilgiler where cari_kodu=%1").arg(sql_quote(kCustomer)));
    }

    void rowsInOrder()
    {
        Tcari_bilgiler form(PageContext { MyConnection1(), session_state() });
        const QStringList expected = { "Ünvan", "Adres", "e-mail", "Tel", "Faks", "Cep", "Vergi Dairesi",
            "Vergi Numarası", "Araç Grubu", "Satın Alma Yetkilisi", "Skype Adresi", "Doğum Tarihi" };
        QStringList captions;
        for (int row = 0; row < form.detailsGrid()->rowCount(); ++row)
            captions << form.detailsGrid()->verticalHeaderItem(row)->text();
        QCOMPARE(captions, expected);
        QCOMPARE(form.windowTitle(), QStringLiteral("Velmora Yazılım"));
        QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
    }

    void enterAndTabMoveOn()
    {
        Tcari_bilgiler form(PageContext { MyConnection1(), session_state() });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.detailsGrid()->setCurrentCell(0, 0);
        QTest::keyClick(form.detailsGrid(), Qt::Key_Return);
        QCOMPARE(form.detailsGrid()->currentRow(), 1);
        QTest::keyClick(form.detailsGrid(), Qt::Key_Tab);
        QCOMPARE(form.detailsGrid()->currentRow(), 2);

        // typing into a row, then Enter: the value is taken and the next row is current
        form.detailsGrid()->editItem(form.detailsGrid()->item(2, 0));
        QWidget* editor = form.detailsGrid()->indexWidget(form.detailsGrid()->model()->index(2, 0));
        if (!editor)
            editor = QApplication::focusWidget();
        QVERIFY(editor && editor != form.detailsGrid());
        QTest::keyClicks(editor, QStringLiteral("info@example.com"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(form.detailsGrid()->currentRow(), 3);
        QCOMPARE(form.detailsGrid()->item(2, 0)->text(), QStringLiteral("info@example.com"));
    }

    // Esc while a row is being edited closes the form at once, as Esc anywhere else does;
    // nothing is saved.
    void escapeWithARowBeingEdited()
    {
        bool closedByOneEsc = false;
        DialogHook::driveNext([&](QDialog* dialog) {
            auto* form = qobject_cast<Tcari_bilgiler*>(dialog);
            QTableWidget* grid = form->detailsGrid();
            grid->setCurrentCell(0, 0);
            grid->editItem(grid->item(0, 0));
            QWidget* editor = QApplication::focusWidget();
            QVERIFY(editor && editor != grid && grid->isAncestorOf(editor));
            QTest::keyClicks(editor, QStringLiteral("YARIM"));
            QTest::keyClick(editor, Qt::Key_Escape);
            QTest::qWait(50);
            closedByOneEsc = !form->isVisible();
            if (!closedByOneEsc)
                form->close();
        });
        Tcari_bilgiler::execute(PageContext { MyConnection1(), session_state() });
        QVERIFY(closedByOneEsc);
        QCOMPARE(detailRows(), 0);
    }

    void requiredMessages_data()
    {
        QTest::addColumn<CustomerDetailsRow>("blank");
        QTest::addColumn<QString>("message");
        using R = CustomerDetailsRow;
        QTest::newRow("unvan") << R::unvani << "Lütfen Ünvan Bölümünü Doldurunuz !";
        QTest::newRow("adres") << R::adres << "Lütfen Adres Bölümünü Doldurunuz !";
        QTest::newRow("email") << R::email << "Lütfen e-mail Bölümünü Doldurunuz !";
        QTest::newRow("tel") << R::tel << "Lütfen Telefon Bölümünü Doldurunuz !";
        QTest::newRow("vergi dairesi") << R::vergi_dairesi << "Lütfen Vergi Dairesi Bölümünü Doldurunuz !";
        QTest::newRow("vergi numarasi") << R::vergi_numarasi << "Lütfen Vergi Numarası Bölümünü Doldurunuz !";
        QTest::newRow("arac grubu") << R::arac_grubu << "Lütfen Araç Gurubu Bölümünü Doldurunuz !";
        QTest::newRow("satin alma") << R::satin_alma << "Lütfen Satın Alma Bölümünü Doldurunuz !";
    }

    // Each required row left blank (only spaces) stops the save with its own message, even
    // when every later required row is blank too; nothing reaches the server.
    void requiredMessages()
    {
        QFETCH(CustomerDetailsRow, blank);
        QFETCH(QString, message);
        CustomerDetails d = complete();
        d.setValue(blank, QStringLiteral("   "));
        QCOMPARE(d.firstMissingMessage(), std::optional<QString>(message));

        // and the order: the rows after it being blank too changes nothing
        for (int row = int(blank) + 1; row < customer_details_row_count; ++row)
            d.setValue(static_cast<CustomerDetailsRow>(row), QString());
        QCOMPARE(d.firstMissingMessage(), std::optional<QString>(message));

        DialogHook::driveNext([d](QDialog* dialog) {
            auto* form = qobject_cast<Tcari_bilgiler*>(dialog);
            for (int row = 0; row < customer_details_row_count; ++row)
                form->detailsGrid()->item(row, 0)->setText(d.value(static_cast<CustomerDetailsRow>(row)));
            DialogHook::queueAnswer(DialogAnswer::Ok);
            QTest::keyClick(form, Qt::Key_F2);
            // the form stays open with everything typed
            QVERIFY(form->isVisible());
            QCOMPARE(form->detailsGrid()->item(0, 0)->text(), d.value(CustomerDetailsRow::unvani));
            form->close();
        });
        Tcari_bilgiler::execute(PageContext { MyConnection1(), session_state() });
        const QList<DialogRecord> log = DialogHook::takeLog();
        QCOMPARE(log.size(), 2);
        QCOMPARE(log.at(1).text.trimmed(), message);
        QCOMPARE(detailRows(), 0);
    }

    void emailFormIsNotChecked() { QCOMPARE(complete().firstMissingMessage(), std::nullopt); }

    // A save writes one row: values trimmed, the address in capitals, optional rows left empty stored as
    // empty texts (not null), the customer code as held; the check then finds the row.
    void saveWritesTrimmedRow()
    {
        QCOMPARE(detailRows(), 0);
        CustomerDetails d = complete();
        d.setValue(CustomerDetailsRow::unvani, QStringLiteral("  Yıldız Oto Ltd.  "));
        d.setValue(CustomerDetailsRow::tel, QStringLiteral("\t0312 555 20 02 "));
        d.setValue(CustomerDetailsRow::dogum_tarihi, QStringLiteral(" 12.03.1975"));
        d.setValue(CustomerDetailsRow::adres, QStringLiteral("sanayi sitesi 3. blok "));
        saveThroughDialog(d);

        const QList<DialogRecord> log = DialogHook::takeLog();
        QCOMPARE(log.last().text.trimmed(), QStringLiteral("Kayıt Tamamlandı !"));
        QCOMPARE(detailRows(), 1);
        const QString row = m_db.adminSql(QStringLiteral(
            "select concat_ws('|', cari_kodu, unvani, email, adres, tel, vergi_dairesi, vergi_numarasi, cep, "
            "fax, "
            "ilgilendigi_arac, satin_alma_etkilii, skype_adresi, dogum_tarihi, isnull(cep), isnull(fax), "
            "isnull(skype_adresi)) from tb_kart_cari_bilgiler where cari_kodu=%1")
                                              .arg(sql_quote(kCustomer)));
        QCOMPARE(row,
            QStringLiteral("120.01.002|Yıldız Oto Ltd.|yildiz|SANAYİ SİTESİ 3. BLOK|0312 555 20 02|Ostim|"
                           "5550001112|||Binek|Ayşe Yıldız||12.03.1975|0|0|0"));
    }

    // Closing without saving writes nothing, so the customer is asked again next time.
    void escSavesNothing()
    {
        DialogHook::driveNext([](QDialog* dialog) {
            auto* form = qobject_cast<Tcari_bilgiler*>(dialog);
            form->detailsGrid()->item(0, 0)->setText(QStringLiteral("Yıldız"));
            QTest::keyClick(form, Qt::Key_Escape);
        });
        Tcari_bilgiler::execute(PageContext { MyConnection1(), session_state() });
        QCOMPARE(detailRows(), 0);
    }

    // A failing insert (the server refuses it) raises for the failure handler and the
    // form stays open: nothing is said to be saved.
    void failingInsertKeepsForm()
    {
        m_db.adminSql(QStringLiteral(
            "create trigger tr_test_refuse before insert on tb_kart_cari_bilgiler for each row "
            "signal sqlstate '45000' set message_text='refused'"));
        Tcari_bilgiler form(PageContext { MyConnection1(), session_state() });
        const CustomerDetails d = complete();
        for (int row = 0; row < customer_details_row_count; ++row)
            form.detailsGrid()->item(row, 0)->setText(d.value(static_cast<CustomerDetailsRow>(row)));
        bool raised = false;
        try {
            form.kaydetExecute();
        } catch (const std::exception&) {
            raised = true;
        }
        m_db.adminSql(QStringLiteral("drop trigger tr_test_refuse"));
        QVERIFY(raised);
        QVERIFY(!form.saved());
        QCOMPARE(detailRows(), 0);
        QVERIFY(DialogHook::log().isEmpty());
    }
};

QTEST_MAIN(TestCustomerDetails)
#include "test_customer_details.moc"
