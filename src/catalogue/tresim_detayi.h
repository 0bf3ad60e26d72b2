#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

class CatalogueResultModel;
class Connection;
class QAction;
class QLabel;
class QScrollArea;
class QStatusBar;

// The picture window: one stock picture, scaled to the window with its proportions kept and
// centred, in a light grey window of 754 x 632 that stays on top of the others. Esc and the
// item "Esc Çıkış" close it; it frees itself when closed. Several can be open at once, each on
// its own.
class Tresim_detayi final : public QWidget
{
    Q_OBJECT

public:
    explicit Tresim_detayi(QWidget* parent = nullptr);
    ~Tresim_detayi() override;

    // The picture shown in `Image1`.
    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }
    QWidget* imageArea() const { return m_imageArea; } // `Image1`
    QAction* exitAction() const { return m_esc; } // "Esc Çıkış" (`dxBarButton1`)
    QStatusBar* statusBar() const { return m_status; }

    // The picture windows open now, oldest first.
    static QList<Tresim_detayi*> openWindows();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage m_image;
    QWidget* m_imageArea;
    QScrollArea* m_scroll;
    QStatusBar* m_status;
    QAction* m_esc;
};

// `show_product_picture`: the picture of a row of `klasik_arama` or `detay` in a new picture
// window captioned with the row's `stok_kodu`, shown beside the others (not modal). Nothing
// happens when the dataset is closed or empty, the row does not exist, its `resim_varmi` is not
// "E", its trimmed `resim_tablo_adi` is empty, or no picture (JPEG or BMP) can be read from the
// server on `connection`; the wait frame shows while the picture is read. Returns the window,
// or null.
Tresim_detayi* show_product_picture(
    Connection& connection, const CatalogueResultModel& dataset, int row, QWidget* parent = nullptr);
