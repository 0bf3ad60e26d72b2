#pragma once

#include <QAbstractTableModel>

#include <memory>

class ResultSet;

// The result grid of the proforma search: "Kart No", "Kodu", "Ünvanı", "Plaka", "Fatura
// Tarihi", "Vergi Dairesi", "Vergi No" over the rows of `select * from proforma ...`.
class ProformaSearchModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ProformaSearchModel(QObject* parent = nullptr);
    ~ProformaSearchModel() override;

    // Opens the list on a result (taken over); null closes it.
    void setResult(std::unique_ptr<ResultSet> result);
    bool isOpen() const { return m_result != nullptr; }
    bool isEmpty() const;
    // `artis` of a row; -1 when there is no such row.
    qint64 number(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::unique_ptr<ResultSet> m_result;
    QList<int> m_fields;
};
