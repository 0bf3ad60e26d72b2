/*
 * Picture windows for stock items. A static list records each window when it is built and removes
 * it in its destructor, and openWindows filters that list through still_open. ImageArea paints its
 * pixmap inside a scroll area, scaled to fit and centred, while the status bar shows the picture's
 * pixel size. show_product_picture checks the row's picture flag and table name, reads the image
 * under a wait frame, and opens a new window only when an image came back.
 */
#include "tresim_detayi.h"

#include "catalogue/catalogue_result_model.h"
#include "catalogue/still_open.h"
#include "common/scoped_wait_frame.h"
#include "common/stock_picture.h"
#include "data/text_utils.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QList<QPointer<Tresim_detayi>>& windows()
{
    // The list is created on first use; its QPointer entries turn null once a window is destroyed,
    // so a dead window is never handed out.
    static QList<QPointer<Tresim_detayi>> list;
    return list;
}

// `Image1`: the picture scaled into the whole area with its proportions kept, centred.
class ImageArea final : public QWidget
{
public:
    explicit ImageArea(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("Image1"));
    }

    void setPixmap(const QPixmap& pixmap)
    {
        m_pixmap = pixmap;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_pixmap.isNull())
            return;
        QPainter p(this);
        // The picture keeps its proportions: an 800 x 400 picture in a 600 x 600 area scales to
        // 600 x 300 and is placed at (0, 150).
        const QSize size = m_pixmap.size().scaled(this->size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        // Smoothing is turned on only for pictures wider than 64 pixels.
        p.setRenderHint(QPainter::SmoothPixmapTransform, m_pixmap.width() > 64);
        p.drawPixmap(target, m_pixmap);
    }

private:
    QPixmap m_pixmap;
};

} // namespace

Tresim_detayi::Tresim_detayi(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Tresim_detayi"));
    // Closing destroys the window, which runs the destructor that takes it off the list.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Resim Detayı"));
    resize(754, 632);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(240, 241, 242));
    setPalette(grey);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // the ribbon's quick-access bar with its one item
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("dxRibbon1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_esc = bar->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Esc Çıkış"));
    m_esc->setObjectName(QStringLiteral("dxBarButton1"));
    connect(m_esc, &QAction::triggered, this, &QWidget::close);
    layout->addWidget(bar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("cxScrollBox1"));
    // A resizable widget keeps the image area the size of the viewport, so the picture scales with
    // the window rather than scrolling.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_imageArea = new ImageArea(m_scroll);
    m_scroll->setWidget(m_imageArea);
    layout->addWidget(m_scroll, 1);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("dxStatusBar1"));
    m_status->setSizeGripEnabled(false);
    layout->addWidget(m_status);

    // Centring uses the size set by resize above; with no primary screen the window stays where it
    // was placed.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    windows().append(this);
}

Tresim_detayi::~Tresim_detayi()
{
    // The entry would go null on its own, but removing it keeps the list from collecting dead
    // entries.
    windows().removeAll(this);
}

void Tresim_detayi::setImage(const QImage& image)
{
    m_image = image;
    // The cast holds because the constructor only ever sets m_imageArea to an ImageArea.
    static_cast<ImageArea*>(m_imageArea)->setPixmap(QPixmap::fromImage(image));
    // The status shows the size in pixels, for example "1024 x 768", whatever the window's size.
    m_status->showMessage(QStringLiteral("%1 x %2").arg(image.width()).arg(image.height()));
}

QList<Tresim_detayi*> Tresim_detayi::openWindows()
{
    return still_open(windows());
}

void Tresim_detayi::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

Tresim_detayi* show_product_picture(
    Connection& connection, const CatalogueResultModel& dataset, int row, QWidget* parent)
{
    // The row is bounds-checked before any field is read, so a negative or too-large row returns
    // null without touching the dataset.
    if (dataset.isEmpty() || row < 0 || row >= dataset.rowCount())
        return nullptr;
    // Only the exact text "E" counts as having a picture.
    if (dataset.text(row, QStringLiteral("resim_varmi")) != QLatin1String("E"))
        return nullptr;
    const QString table = trim_text(dataset.text(row, QStringLiteral("resim_tablo_adi")));
    if (table.isEmpty())
        return nullptr;
    QImage image;
    {
        // The wait frame lives only for the read, so it is gone before the window appears.
        const ScopedWaitFrame wait(connection);
        image = stock_picture_image(connection, table, dataset.integer(row, QStringLiteral("artis")));
    }
    if (image.isNull())
        return nullptr;
    // The picture goes to its window directly, in the format it was read in; no file is
    // written for it.
    auto* window = new Tresim_detayi(parent);
    window->setImage(image);
    // The row's stock code replaces the default title set in the constructor.
    window->setWindowTitle(dataset.text(row, QStringLiteral("stok_kodu")));
    window->show();
    return window;
}
