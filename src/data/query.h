#pragma once

#include "result_set.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <memory>

class Connection;

// A query object on the connection (`MyQuery1`, `ZQuery1`, `temp1`... are instances): SQL
// text with `:d_name` parameters, opened into an in-memory result with a current row, or
// executed. Columns are read by name, case-insensitive; a null reads as the empty text, 0 or
// an invalid date. Failures are DatabaseError exceptions (see Connection).
class Query final
{
public:
    explicit Query(Connection& connection);

    void setSql(const QString& sql);
    const QString& sql() const { return m_sql; }
    // Sets a parameter by name, with or without the leading colon ("d_cari_artis").
    // Strings are quoted with sql_quote, numbers written with number_to_sql_text, dates as
    // "yyyy.mm.dd" literals, a null QVariant as null, byte arrays as hexadecimal literals.
    void setParam(const QString& name, const QVariant& value);
    // Clears the SQL text, the parameters and any open result.
    void clear();

    // The statement text with every parameter replaced by its literal.
    QString boundSql() const;

    // Runs the statement and keeps its result; the current row is the first.
    void open();
    // Runs the statement without keeping a result. Returns the number of affected rows.
    quint64 execSql();
    void close();
    bool isOpen() const { return m_result != nullptr; }

    int rowCount() const;
    bool isEmpty() const { return rowCount() == 0; }
    int position() const { return m_row; }
    bool eof() const;
    void first() { m_row = 0; }
    void next();
    void seek(int row) { m_row = row; }

    bool hasField(const QString& name) const;
    QStringList fieldNames() const;
    bool isNull(const QString& name) const;
    QString text(const QString& name) const;
    qint64 integer(const QString& name) const;
    double number(const QString& name) const;
    QDate date(const QString& name) const;
    QDateTime dateTime(const QString& name) const;
    QByteArray blob(const QString& name) const;

    const ResultSet* result() const { return m_result.get(); }
    // Hands the result over (for a model that keeps the rows); the query is closed.
    std::unique_ptr<ResultSet> takeResult();

private:
    // column index, or throws when there is no current row or no such column
    int cell(const QString& name) const;

    Connection& m_connection;
    QString m_sql;
    QList<QPair<QString, QVariant>> m_params;
    std::unique_ptr<ResultSet> m_result;
    int m_row = 0;
};

// Replaces every `:name` outside quoted literals, comments and backquoted names by the literal
// of the parameter of that name (case-insensitive). An unknown name is left as it stands.
QString bind_parameters(const QString& sql, const QList<QPair<QString, QVariant>>& params);
