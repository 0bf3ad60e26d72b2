/*
 * Builds and drives the popup window for one server message. The constructor copies the message
 * fields it needs later, lays out the browser pane and the order panel, fills the labels and
 * starts two timers. The CountUpClock closes the window at its end, and a 250 ms QTimer refreshes
 * the remaining-time label. On the first show only, FormShow hides the order panel for
 * information-only messages, records the window through DialogHook, loads the portal picture or a
 * blank page, plays the sound and queues the shake. The send button builds a SpecialOrderRequest
 * from the copied fields and the labels and hands it to the SpecialOrder member; the window closes
 * only when that returns Sent.
 */
#include "tbilgilendirme.h"

#include "common/browser_pane.h"
#include "common/dialog_helpers.h"
#include "common/dialog_hook.h"
#include "common/failure_funnel.h"
#include "common/shake_window.h"
#include "common/sound_player.h"
#include "followups/special_order.h"
#include "platform/count_up_clock.h"
#include "session/session_state.h"

#include <QAction>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Shared by every popup; setShakeRounds changes it for each shake that starts afterwards.
int g_shakeRounds = 15;

QLabel* valueLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Plain text keeps any markup in the server's texts from being rendered as rich text.
    label->setTextFormat(Qt::PlainText); // server texts are shown as text
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

void Tbilgilendirme::setShakeRounds(int rounds)
{
    g_shakeRounds = rounds;
}

// The SpecialOrder is owned by this window and shows its messages through the common show_message.
Tbilgilendirme::Tbilgilendirme(const ServerMessage& message, PageContext context)
    : QWidget(nullptr, Qt::Window)
    , m_context(context)
    , m_order(std::make_unique<SpecialOrder>(
          context, SpecialOrder::Ports { [](const QString& t) { show_message(t); } }))
{
    setObjectName(QStringLiteral("Tbilgilendirme"));
    setWindowTitle(QStringLiteral("Dervani"));
    // Any close (countdown end, Esc, a sent order) also deletes the window, and with it the
    // SpecialOrder and any pending order it held.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(720, 560);

    // FormShow and cxButton1Click read these copies; the message itself is not kept.
    islem_tipi = message.islem_tipi;
    web_url = message.web_url;
    kodu = message.kodu;
    ozel_fiyat = message.ozel_fiyat;
    kdv = message.kdv;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pane = new BrowserPane(this);
    m_pane->setObjectName(QStringLiteral("WebBrowser1"));
    layout->addWidget(m_pane, 1);
    // Esc closes the window wherever its focus is: a web page keeps the keys it is given, so
    // a key handler of the window never sees them while the pane has the focus
    auto* esc = new QAction(QStringLiteral("Kapat"), this);
    esc->setObjectName(QStringLiteral("esc"));
    esc->setShortcut(QKeySequence(Qt::Key_Escape));
    // WindowShortcut makes Esc fire for the whole window, including while the browser pane has the
    // focus.
    esc->setShortcutContext(Qt::WindowShortcut);
    addAction(esc);
    connect(esc, &QAction::triggered, this, &QWidget::close);

    m_orderPanel = new QFrame(this);
    m_orderPanel->setObjectName(QStringLiteral("Panel1"));
    m_orderPanel->setFrameShape(QFrame::StyledPanel);
    auto* panelLayout = new QHBoxLayout(m_orderPanel);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    m_stokKodu = valueLabel(QStringLiteral("d_stok_kodu"), m_orderPanel);
    m_urunAdi = valueLabel(QStringLiteral("d_urun_adi"), m_orderPanel);
    m_tedarikci = valueLabel(QStringLiteral("d_tedarikci"), m_orderPanel);
    m_listeFiyati = valueLabel(QStringLiteral("d_liste_fiyati"), m_orderPanel);
    m_ozelFiyat = valueLabel(QStringLiteral("d_size_ozel_fiyat"), m_orderPanel);
    m_ozelFiyat->setStyleSheet(QStringLiteral("color: #c53030;"));
    const QList<QPair<QString, QLabel*>> rows = {
        { QStringLiteral("Stok Kodu"), m_stokKodu },
        { QStringLiteral("Ürün Adı"), m_urunAdi },
        { QStringLiteral("Tedarikçi"), m_tedarikci },
        { QStringLiteral("Liste Fiyatı"), m_listeFiyati },
        { QStringLiteral("Size Özel Fiyat"), m_ozelFiyat },
    };
    for (int i = 0; i < rows.size(); ++i) {
        grid->addWidget(new QLabel(rows.at(i).first, m_orderPanel), i, 0);
        grid->addWidget(new QLabel(QStringLiteral(":"), m_orderPanel), i, 1);
        grid->addWidget(rows.at(i).second, i, 2);
    }
    grid->setColumnStretch(2, 1);
    panelLayout->addLayout(grid, 1);

    auto* side = new QGridLayout;
    side->addWidget(new QLabel(QStringLiteral("Kalan \nSüre"), m_orderPanel), 0, 0);
    m_kalanSure = new QLabel(m_orderPanel);
    m_kalanSure->setObjectName(QStringLiteral("dxfTimer1"));
    QFont clockFont = m_kalanSure->font();
    clockFont.setPointSize(clockFont.pointSize() + 6);
    clockFont.setBold(true);
    m_kalanSure->setFont(clockFont);
    side->addWidget(m_kalanSure, 0, 1);
    side->addWidget(new QLabel(QStringLiteral("Miktar"), m_orderPanel), 1, 0);
    m_miktar = new QSpinBox(m_orderPanel);
    m_miktar->setObjectName(QStringLiteral("miktar"));
    // The quantity starts at 1 and is kept between 1 and 1000.
    m_miktar->setRange(1, 1000);
    m_miktar->setValue(1);
    side->addWidget(m_miktar, 1, 1);
    m_sendOrder = new QPushButton(QStringLiteral("Sipariş\nGönder"), m_orderPanel);
    m_sendOrder->setObjectName(QStringLiteral("cxButton1"));
    m_sendOrder->setMinimumHeight(48);
    m_extendTime = new QPushButton(QStringLiteral("Süreyi Uzat"), m_orderPanel);
    m_extendTime->setObjectName(QStringLiteral("cxButton2"));
    side->addWidget(m_sendOrder, 0, 2, 2, 1);
    side->addWidget(m_extendTime, 2, 0, 1, 3);
    panelLayout->addLayout(side);
    layout->addWidget(m_orderPanel);

    m_stokKodu->setText(message.stok_kodu);
    m_tedarikci->setText(message.tedarikci);
    m_urunAdi->setText(message.urun_adi);
    m_listeFiyati->setText(message_money_text(message.liste_fiyati));
    m_ozelFiyat->setText(message_money_text(message.ozel_fiyat));

    connect_guarded(m_sendOrder, &QPushButton::clicked, this, [this] { cxButton1Click(); });
    connect(m_extendTime, &QPushButton::clicked, this, [this] { cxButton2Click(); });

    m_countdown = new CountUpClock(this);
    // durationMs gives 0 for a message that never ends.
    m_countdown->setEndTime(message.durationMs());
    connect(m_countdown, &CountUpClock::endOfTime, this, [this] { dxfTimer1EndOfTime(); });
    m_display = new QTimer(this);
    // The label is refreshed four times a second, so it can lag the clock by up to 250 ms.
    m_display->setInterval(250);
    connect(m_display, &QTimer::timeout, this, [this] { showRemaining(); });
    m_countdown->start();
    m_display->start();
    // Called once here so the label is filled before the first tick.
    showRemaining();
}

Tbilgilendirme::~Tbilgilendirme() = default;

void Tbilgilendirme::showRemaining()
{
    m_kalanSure->setText(m_countdown->remainingText());
}

void Tbilgilendirme::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // showEvent comes each time the widget is shown; m_shown limits FormShow to the first time.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void Tbilgilendirme::FormShow()
{
    if (islem_tipi == ServerMessage::kInformationOnly)
        m_orderPanel->hide();
    DialogHook::record(objectName(), windowTitle(), kodu);
    raise();
    activateWindow();

    // The portal base is the session's server_host. A refused web_url leaves the pane with empty
    // HTML instead of loading anything.
    if (const auto address = message_picture_address(m_context.session.server_host, web_url))
        m_pane->navigate(*address);
    else
        m_pane->showHtml(QString());
    // The path of the sound played is kept for playedSound(); it is empty when nothing was played.
    m_playedSound
        = play_sound_file(QDir(m_context.session.program_folder).filePath(QStringLiteral("media/hatir.wav")));
    // the shake after the window is on the screen
    QTimer::singleShot(0, this,
        [this] { shake_window(this, g_shakeRounds, shake_sound_file(m_context.session.program_folder)); });
}

void Tbilgilendirme::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Tbilgilendirme::dxfTimer1EndOfTime()
{
    // Closing also frees the window, since WA_DeleteOnClose is set.
    close();
}

void Tbilgilendirme::cxButton2Click()
{
    // The extension can be used once: the button is hidden after the first press, and each press
    // adds 20 000 ms.
    m_extendTime->hide();
    m_countdown->extend(20 * 1000);
    showRemaining();
}

void Tbilgilendirme::cxButton1Click()
{
    // The confirmation is asked before the quantity is checked.
    if (!ask_confirmation(special_order_messages::confirm()))
        return;
    if (m_miktar->value() < 1) {
        show_message(special_order_messages::missing_quantity());
        return;
    }
    SpecialOrderRequest request;
    request.kodu = kodu;
    // The code and name are taken from the labels as shown, not from the message.
    request.stok_kodu = m_stokKodu->text();
    request.urun_adi = m_urunAdi->text();
    request.ozel_fiyat = ozel_fiyat;
    request.kdv = kdv;
    request.miktar = m_miktar->value();
    // On NotSent or Unresolved the window stays open so the user can press again; while an order
    // is still pending, that press only resolves the earlier order.
    if (m_order->send(request) == SpecialOrder::Outcome::Sent)
        close();
}
