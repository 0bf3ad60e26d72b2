#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class ResultSet;

// One column of a read-only result grid: the field it shows, its caption, how its value is
// shown (null: the field's text as the server sent it) and its alignment (none: the view's).
struct ResultTableColumn
{
    QString field;
    QString caption;
    std::function<QVariant(const ResultSet& result, int row, int column)> value = {};
    Qt::Alignment alignment = {};
};

// A read-only grid over the rows of one statement (taken over from its Query): one column per
// ResultTableColumn; the shown value is also the one an export writes. Fields the result does
// not have show empty. Any field of the result, shown or not, can be read by name.
class ResultTableModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ResultTableModel(QList<ResultTableColumn> columns, QObject* parent = nullptr);
    ~ResultTableModel() override;

    // Opens the grid on a result (taken over); null closes it.
    void setResult(std::unique_ptr<ResultSet> result);
    bool isOpen() const { return m_result != nullptr; }
    bool isEmpty() const;
    // The text of a field of a row; empty when there is no such row or field.
    QString text(int row, const QString& field) const;
    // The whole number of a field of a row; `missing` when there is no such row or field.
    qint64 integer(int row, const QString& field, qint64 missing = 0) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool hasCell(int row, int field) const;

    QList<ResultTableColumn> m_columns;
    std::unique_ptr<ResultSet> m_result;
    QList<int> m_fields;
};
