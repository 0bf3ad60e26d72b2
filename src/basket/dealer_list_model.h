#pragma once

#include <QAbstractItemModel>
#include <QStringList>
#include <memory>

class ResultSet;

// The rows of the dealer list (the result of dealer_list_statement) for the grid of
// `Tbayi_listesi`: one top-level row per customer with the columns "Kodu", "Ünvanı", "Dış
// Plasiyer", "Sepetinde Ürün Varmı", "İl", "İlçe", "Tel1", and under each row one child row,
// the customer's card ("Cari Kart Bilgileri": Tel1, Tel2, Faks, Adres1, Adres2). Read-only.
// Closed (no rows) until a result is set.
class DealerListModel final : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Column
    {
        Kodu,
        Unvani,
        DisPlasiyer,
        Sepet,
        Il,
        Ilce,
        Tel1,
        ColumnCount
    };
    enum Role
    {
        // true on every cell of a customer whose basket holds lines (`sepet` "E")
        HasBasketRole = Qt::UserRole + 1,
        // the card's captions and values, alternating (child rows)
        CardRole,
    };

    explicit DealerListModel(QObject* parent = nullptr);
    ~DealerListModel() override;

    void setResult(std::unique_ptr<ResultSet> result);
    void clear();
    bool isOpen() const { return m_result != nullptr; }
    int dealerCount() const;

    // A customer row's values by column name of the statement ("artis", "cari_kodu", ...).
    QString text(int row, const QString& column) const;
    qint64 artis(int row) const;
    QString cariKodu(int row) const;
    bool hasBasket(int row) const;
    // The card: "Tel1", tel1, "Tel2", tel2, "Faks", faks1, "Adres1", adres1, "Adres2", adres2.
    QStringList card(int row) const;
    // The caption of the card's tab.
    static QString cardCaption() { return QStringLiteral("Cari Kart Bilgileri"); }

    // Whether an index is a card (child) row.
    static bool isCard(const QModelIndex& index);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    int column(const QString& name) const;

    std::unique_ptr<ResultSet> m_result;
};
