#pragma once

#include "common/page_context.h"
#include "followups/server_message.h"

#include <QWidget>
#include <memory>

class BrowserPane;
class CountUpClock;
class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;
class SpecialOrder;

// The popup of one server message: caption "Dervani", a browser pane with the message's
// picture or page from the portal, and below it the order panel `Panel1` (the offered item,
// its list and special price, the countdown "Kalan Süre", the quantity `miktar` 1 to 1000,
// "Sipariş Gönder" and "Süreyi Uzat"). An information-only message (kind 2) shows the pane
// alone. A top-level window of its own (own taskbar button), so it stays visible while the
// main window is minimised; not modal. It closes itself when its countdown ends (a duration
// of 0 never ends), on Esc, or after its special order was sent; it frees itself on closing.
class Tbilgilendirme final : public QWidget
{
    Q_OBJECT

public:
    // A popup for the message, its countdown started (not shown yet); its special order is
    // sent on the context's connection for the context's session.
    Tbilgilendirme(const ServerMessage& message, PageContext context);
    ~Tbilgilendirme() override;

    // copied from the message row
    int islem_tipi = 0;
    QString web_url;
    QString kodu;
    double ozel_fiyat = 0;
    double kdv = 0;

    BrowserPane* pane() const { return m_pane; }
    QFrame* orderPanel() const { return m_orderPanel; } // "Panel1"
    QLabel* d_stok_kodu() const { return m_stokKodu; }
    QLabel* d_urun_adi() const { return m_urunAdi; }
    QLabel* d_tedarikci() const { return m_tedarikci; }
    QLabel* d_liste_fiyati() const { return m_listeFiyati; }
    QLabel* d_size_ozel_fiyat() const { return m_ozelFiyat; }
    QLabel* kalan_sure() const { return m_kalanSure; }
    CountUpClock* countdown() const { return m_countdown; }
    QSpinBox* miktar() const { return m_miktar; }
    QPushButton* sendOrderButton() const { return m_sendOrder; } // "cxButton1"
    QPushButton* extendTimeButton() const { return m_extendTime; } // "cxButton2"
    // The sound file played when shown; empty when there was none to play.
    const QString& playedSound() const { return m_playedSound; }

    void cxButton1Click(); // "Sipariş Gönder"
    void cxButton2Click(); // "Süreyi Uzat"

    // Rounds of the shake when shown (15); tests may lower it.
    static void setShakeRounds(int rounds);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();
    void dxfTimer1EndOfTime();
    void showRemaining();

    PageContext m_context;
    BrowserPane* m_pane;
    QFrame* m_orderPanel;
    QLabel* m_stokKodu;
    QLabel* m_urunAdi;
    QLabel* m_tedarikci;
    QLabel* m_listeFiyati;
    QLabel* m_ozelFiyat;
    QLabel* m_kalanSure;
    CountUpClock* m_countdown;
    QTimer* m_display;
    QSpinBox* m_miktar;
    QPushButton* m_sendOrder;
    QPushButton* m_extendTime;
    std::unique_ptr<SpecialOrder> m_order;
    QString m_playedSound;
    bool m_shown = false;
};
