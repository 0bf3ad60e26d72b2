#pragma once

#include "common/page_context.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <memory>

class QAction;
class QLineEdit;
class QTableView;
class Query;
class ResultTableModel;

// "Bu Stoğu En Son Kimler Almış" of a sales representative: the order lines of a typed stock
// code whose orders belong to the representative's customers ("Sipariş No", "Kayıt Tarihi",
// "Miktar"). Enter in the code or F2 "F2 Ara" searches; Esc "Esc Vazgec" closes. Frees itself
// when closed.
class Tmusterinin_aldigi_stok final : public QDialog
{
    Q_OBJECT

public:
    explicit Tmusterinin_aldigi_stok(PageContext context, QWidget* parent = nullptr);
    ~Tmusterinin_aldigi_stok() override;

    void showModalSearch();

    QLineEdit* stok_kodu() const { return m_stokKodu; }
    QTableView* grid() const { return m_grid; }
    QAction* kaydet() const { return m_kaydet; }
    QAction* vazgec() const { return m_vazgec; }
    int rowCount() const;
    // A shown cell by its field: "siparis_artis", "kayit_tarihi", "miktar".
    QString text(int row, const QString& field) const;
    // The last statement opened (tests).
    QString lastStatement() const { return m_lastStatement; }

    void kaydetExecute();
    void vazgecExecute();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    PageContext m_context;
    QLineEdit* m_stokKodu;
    QTableView* m_grid;
    ResultTableModel* m_model;
    QAction* m_kaydet;
    QAction* m_vazgec;
    std::unique_ptr<Query> m_query;
    QString m_lastStatement;
};
