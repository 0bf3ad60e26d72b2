/*
 * Keeps the basket table and its mirror rows in siparis_listesi in step. Each line is priced by a
 * server statement, stored by storePricedLine, and then given a mirror row whose artis key is
 * written back into the line. Pricing, key and count statements share m_query, and reloads use
 * m_reloadQuery, so each use clears the query and sets its statement first. Every statement goes
 * through run, exec or an explicit log append into m_log. A failed mirror write raises
 * m_mirrorInDoubt and rethrows; reload_basket later rebuilds every line from the mirror and clears
 * the flag.
 */
#include "basket.h"

#include "basket/basket_entry.h"
#include "basket/basket_table.h"
#include "common/failure_funnel.h"
#include "common/scoped_wait_frame.h"
#include "data/conflict_retry.h"
#include "data/connection.h"
#include "data/failure.h"
#include "data/query.h"
#include "data/result_set.h"
#include "data/text_utils.h"
#include "session/session_state.h"

#include <QHash>

namespace {

using F = BasketField;

// Statements priced together in one request when the basket is rebuilt.
constexpr int kReloadBatch = 250;

} // namespace

// The table is created with the basket as its parent; both owned queries run on the same
// connection as the direct statements.
Basket::Basket(Connection& connection, const SessionState& session, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
    , m_session(session)
    , m_sepet(new BasketTable(this))
    , m_query(std::make_unique<Query>(connection))
    , m_reloadQuery(std::make_unique<Query>(connection))
{
    // sepetBeforeDelete deletes the mirror row by the line's artis key, which is why every stored
    // line needs a correct artis.
    m_sepet->setBeforeDelete([this](const BasketLine& line) { sepetBeforeDelete(line); });
    // the tick comes from the grid's own code (the model's setData): a failure of the mirror's
    // update goes to the failure funnel, never through the view
    connect_guarded(m_sepet, &BasketTable::sendMarkToggled, this, [this](int row) { sendMarkChanged(row); });
}

Basket::~Basket() = default;

BasketSession Basket::session() const
{
    // A set session source takes precedence; otherwise the values are read from the session state
    // on every call, so a customer change reaches the next statement.
    return m_sessionSource ? m_sessionSource() : basket_session(m_session);
}

void Basket::run(Query& query)
{
    // Each statement is logged with its bound values before it runs, so one that throws still
    // appears in the log.
    m_log << query.boundSql();
    query.open();
}

qint64 Basket::exec(Query& query)
{
    m_log << query.boundSql();
    return static_cast<qint64>(query.execSql());
}

std::unique_ptr<ResultSet> Basket::price(
    const BasketSession& session, const QString& stokKodu, double quantity)
{
    // m_query may still hold an earlier result, so it is closed and its statement cleared before
    // the pricing statement is set.
    m_query->close();
    m_query->clear();
    m_query->setSql(basket_pricing_statement(session, stokKodu, quantity));
    {
        // The wait frame spans only the server call and ends before the result is examined.
        const ScopedWaitFrame wait(m_connection);
        run(*m_query);
    }
    // An empty result means the server does not price this stock: the query is closed and null
    // tells callers to add nothing.
    if (m_query->isEmpty()) {
        m_query->close();
        return nullptr;
    }
    return m_query->takeResult();
}

int Basket::storePricedLine(
    const ResultSet& priced, double quantity, double cepteki, int artis, const QString& gonderilsinmi)
{
    // A zero quantity becomes 1 for the stored line and for apply_priced_row, while the pricing
    // statement already ran with the caller's 0.
    if (quantity == 0)
        quantity = 1;
    int row = -1;
    {
        BasketTable::ControlsDisabled detached(*m_sepet);
        BasketLine line;
        const int current = m_sepet->currentRow();
        // Only a placeholder at the cursor (stok_artis -1) is filled in place; with no current row
        // (-1) or any other line there, a fresh line is appended.
        if (current >= 0 && m_sepet->line(current).integer(F::stok_artis) == -1) {
            row = current;
            line = m_sepet->line(current);
        }
        // Row 0 of the priced result is applied first, so the caller's miktar, artis, isk6 and
        // gonderilsinmi set after it win over whatever it wrote.
        apply_priced_row(line, priced, 0, quantity);
        line.setNumber(F::miktar, quantity);
        line.setNumber(F::artis, artis);
        line.setNumber(F::isk6, cepteki);
        line.setText(F::gonderilsinmi, gonderilsinmi);
        // The returned index is the row the caller uses for the mirror row: the placeholder's own
        // row, or the appended one.
        if (row >= 0)
            m_sepet->post(row, line);
        else
            row = m_sepet->append(line);
    }
    return row;
}

QString send_mark_letter(SendMark mark)
{
    // Any mark other than Marked gives "H".
    return mark == SendMark::Marked ? QStringLiteral("E") : QStringLiteral("H");
}

void Basket::fill_basket_line(
    const QString& stokKodu, MirrorRow mirror, double quantity, double cepteki, int artis, SendMark send)
{
    // The session is read once so the pricing statement and the mirror row use the same customer
    // values.
    const BasketSession s = session();
    const std::unique_ptr<ResultSet> priced = price(s, stokKodu, quantity);
    if (!priced)
        return;
    const int row = storePricedLine(*priced, quantity, cepteki, artis, send_mark_letter(send));
    // Totals are refreshed before the mirror row is written; if createMirrorRow throws, it removes
    // the line and refreshes them again.
    refresh_basket_totals();
    emit stockCodeColumnRequested();
    // With Keep no mirror statement runs and the line keeps the artis the caller passed.
    if (mirror == MirrorRow::Create)
        createMirrorRow(s, row);
}

QList<bool> Basket::fill_basket_lines(const QList<std::pair<QString, double>>& stocks)
{
    // Every stock starts as not made; an empty list returns at once without any server call.
    QList<bool> made(stocks.size(), false);
    if (stocks.isEmpty())
        return made;
    const BasketSession s = session();
    QStringList statements;
    for (const auto& [code, quantity] : stocks)
        statements << basket_pricing_statement(s, code, quantity);
    m_log << statements;
    std::vector<std::unique_ptr<ResultSet>> priced;
    {
        const ScopedWaitFrame wait(m_connection);
        // All pricing statements travel in one batch; the result at position i is read as the one
        // for stocks[i].
        priced = m_connection.runBatch(statements);
    }
    QList<int> rows;
    QList<std::pair<QString, double>> mirrored;
    {
        BasketTable::ControlsDisabled detached(*m_sepet);
        for (qsizetype i = 0; i < stocks.size(); ++i) {
            const ResultSet* result = priced[static_cast<size_t>(i)].get();
            // A null or empty result leaves that stock's flag false and stores no line.
            if (!result || result->rowCount() == 0)
                continue; // the server does not price it: no line
            const int row
                = storePricedLine(*result, stocks.at(i).second, 0, -1, send_mark_letter(SendMark::Marked));
            rows << row;
            made[i] = true;
            const BasketLine& line = m_sepet->line(row);
            // Code and quantity are read back from the stored line, so a stock asked for with 0 is
            // mirrored as the 1 that was stored.
            mirrored.append({ line.text(F::stok_kodu), line.number(F::miktar) });
        }
    }
    // When no stock was priced, nothing is written to the mirror.
    if (rows.isEmpty())
        return made;
    std::unique_ptr<ResultSet> keys;
    try {
        const QString sql = basket_mirror_list_insert_statement(s, mirrored);
        m_log << sql;
        const ScopedWaitFrame wait(m_connection);
        // one call, one transaction of the server's; a conflict rolled it back whole
        keys = run_with_conflict_retry([&] { return m_connection.run(sql); });
    } catch (...) {
        // The server may or may not hold the rows: the lines do not stay looking saved.
        m_mirrorInDoubt = true;
        // Rows are removed from the last stored to the first, so each removal leaves the indexes
        // still to be removed unchanged.
        for (qsizetype k = rows.size() - 1; k >= 0; --k)
            m_sepet->remove(rows.at(k), false);
        refresh_basket_totals();
        throw;
    }
    // The keys are matched by their sira column: sira k stands for the k-th mirrored line, so with
    // rows {3,4} and keys (0,812),(1,813) row 3 gets artis 812 and row 4 gets 813.
    QHash<int, qint64> keyOf;
    if (keys) {
        const int sira = keys->columnIndex(QStringLiteral("sira"));
        const int artis = keys->columnIndex(QStringLiteral("artis"));
        for (int r = 0; r < keys->rowCount(); ++r)
            keyOf.insert(static_cast<int>(keys->integer(r, sira)), keys->integer(r, artis));
    }
    {
        BasketTable::ControlsDisabled detached(*m_sepet);
        for (qsizetype k = 0; k < rows.size(); ++k) {
            BasketLine line = m_sepet->line(rows.at(k));
            // A line whose sira did not come back gets artis 0; find_focused_line ignores keys of
            // 0 or less, and the doubt flag forces a rebuild.
            if (!keyOf.contains(static_cast<int>(k))) {
                // the row is there, but its key is not known: rebuild from the mirror when next
                // shown
                m_mirrorInDoubt = true;
                line.setNumber(F::artis, 0);
            } else {
                line.setNumber(F::artis, static_cast<double>(keyOf.value(static_cast<int>(k))));
            }
            m_sepet->post(rows.at(k), line);
        }
    }
    refresh_basket_totals();
    emit stockCodeColumnRequested();
    return made;
}

void Basket::createMirrorRow(const BasketSession& s, int row)
{
    // The line is copied so its artis can be set once the key has been read.
    BasketLine line = m_sepet->line(row);
    try {
        m_query->clear();
        m_query->setSql(basket_mirror_insert_statement(
            s, line.text(F::stok_kodu), line.number(F::miktar), line.number(F::isk6)));
        // one call, one transaction of the server's; a conflict rolled it back whole
        run_with_conflict_retry([&] { return exec(*m_query); });
        m_query->clear();
        m_query->setSql(basket_mirror_key_statement(s));
        run(*m_query);
    } catch (...) {
        // The server may or may not hold the row: the line does not stay looking saved.
        m_query->close();
        m_mirrorInDoubt = true;
        m_sepet->remove(row, false);
        refresh_basket_totals();
        throw;
    }
    if (m_query->isEmpty()) {
        // the row is there, but its key is not known: rebuild from the mirror when next shown
        m_mirrorInDoubt = true;
        line.setNumber(F::artis, 0);
    } else {
        // artis_no becomes the line's artis, the key the send-mark update and the delete hook use
        // to find the mirror row.
        line.setNumber(F::artis, static_cast<double>(m_query->integer(QStringLiteral("artis_no"))));
    }
    m_sepet->post(row, line);
    m_query->close();
}

void Basket::reprice_basket_line(const QString& stokKodu, double quantity)
{
    // Only the current row is repriced; with no current row, or a stock the server does not price,
    // nothing changes, not even the mirror.
    const int row = m_sepet->currentRow();
    if (row < 0)
        return;
    const BasketSession s = session();
    const std::unique_ptr<ResultSet> priced = price(s, stokKodu, quantity);
    if (!priced)
        return;
    BasketLine line = m_sepet->line(row);
    // artis and isk6 are read before apply_priced_row so the mirror update uses the line's
    // existing key and isk6.
    const int artis = line.integer(F::artis);
    const double isk6 = line.number(F::isk6);
    apply_priced_row(line, *priced, 0, quantity);
    line.setNumber(F::miktar, quantity);
    line.setText(F::gonderilsinmi, QStringLiteral("E"));
    // The line is posted before the mirror update, so a failed update leaves the new values
    // showing and only raises the doubt flag.
    m_sepet->post(row, line);
    try {
        m_query->clear();
        m_query->setSql(basket_mirror_update_statement(s, line.text(F::stok_kodu), quantity, isk6, artis));
        exec(*m_query);
    } catch (...) {
        m_mirrorInDoubt = true;
        throw;
    }
}

void Basket::refresh_basket_totals()
{
    // An empty table resets the totals to their defaults without walking it; totalsChanged is
    // emitted either way.
    if (!m_sepet->hasLines()) {
        m_totals = BasketTotals();
    } else {
        // the walk only reads the lines: the focused line and the grid's place stay
        m_totals = compute_basket_totals(*m_sepet);
    }
    emit totalsChanged();
}

void Basket::startEmpty()
{
    // Closing and reopening drops the table's lines; no mirror statement runs here.
    m_sepet->close();
    m_sepet->open();
}

void Basket::reload_basket()
{
    // The flag is raised first so that any statement below that throws leaves the basket in doubt;
    // it is cleared only as the last step.
    m_mirrorInDoubt = true;
    // the dealer's place: the focused line is found again by its mirror row (else its stock,
    // else its position)
    const int focusedRow = m_sepet->currentRow();
    // The focused line is copied because startEmpty discards the table's lines.
    const BasketLine focused = focusedRow >= 0 ? m_sepet->line(focusedRow) : BasketLine();
    startEmpty();
    const BasketSession s = session();

    // The mirror rows are collected into this list first, the whole reload result walked before
    // any pricing batch is sent.
    struct MirrorRow
    {
        QString stokKodu;
        double miktar;
        double cepteki;
        int artis;
        QString gonderilsinmi;
    };
    QList<MirrorRow> rows;
    m_reloadQuery->clear();
    m_reloadQuery->setSql(basket_reload_statement(s.cari_kodu));
    run(*m_reloadQuery);
    for (; !m_reloadQuery->eof(); m_reloadQuery->next())
        rows.append({ trim_text(m_reloadQuery->text(QStringLiteral("stok_kodu"))),
            m_reloadQuery->number(QStringLiteral("miktar")), m_reloadQuery->number(QStringLiteral("cepteki")),
            static_cast<int>(m_reloadQuery->integer(QStringLiteral("artis"))),
            m_reloadQuery->text(QStringLiteral("gonderilsinmi")) });

    {
        BasketTable::ControlsDisabled detached(*m_sepet);
        // Every row is priced with its own call, exactly as one line is; the calls travel
        // together, a batch per request, so a slow link costs a few round trips instead of
        // one per line.
        for (qsizetype start = 0; start < rows.size(); start += kReloadBatch) {
            QStringList statements;
            const qsizetype end = qMin(rows.size(), start + kReloadBatch);
            for (qsizetype i = start; i < end; ++i)
                statements << basket_pricing_statement(s, rows.at(i).stokKodu, rows.at(i).miktar);
            m_log << statements;
            std::vector<std::unique_ptr<ResultSet>> priced;
            {
                const ScopedWaitFrame wait(m_connection);
                priced = m_connection.runBatch(statements);
            }
            for (qsizetype i = start; i < end; ++i) {
                // Results are indexed from the batch start, so row i maps to priced[i - start].
                const ResultSet* result = priced[static_cast<size_t>(i - start)].get();
                if (!result || result->rowCount() == 0)
                    continue; // the server no longer prices this stock: its mirror row stays
                const MirrorRow& r = rows.at(i);
                // Each rebuilt line keeps the artis, cepteki and gonderilsinmi of its mirror row.
                storePricedLine(*result, r.miktar, r.cepteki, r.artis, r.gonderilsinmi);
            }
        }
        // Focus is restored only when a line had it before and the rebuilt basket has lines.
        if (focusedRow >= 0 && m_sepet->hasLines())
            m_sepet->setCurrentRow(find_focused_line(*m_sepet, focused, focusedRow));
    }
    m_reloadQuery->close();
    refresh_basket_totals();
    emit stockCodeColumnRequested();
    m_mirrorInDoubt = false;
}

bool Basket::reloadIfInDoubt()
{
    if (!m_mirrorInDoubt)
        return false;
    reload_basket();
    return true;
}

void Basket::sepetBeforeDelete(const BasketLine& line)
{
    // A local query leaves m_query and any result it holds untouched while the line is deleted.
    Query q(m_connection);
    q.setSql(QStringLiteral("delete from siparis_listesi where artis=:d_deger"));
    q.setParam(QStringLiteral("d_deger"), QString::number(line.integer(F::artis)));
    exec(q);
}

void Basket::deleteLine(int row)
{
    // Rows out of range, and any row of an empty table, are ignored without a server call.
    if (!m_sepet->hasLines() || row < 0 || row >= m_sepet->lineCount())
        return;
    m_sepet->remove(row);
    refresh_basket_totals();
}

void Basket::sendMarkChanged(int row)
{
    if (row < 0 || row >= m_sepet->lineCount())
        return;
    const BasketLine& line = m_sepet->line(row);
    try {
        // The mirror row is found by the line's artis and takes the line's gonderilsinmi letter.
        Query q(m_connection);
        q.setSql(basket_send_mark_statement());
        q.setParam(QStringLiteral("d_gonderilsinmi"), line.text(F::gonderilsinmi));
        q.setParam(QStringLiteral("d_artis"), static_cast<qint64>(line.integer(F::artis)));
        exec(q);
    } catch (...) {
        // The tick has already changed in the grid, so the totals are refreshed even on failure,
        // and the basket is marked in doubt before the exception continues.
        m_mirrorInDoubt = true;
        refresh_basket_totals();
        throw;
    }
    refresh_basket_totals();
}

int Basket::countMarks(const QString& sql)
{
    m_query->close();
    m_query->clear();
    m_query->setSql(sql);
    run(*m_query);
    // The count is read from the miktar column of the row the query stands on after opening;
    // closing afterwards frees m_query.
    const int count = static_cast<int>(m_query->integer(QStringLiteral("miktar")));
    m_query->close();
    return count;
}

void Basket::checkChangeMarks()
{
    const BasketSession s = session();
    // The reload runs before the marks are deleted, so a reload that throws leaves the marks in
    // place for the next check.
    if (countMarks(basket_change_mark_count_statement(s)) > 0) {
        reload_basket();
        Query q(m_connection);
        q.setSql(basket_change_mark_delete_statement(s));
        exec(q);
    }
}

void Basket::checkCustomerMarks()
{
    const BasketSession s = session();
    // Same order as checkChangeMarks: rebuild first, then delete the customer marks.
    if (countMarks(basket_customer_mark_count_statement(s)) > 0) {
        reload_basket();
        Query q(m_connection);
        q.setSql(basket_customer_mark_delete_statement(s));
        exec(q);
    }
}
