/*
 * Asks for one quantity and applies it according to the public `mode` string. The "Miktar" mode
 * re-prices the current line of the basket, "Takip" and "Haftalık" emit quantityConfirmed, and any
 * other mode just closes. Enter in the field and the F2 action both lead to tamamExecute, which
 * checks the number first. execute sets the mode, caption and initial number before
 * DialogHook::run and collects the emitted number in a local.
 */
#include "tmiktar_degistirme.h"

#include "basket/basket.h"
#include "basket/basket_table.h"
#include "basket/confirm_dialog_frame.h"
#include "basket/quantity_field.h"
#include "common/dialog_helpers.h"
#include "common/dialog_hook.h"
#include "common/failure_funnel.h"
#include "common/window_actions.h"

#include <QAction>
#include <QGroupBox>
#include <QKeyEvent>
#include <QToolBar>
#include <QVBoxLayout>

Tmiktar_degistirme::Tmiktar_degistirme(QWidget* parent, Basket* basket)
    : QDialog(parent)
    , m_basket(basket)
{
    setObjectName(QStringLiteral("Tmiktar_degistirme"));
    setWindowTitle(QStringLiteral("Miktar"));
    // Every close frees the dialog, so a caller reads its result only through quantityConfirmed,
    // as execute does.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(360, 250);

    const ConfirmDialogFrame frame = add_confirm_dialog_frame(this, QStringLiteral("F2 Aktar"));
    m_tamam = frame.tamam;
    m_esc = frame.esc;
    connect_guarded(m_tamam, &QAction::triggered, this, [this] { tamamExecute(); });
    QVBoxLayout* layout = frame.layout;

    m_group = new QGroupBox(QStringLiteral("Sipariş Miktarı"), this);
    m_group->setObjectName(QStringLiteral("cxGroupBox2"));
    auto* groupLayout = new QVBoxLayout(m_group);
    m_miktar = new QuantityField(40, m_group);
    m_miktar->setObjectName(QStringLiteral("miktar"));
    m_miktar->setValue(0);
    // The filter turns a plain Enter in the field into F2 (see eventFilter).
    m_miktar->installEventFilter(this);
    groupLayout->addWidget(m_miktar);
    layout->addWidget(m_group, 1);
    m_miktar->setFocus();
}

Tmiktar_degistirme::~Tmiktar_degistirme() = default;

std::optional<double> Tmiktar_degistirme::execute(
    const QString& mode, const QString& caption, double initial, QWidget* parent, Basket* basket)
{
    std::optional<double> confirmed;
    auto* dialog = new Tmiktar_degistirme(parent, basket);
    // The dialog is the connection's context, so the connection goes away when the dialog is
    // freed.
    connect(dialog, &Tmiktar_degistirme::quantityConfirmed, dialog,
        [&confirmed](double quantity) { confirmed = quantity; });
    dialog->mode = mode;
    if (!caption.isEmpty())
        dialog->quantityGroup()->setTitle(caption);
    dialog->miktar()->setValue(initial);
    if (const auto queued = DialogHook::run(*dialog, dialog->quantityGroup()->title())) {
        if (queued->answer == DialogAnswer::Ok) {
            // The queued value is typed as text, so it passes the same parse and zero check as
            // user input. For example, "5" confirms 5, while "0" only shows the message before
            // close runs.
            dialog->miktar()->setText(queued->value.toString());
            dialog->tamamExecute();
        }
        dialog->close();
    }
    return confirmed;
}

bool Tmiktar_degistirme::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_miktar && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a plain Enter is consumed. Every other key reaches the field.
        if (is_plain_enter(key)) {
            guarded([this] { tamamExecute(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tmiktar_degistirme::tamamExecute()
{
    const std::optional<double> number = m_miktar->value();
    // Both a text that is no number (no value) and 0 stop here.
    if (!number || *number == 0) {
        show_message(QStringLiteral("Miktar Belirtmelisiniz !"));
        m_miktar->setFocus();
        return;
    }
    if (mode == QLatin1String("Miktar") && m_basket) {
        BasketTable* sepet = m_basket->sepet();
        // With no lines or no current row, nothing is re-priced, but the dialog still closes. The
        // number replaces the line's quantity: a line of 3 with 5 typed is re-priced for 5.
        if (sepet->hasLines() && sepet->currentRow() >= 0) {
            m_basket->reprice_basket_line(
                sepet->line(sepet->currentRow()).text(BasketField::stok_kodu), *number);
            // hasLines is asked again after the re-pricing, and the totals are refreshed only
            // while lines remain.
            if (sepet->hasLines())
                m_basket->refresh_basket_totals();
        }
    } else if (mode == QLatin1String("Takip") || mode == QStringLiteral("Haftalık")) {
        // QStringLiteral is needed for "Haftalık" because its "ı" is not a Latin-1 character.
        emit quantityConfirmed(*number);
    }
    // Every valid number ends here, whatever the mode.
    close();
}
