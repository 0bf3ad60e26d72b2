#pragma once

#include "basket/basket_add_bar.h"
#include "common/page_context.h"

#include <QDialog>

class Basket;
class PartsListImport;
class PartsListView;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;

// "Listeden Ekle": a parts list pasted from a spreadsheet (or read from a .csv/.txt file)
// into the basket. The text is read and its codes looked up ("Önizle"); the preview table
// shows each line's item, amount and status; unticked rows stay out. "Sepete Ekle" adds the
// ticked rows one by one through the basket (a progress bar, "Durdur" stops between two
// lines) and says what was added; "Eklenmeyenleri Kopyala" puts the lines that did not reach
// the basket on the clipboard. Opened from the "Sepet" page (button, Ctrl+Shift+V).
class PartsListDialog final : public QDialog
{
    Q_OBJECT

public:
    PartsListDialog(PageContext page, Basket* basket, QWidget* parent = nullptr);
    ~PartsListDialog() override;

    // Creates the dialog with the clipboard's text in its box and shows it modally (through
    // DialogHook).
    static void execute(PageContext page, Basket* basket, QWidget* parent);

    QPlainTextEdit* metin() const { return m_text; }
    QTableView* onizleme() const { return m_table; }
    PartsListImport* rows() const { return m_rows; }
    // The preview's order and filter over rows(); "Göster" chooses the filter.
    PartsListView* view() const { return m_view; }
    QComboBox* goster() const { return m_show; }
    QLabel* ozet() const { return m_bar.summary; }
    QPushButton* sepeteEkle() const { return m_bar.add; }
    QPushButton* durdur() const { return m_bar.stop; }
    QPushButton* eklenmeyenleriKopyala() const { return m_copy; }
    QProgressBar* ilerleme() const { return m_bar.progress; }

    // Handlers
    void yapistirClick(); // "Panodan Yapıştır"
    void dosyaClick(); // "Dosyadan Oku..."
    bool loadFile(const QString& path);
    void onizleClick(); // "Önizle"
    void sepeteEkleClick();
    void kopyalaClick();
    // F3: the next row that needs a decision becomes the current one (its "Bulunan Kod" cell);
    // false when none does.
    bool sonrakiKararClick();

    // While rows are being added, closing the dialog stops the adding between two lines first.
    void reject() override;

private:
    void showSummary();
    void setAdding(bool adding);

    Basket* m_basket;
    PartsListImport* m_rows;
    PartsListView* m_view;
    QComboBox* m_show;
    QPushButton* m_next;
    QPlainTextEdit* m_text;
    QTableView* m_table;
    QLabel* m_header;
    BasketAddBar m_bar;
    QPushButton* m_copy;
    QList<QWidget*> m_lockedWhileAdding;
    bool m_stopRequested = false;
    bool m_adding = false;
};
