#pragma once

#include "basket/basket_entry.h"
#include "common/page_context.h"

#include <QDialog>
#include <memory>

class Basket;
class BrowserPane;
class QAction;
class QLabel;
class QLineEdit;
class QTabWidget;
class Query;
class QuantityField;

// The add dialog "Sipariş Bilgisi": the chosen catalogue item's supplier, code, prices, stock
// state and minimum quantity, the quantity to order (`miktar`, the only editable field), and
// four portal panes about the item (stock balances, equivalents, OEM numbers, earlier
// purchases), loaded when shown.
//
// F2 "F2 Sepete Ekle" (also Enter in the number fields): a quantity of 0, or one below "Min
// Adet", is refused with its message and the dialog stays open; otherwise a line of the same
// stock raises its quantity after the question "Sepette Zaten ... Tane Daha Eklensin mi ?", and
// a new stock becomes a new line with its mirror row. Esc "Esc Vazgeç" and "Esc Çıkış" close
// without a change. A quantity that is no number is refused like 0 and never sent. The dialog
// frees itself when closed.
class Tsiparis_ekle final : public QDialog
{
    Q_OBJECT

public:
    // `basket`: the basket the item goes into.
    Tsiparis_ekle(PageContext page, Basket& basket, const BasketAddItem& item, QWidget* parent = nullptr);
    ~Tsiparis_ekle() override;

    // The whole use: a dialog for the item, shown modally through DialogHook (a queued Ok
    // answer carries the quantity as its value and confirms it with F2; the dialog's own
    // questions then take the next queued answers).
    static void execute(
        PageContext page, Basket& basket, const BasketAddItem& item, QWidget* parent = nullptr);

    const BasketAddItem& item() const { return m_item; }
    qint64 paket_stok_id() const { return m_item.paket_stok_id; }

    QLineEdit* tedarikci() const { return m_tedarikci; }
    QLineEdit* stok_kodu() const { return m_stokKodu; }
    QLineEdit* fiyati() const { return m_fiyati; }
    QLabel* para_birimi() const { return m_paraBirimi; }
    QLineEdit* net_fiyat() const { return m_netFiyat; }
    QLineEdit* stok_durumu() const { return m_stokDurumu; }
    QLineEdit* min_adet() const { return m_minAdet; }
    QLineEdit* kampanya_fiyati() const { return m_kampanyaFiyati; }
    QLabel* titleBand() const { return m_titleBand; }
    QuantityField* miktar() const { return m_miktar; }
    QTabWidget* pages() const { return m_pages; }
    BrowserPane* oemNumbersPane() const { return m_oemNumbersPane; }
    BrowserPane* equivalentsPane() const { return m_equivalentsPane; }
    BrowserPane* stockBalancesPane() const { return m_stockBalancesPane; }
    BrowserPane* earlierPurchasesPane() const { return m_earlierPurchasesPane; }
    QAction* tamam() const { return m_tamam; }
    QAction* esc() const { return m_esc; }

    // When shown: the portal codes and the four panes; the focus in the quantity.
    void FormShow();
    void tamamExecute();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PageContext m_page;
    BasketAddItem m_item;
    Basket* m_basket;
    QLineEdit* m_tedarikci;
    QLineEdit* m_stokKodu;
    QLineEdit* m_fiyati;
    QLabel* m_paraBirimi;
    QLineEdit* m_netFiyat;
    QLineEdit* m_stokDurumu;
    QLineEdit* m_minAdet;
    QLineEdit* m_kampanyaFiyati;
    QLabel* m_titleBand;
    QuantityField* m_miktar;
    QTabWidget* m_pages;
    BrowserPane* m_oemNumbersPane;
    BrowserPane* m_equivalentsPane;
    BrowserPane* m_stockBalancesPane;
    BrowserPane* m_earlierPurchasesPane;
    QAction* m_tamam;
    QAction* m_esc;
    std::unique_ptr<Query> m_query;
    bool m_shown = false;
};
