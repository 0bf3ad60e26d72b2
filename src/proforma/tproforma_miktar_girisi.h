#pragma once

#include "proforma/entered_discounts.h"

#include <QDialog>
#include <array>
#include <optional>

class QAction;
class QDoubleSpinBox;
class QGroupBox;

// The proforma quantity dialog "Miktar": the quantity and the four discounts of a line in the
// group "Sipariş Miktarı". "F2 Aktar" (F2) with a quantity other than 0 hands the quantity and
// the discounts to the caller (entryConfirmed) and closes; with 0 it says "Miktar
// Belirtmelisiniz !" and the quantity takes the focus again. Esc, anywhere in the dialog,
// closes it and hands back nothing. The dialog frees itself when closed.
class Tproforma_miktar_girisi final : public QDialog
{
    Q_OBJECT

public:
    explicit Tproforma_miktar_girisi(QWidget* parent = nullptr);

    // Opens the dialog modally (through DialogHook) with the five edits filled. A queued Ok
    // answer carries the quantity, or a list of the quantity and the four discounts, as if
    // typed before "F2 Aktar"; any other queued answer closes it. Returns what F2 confirmed;
    // nothing when the dialog was left without it.
    static std::optional<QuantityEntry> execute(
        QWidget* parent, double quantity = 0, const std::array<double, 4>& discounts = { 0, 0, 0, 0 });

    QDoubleSpinBox* miktar() const { return m_miktar; }
    QDoubleSpinBox* isk(int i) const { return m_isk.at(static_cast<size_t>(i)); }
    QGroupBox* group() const { return m_group; }
    QAction* tamam() const { return m_tamam; }
    QAction* esc() const { return m_esc; }

    void tamamExecute();

signals:
    void entryConfirmed(const QuantityEntry& entry);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QGroupBox* m_group;
    QDoubleSpinBox* m_miktar;
    std::array<QDoubleSpinBox*, 4> m_isk {};
    QAction* m_tamam;
    QAction* m_esc;
};
