#pragma once

#include "common/page_context.h"
#include "followups/note_picture.h"

#include <QDialog>
#include <memory>
#include <optional>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Query;

// "Stok Açıklaması": a customer's note about one product for the distributor, a text and an
// optional JPEG picture, stored inactive until an administrator activates it. The item's
// code, supplier and name stand read-only on top; F2 "F2 Kaydet" stores, Esc closes.
// The picture travels in memory. Frees itself when closed.
class Tyeni_stok_aciklama_girisi final : public QDialog
{
    Q_OBJECT

public:
    explicit Tyeni_stok_aciklama_girisi(PageContext context, QWidget* parent = nullptr);
    ~Tyeni_stok_aciklama_girisi() override;

    // The read-only rows "Stok Kodu" (upper case, at most 30), "Tedarikçi" (30), "Ürün İsmi" (255).
    void setStock(const QString& stokKodu, const QString& tedarikci, const QString& urunAdi);
    // Shows it modally through DialogHook.
    void showModalNote();

    QLineEdit* stok_kodu() const { return m_stokKodu; }
    QLineEdit* urun_marka() const { return m_urunMarka; }
    QLineEdit* urun_ismi() const { return m_urunIsmi; }
    // the widgets' object names are "RzMemo1", "Image5", "Button1" and "Button2"
    QPlainTextEdit* noteEdit() const { return m_memo; }
    QLabel* pictureLabel() const { return m_image; }
    QPushButton* addPictureButton() const { return m_addPicture; }
    QPushButton* clearPictureButton() const { return m_clearPicture; }
    QAction* kaydet() const { return m_kaydet; }
    QAction* esc() const { return m_esc; }
    bool hasPicture() const { return m_picture.has_value(); }
    const std::optional<NotePicture>& picture() const { return m_picture; }

    void kaydetExecute();
    void escExecute();
    void Button1Click();
    void Button2Click();
    // Takes the picture of a file (what "Resim Ekle" does with the chosen one); a file that is
    // no readable JPEG is refused with a message and the picture stays as it was.
    bool loadPicture(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPicture();

    PageContext m_context;
    QLineEdit* m_stokKodu;
    QLineEdit* m_urunMarka;
    QLineEdit* m_urunIsmi;
    QGroupBox* m_group;
    QPlainTextEdit* m_memo;
    QLabel* m_image;
    QPushButton* m_addPicture;
    QPushButton* m_clearPicture;
    QAction* m_kaydet;
    QAction* m_esc;
    std::optional<NotePicture> m_picture;
    std::unique_ptr<Query> m_noteInsert;
    std::unique_ptr<Query> m_noteWithPictureInsert;
};
