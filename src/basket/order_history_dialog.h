#pragma once

#include "basket/order_history.h"
#include "common/page_context.h"

#include <QDialog>

class Basket;
class OrderLinesModel;
class OrderListModel;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QTableView;

// "Siparişlerim" (menu "Hesabım", Ctrl+G): the orders of the customer the program works for,
// newest first, a page at a time ("Daha Fazla" reads the next page), narrowed by a date range
// and by a text found in the lines' stock codes or product names; under them the lines of the
// focused order. "F2 Sepete Aktar" takes the ticked lines of that order (all of them when none
// is ticked) through the reorder preview into the basket; "Yazdır" prints the order; each grid's
// context menu exports it like the other grids.
class OrderHistoryDialog final : public QDialog
{
    Q_OBJECT

public:
    OrderHistoryDialog(PageContext page, Basket* basket, QWidget* parent = nullptr);
    ~OrderHistoryDialog() override;

    // Lists the current customer's orders and shows the window modally (through DialogHook).
    static void execute(PageContext page, Basket* basket, QWidget* parent);

    OrderListModel* orders() const { return m_orders; }
    OrderLinesModel* lines() const { return m_lines; }
    QTableView* siparisler() const { return m_orderGrid; }
    QTableView* satirlar() const { return m_lineGrid; }
    QCheckBox* tarihAraligi() const { return m_useDates; }
    QDateEdit* baslangic() const { return m_from; }
    QDateEdit* bitis() const { return m_to; }
    QLineEdit* arananMetin() const { return m_text; }
    QPushButton* dahaFazla() const { return m_more; }
    QLabel* durum() const { return m_status; }

    OrderHistoryFilter filter() const;
    // Handlers
    void listeleExecute(); // "F1 Listele"
    void dahaFazlaClick(); // "Daha Fazla"
    void showOrder(int row); // the lines of an order of the list
    void sepeteAktarExecute(); // "F2 Sepete Aktar"
    void yazdirExecute(); // "Yazdır"
    // The focused order as a document on a printer.
    void printOrder(QPrinter& printer) const;

private:
    void addExportMenu(QTableView* grid);
    void showStatus();

    PageContext m_page;
    Basket* m_basket;
    qint64 m_cariArtis;
    QString m_customer;
    OrderListModel* m_orders;
    OrderLinesModel* m_lines;
    QTableView* m_orderGrid;
    QTableView* m_lineGrid;
    QCheckBox* m_useDates;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QLineEdit* m_text;
    QPushButton* m_more;
    QLabel* m_status;
    QLabel* m_linesCaption;
    OrderHistoryFilter m_listed; // the filter of the list shown
    bool m_hasMore = false;
};
