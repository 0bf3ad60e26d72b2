/*
 * Moves a customer's weekly order rows into the basket inside one transaction. moveOnce reads all
 * rows first, then feeds each to basket.fill_basket_line and compares the priced line count before
 * and after to learn whether the row became a line; only those rows' artis values go into the
 * delete. move_weekly_list_into_basket wraps moveOnce in run_with_conflict_retry, which reloads a
 * basket marked in doubt before another attempt.
 */
#include "weekly_move.h"

#include "basket/basket.h"
#include "basket/basket_table.h"
#include "data/conflict_retry.h"
#include "data/query.h"
#include "data/transaction.h"
#include "followups/followup_statements.h"

#include <QList>

namespace {

struct WeeklyRow
{
    qint64 artis = 0;
    QString stokKodu;
    double miktar = 0;
};

// Lines holding a priced stock (a placeholder line has stok_artis -1).
int pricedLineCount(const BasketTable& sepet)
{
    // Example: lines with stok_artis 5, -1 and 9 give 2.
    int count = 0;
    for (const BasketLine& line : sepet.lines())
        if (line.integer(BasketField::stok_artis) != -1)
            ++count;
    return count;
}

WeeklyMoveResult moveOnce(Basket& basket, Connection& connection, const QString& cariKodu)
{
    WeeklyMoveResult result;
    // The rows are read in their own scope, so the reading query is gone before the transaction
    // begins.
    QList<WeeklyRow> rows;
    {
        Query query(connection);
        query.setSql(weekly_rows_statement(cariKodu));
        query.open();
        for (; !query.eof(); query.next())
            rows.append({ query.integer(QStringLiteral("artis")),
                query.text(QStringLiteral("stok_kodu")).trimmed(), query.number(QStringLiteral("miktar")) });
    }
    result.read = static_cast<int>(rows.size());
    // No rows: read and moved stay 0 and no transaction is opened.
    if (rows.isEmpty())
        return result;

    try {
        Transaction transaction(connection);
        QList<qint64> moved;
        for (const WeeklyRow& row : rows) {
            if (!basket.sepet()->isOpen())
                basket.sepet()->open();
            // A row counts as moved only when the priced count grew; a stock the fill did not add
            // as a priced line keeps its row on the list.
            const int before = pricedLineCount(*basket.sepet());
            basket.fill_basket_line(row.stokKodu, MirrorRow::Create, row.miktar, 0, -1, SendMark::Marked);
            if (pricedLineCount(*basket.sepet()) > before)
                moved << row.artis;
        }
        // The delete names only the moved artis values, so rows written during the move and rows
        // not taken stay on the list.
        if (!moved.isEmpty()) {
            Query del(connection);
            del.setSql(weekly_delete_statement(cariKodu, moved));
            del.execSql();
        }
        transaction.commit();
        result.moved = static_cast<int>(moved.size());
    } catch (...) {
        basket.markMirrorInDoubt();
        throw;
    }
    return result;
}

} // namespace

WeeklyMoveResult move_weekly_list_into_basket(Basket& basket, Connection& connection, const QString& cariKodu)
{
    // a conflict that rolled the whole move back runs it again from the reading of the list, on
    // the basket rebuilt from its mirror (run_with_conflict_retry)
    return run_with_conflict_retry(
        [&] { return moveOnce(basket, connection, cariKodu); }, [&] { basket.reloadIfInDoubt(); });
}
