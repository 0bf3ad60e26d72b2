#pragma once

#include <QDialog>
#include <optional>

class Basket;
class QAction;
class QGroupBox;
class QuantityField;

// The quantity dialog "Miktar": one number field `miktar` in the group `cxGroupBox2` ("Sipariş
// Miktarı" unless the caller names it otherwise), F2 "F2 Aktar" (also Enter in the field), Esc
// "Esc Vazgeç" and the bar button "Esc Çıkış". What F2 does with a number other than 0 depends
// on the mode the caller set:
//   "Miktar"   re-prices the current line of the basket given for the number, then refreshes
//              the totals (nothing without a basket)
//   "Takip", "Haftalık"   hands the number to the caller (quantityConfirmed)
// any other mode only closes. 0, or a text that is no number, shows "Miktar Belirtmelisiniz !"
// and keeps the dialog open with the focus in the field. Closing without F2 changes nothing.
// The dialog frees itself when closed.
class Tmiktar_degistirme final : public QDialog
{
    Q_OBJECT

public:
    explicit Tmiktar_degistirme(QWidget* parent = nullptr, Basket* basket = nullptr);
    ~Tmiktar_degistirme() override;

    // The whole use: a dialog in `mode`, with its group caption (empty: the default) and
    // initial number, shown modally through DialogHook (a queued Ok answer carries the typed
    // text or number as its value and confirms it with F2). Returns the number confirmed in
    // the modes that hand it back; nothing when the dialog was left without one.
    static std::optional<double> execute(const QString& mode, const QString& caption = {}, double initial = 0,
        QWidget* parent = nullptr, Basket* basket = nullptr);

    QString mode;
    QuantityField* miktar() const { return m_miktar; }
    QGroupBox* quantityGroup() const { return m_group; }
    QAction* tamam() const { return m_tamam; }
    QAction* esc() const { return m_esc; }

    void tamamExecute();

signals:
    // F2 confirmed `quantity` in mode "Takip" or "Haftalık".
    void quantityConfirmed(double quantity);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Basket* m_basket;
    QuantityField* m_miktar;
    QGroupBox* m_group;
    QAction* m_tamam;
    QAction* m_esc;
};
