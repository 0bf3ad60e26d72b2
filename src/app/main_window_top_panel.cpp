/*
 * Builds the main window's fixed-height top strip. A 635-pixel left column holds a row of seven
 * large tool buttons with drawn icons and a row of six quick push buttons, and a browser pane
 * takes the remaining width. Buttons are created from static tables and kept in two maps keyed by
 * object name; the panel connects no signals itself.
 */
#include "main_window_top_panel.h"

#include "common/browser_pane.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// The pictures of the big buttons, drawn: a rounded tile with a symbol letter.
QIcon bigButtonIcon(const QColor& colour, const QString& symbol)
{
    // Drawn at 48 pixels and shown at 40 through setIconSize, with a 2-pixel transparent margin
    // around the 44-pixel tile.
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 44, 44), 10, 10);
    p.setPen(Qt::white);
    // The font is requested by family name; Qt substitutes another font if that family is missing.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(24);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 0, 48, 48), Qt::AlignCenter, symbol);
    return QIcon(pixmap);
}

} // namespace

MainWindowTopPanel::MainWindowTopPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ust_panel"));
    // The height holds the 79-pixel big row, 2 pixels of spacing and the 29-pixel quick row, which
    // is 110 pixels, with one to spare.
    setFixedHeight(111);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* left = new QWidget(this);
    // Seven 89-pixel buttons with 1-pixel spacing need 7 × 89 + 6 = 629 pixels, so the 635-pixel
    // width leaves 6 pixels for the stretch.
    left->setFixedWidth(635);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(2);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(1);
    const struct
    {
        const char* name;
        const char* caption;
        QColor colour;
        const char* symbol;
    } big[] = {
        { "buton_firsat", "Fırsat", QColor(0xd9, 0x53, 0x4f), "%" },
        { "buton_arama", "Arama", QColor(0x1c, 0x6e, 0xa4), "A" },
        { "buton_sepet", "Sepet", QColor(0x3c, 0x9a, 0x4a), "S" },
        { "buton_hesabim", "Hesabım", QColor(0x8e, 0x5e, 0xa2), "H" },
        { "buton_dosya", "Dosyalar", QColor(0xe0, 0x8e, 0x2b), "D" },
        { "buton_islemler", "Ek İşlemler", QColor(0x55, 0x6b, 0x7d), "E" },
        { "buton_plasiyer", "Plasiyer", QColor(0x2a, 0x8c, 0x8c), "P" },
    };
    for (const auto& b : big) {
        auto* button = new QToolButton(left);
        button->setObjectName(s(b.name));
        button->setText(s(b.caption));
        button->setIcon(bigButtonIcon(b.colour, s(b.symbol)));
        button->setIconSize(QSize(40, 40));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFixedSize(89, 79);
        button->setAutoRaise(true);
        buttons->addWidget(button);
        // Keyed by object name; a second button with the same name would replace the first in the
        // map.
        m_bigButtons.insert(button->objectName(), button);
    }
    buttons->addStretch();
    leftLayout->addLayout(buttons);
    auto* quick = new QHBoxLayout;
    quick->setSpacing(1);
    const struct
    {
        const char* name;
        const char* caption;
    } quickButtons[] = {
        { "cxButton1", "Arama" },
        { "cxButton4", "Sepet" },
        { "cxButton8", "Hesabım" },
        { "cxButton21", "Sevk \r\nEdilemeyenler" },
        { "cxButton20", "Teknik\r\nKatalog" },
        { "cxButton3", "Oem Fiyatlar" },
    };
    for (const auto& q : quickButtons) {
        // The table captions carry CR LF breaks; only LF is kept, so the button shows two lines.
        const QString caption = s(q.caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        auto* button = new QPushButton(caption, left);
        button->setObjectName(s(q.name));
        button->setFixedHeight(29);
        if (caption.contains(u'\n')) {
            // two lines in the strip's height
            QFont font = button->font();
            font.setPixelSize(11);
            button->setFont(font);
        }
        quick->addWidget(button);
        m_quickButtons.insert(button->objectName(), button);
    }
    quick->addStretch();
    leftLayout->addLayout(quick);
    row->addWidget(left);
    m_banner = new BrowserPane(this);
    m_banner->setObjectName(QStringLiteral("WebBrowser5"));
    // Stretch factor 1 gives the banner all the width the fixed-width left column does not take.
    row->addWidget(m_banner, 1);
}
