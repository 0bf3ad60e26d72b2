#pragma once

#include "common/page_context.h"

#include <QDialog>

class BrowserPane;
class QPushButton;

// The page viewer: a window of 1005 x 557 showing one portal page, told which by `page_kind`
// (and `stock_key` or `proforma_key`) before it is shown. "Ara Bul" finds in the page,
// "Yazdır" previews it for printing; Esc closes it; it frees itself when closed.
class Tstok_analizi final : public QDialog
{
    Q_OBJECT

public:
    explicit Tstok_analizi(PageContext page, QWidget* parent = nullptr);

    // The connection and session the viewer works with.
    const PageContext& pageContext() const { return m_page; }

    QString page_kind;
    QString stock_key;
    qint64 proforma_key = 0;

    BrowserPane* pagePane() const { return m_pane; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* findButton() const { return m_find; }
    QPushButton* weeklyToBasketButton() const { return m_weeklyToBasket; }

    // Loads the page of the kind (shows the placeholder first).
    void FormShow();
    // Shows it modally (through DialogHook) or beside the main window.
    void showModalViewer();
    void showModelessViewer();

    // Loads the page again (the placeholder first).
    void reloadPage();

    // Every viewer opened since the last call, oldest first (tests read the addresses).
    static QList<Tstok_analizi*> openedViewers();
    static void forgetOpenedViewers();

signals:
    // "Haftalık Sipariş Listesini Sepete Aktar" on the weekly-orders page: the basket is another
    // part's, so the button is offered there only when something is connected to this before
    // the viewer is shown.
    void weeklyListToBasketRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    PageContext m_page;
    BrowserPane* m_pane;
    QPushButton* m_print;
    QPushButton* m_find;
    QPushButton* m_weeklyToBasket;
    bool m_loaded = false;
};
