#pragma once

#include "common/page_context.h"

#include <QDialog>
#include <memory>

class CustomerDetails;
class Query;
class QAction;
class QLabel;
class QTableWidget;

// The customer details form: caption "Velmora Yazılım", no title-bar buttons, the top line
// asking for the details once, a one-column grid `cxVerticalGrid1` with the twelve rows
// (Enter and Tab move to the next row), "F2 Kaydet" (F2) and "Esc Vazgeç" (Esc). F2 checks the
// required rows and writes one row into `tb_kart_cari_bilgiler` for the customer of the
// session, then says "Kayıt Tamamlandı !" and closes; a missing value shows its message and
// keeps everything typed. The dialog frees itself when closed.
class Tcari_bilgiler final : public QDialog
{
    Q_OBJECT

public:
    explicit Tcari_bilgiler(PageContext context, QWidget* parent = nullptr);
    ~Tcari_bilgiler() override;

    // The whole use: the dialog shown modally through DialogHook (a queued Ok answer saves
    // what the rows hold, any other answer closes without saving).
    static void execute(PageContext context, QWidget* parent = nullptr);

    QTableWidget* detailsGrid() const { return m_grid; } // "cxVerticalGrid1"
    QAction* kaydet() const { return m_kaydet; }
    QAction* esc() const { return m_esc; }
    // Whether the last F2 wrote the row.
    bool saved() const { return m_saved; }

    void kaydetExecute();
    void escExecute();

    // The values as the grid holds them.
    CustomerDetails values() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void moveToNextRow();

    PageContext m_context;
    QTableWidget* m_grid;
    QAction* m_kaydet;
    QAction* m_esc;
    std::unique_ptr<Query> m_insert;
    bool m_saved = false;
};
