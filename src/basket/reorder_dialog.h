#pragma once

#include "basket/basket_add_bar.h"
#include "basket/order_history.h"
#include "common/page_context.h"

#include <QDialog>

class Basket;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class ReorderPreview;

// "Sepete Aktar": the preview of a past order's lines (or the ticked ones) priced for today,
// with the order's unit net beside today's; "F2 Sepete Aktar" adds the ticked rows the way
// "Listeden Ekle" does (lines already in the basket raised, new ones with their mirror rows)
// and says what went in. Items no longer sold are marked and cannot be ticked.
class ReorderDialog final : public QDialog
{
    Q_OBJECT

public:
    ReorderDialog(PageContext page, Basket* basket, const OrderSummary& order, QWidget* parent = nullptr);
    ~ReorderDialog() override;

    // Looks the lines up and shows the preview modally (through DialogHook).
    static void execute(PageContext page, Basket* basket, const OrderSummary& order,
        const QList<OrderLine>& lines, QWidget* parent);

    void lookUp(const QList<OrderLine>& lines);
    ReorderPreview* preview() const { return m_preview; }
    QTableView* onizleme() const { return m_table; }
    QLabel* baslik() const { return m_header; }
    QLabel* ozet() const { return m_bar.summary; }
    QPushButton* sepeteAktar() const { return m_bar.add; }

    void sepeteAktarClick();
    void reject() override;

private:
    void showSummary();
    void setAdding(bool adding);

    Basket* m_basket;
    OrderSummary m_order;
    ReorderPreview* m_preview;
    QLabel* m_header;
    QTableView* m_table;
    BasketAddBar m_bar;
    bool m_adding = false;
    bool m_stopRequested = false;
};
