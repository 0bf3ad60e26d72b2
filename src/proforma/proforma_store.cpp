/*
 * Runs the proforma statements on one connection and records each sent statement in m_statements
 * for the last operation. A save wraps the header, old-line removal, line insert and save mark in
 * one Transaction inside run_with_conflict_retry. If the link is lost at commit, the save's number
 * and a fresh UUID mark go into m_pending, and verifyPendingSave compares the stored mark with
 * that UUID. Load and remove are single reads or deletes keyed by number and package customer.
 */
#include "proforma_store.h"

#include "common/server_helpers.h"
#include "data/conflict_retry.h"
#include "data/connection.h"
#include "data/failure.h"
#include "data/query.h"
#include "data/transaction.h"
#include "proforma/proforma_statements.h"

#include <QUuid>

namespace {

// A function-local static, so one observer is shared by every ProformaStore instance.
std::function<void(const QString&)>& observer()
{
    static std::function<void(const QString&)> o;
    return o;
}

} // namespace

void ProformaStore::setStatementObserver(std::function<void(const QString&)> o)
{
    observer() = std::move(o);
}

void ProformaStore::exec(const QString& sql)
{
    // Recorded before running, so a statement that throws still appears last in statements().
    m_statements << sql;
    Query q(m_connection);
    q.setSql(sql);
    q.execSql();
    // The observer runs only after the statement succeeded. The lock select and trigger_row_key
    // bypass exec, so they never reach the observer.
    if (observer())
        observer()(sql);
}

ProformaStore::SaveOutcome ProformaStore::save(qint64 paketCariId, const ProformaHeader& header,
    const QList<ProformaLine>& lines, const ProformaTotals& totals, bool correcting, qint64& number)
{
    // Cleared once per save. Statements of an attempt that run_with_conflict_retry repeats are
    // appended after those of the rolled-back attempt.
    m_statements.clear();
    // A fresh mark per save, so finding it on the header proves that this save, not an earlier
    // one, was committed.
    const QString mark = QUuid::createUuid().toString(QUuid::WithoutBraces);
    qint64 stored = -1;
    // a conflict that rolled the whole save back saves again (run_with_conflict_retry)
    const bool found = run_with_conflict_retry([&] {
        Transaction transaction(m_connection);
        if (correcting) {
            // the customer's own proforma, locked until the commit
            Query lock(m_connection);
            const QString lockSql = proforma_lock_header(header.kart_no, paketCariId);
            m_statements << lockSql;
            lock.setSql(lockSql);
            lock.open();
            // No row means the proforma is gone or belongs to another customer. The lambda returns
            // false, which becomes NotFound.
            if (lock.isEmpty())
                return false;
            stored = header.kart_no;
            exec(proforma_update_header(header, totals, stored, paketCariId));
            exec(proforma_delete_lines(stored));
        } else {
            exec(proforma_insert_header(header, totals, paketCariId));
            // the trigger's row stays locked by this transaction until the commit
            stored = trigger_row_key(m_connection, QStringLiteral("Proforma"), paketCariId);
            m_statements << QStringLiteral("trigger_row_key(\"Proforma\",%1)").arg(paketCariId);
            // A non-positive key is treated as unreadable and thrown, so a line insert never uses
            // an invalid number.
            if (stored <= 0)
                throw Failure(QStringLiteral("DatabaseError"),
                    QStringLiteral("Kaydedilen proformanın numarası okunamadı."));
        }
        const QString linesSql = proforma_insert_lines(stored, lines);
        // Every line may be blank, which yields an empty statement that must not be sent.
        if (!linesSql.isEmpty())
            exec(linesSql);
        exec(proforma_mark_save(stored, mark));
        try {
            m_statements << QStringLiteral("commit");
            transaction.commit();
        } catch (const DatabaseError& e) {
            // Only a lost connection is examined further. Any other commit error propagates
            // unchanged.
            if (!e.isConnectionLoss())
                throw;
            // the commit may or may not have reached the server: find out on a new link
            m_pending = PendingSave { stored, mark };
            const std::optional<qint64> done = verifyPendingSave();
            // If verifyPendingSave returns nothing, it has already cleared m_pending and the
            // original error is rethrown. If it throws instead, the save stays pending.
            if (!done)
                throw;
        }
        return true;
    });
    if (!found)
        return SaveOutcome::NotFound;
    m_pending.reset();
    // `number` is written only on Saved. With NotFound or a thrown error, the caller's value is
    // left untouched.
    number = stored;
    return SaveOutcome::Saved;
}

std::optional<qint64> ProformaStore::verifyPendingSave()
{
    if (!m_pending)
        return std::nullopt;
    Query q(m_connection);
    q.setSql(proforma_read_save_mark(m_pending->number));
    q.open();
    // The save counts as done only when the row exists and holds exactly this save's mark. A
    // missing row or a different mark means it did not take effect.
    const bool done = !q.isEmpty() && q.text(QStringLiteral("kayit_damgasi")) == m_pending->mark;
    const qint64 number = m_pending->number;
    // Cleared before returning, so both answers end the pending state.
    m_pending.reset();
    if (done)
        return number;
    return std::nullopt;
}

std::optional<StoredProforma> ProformaStore::load(qint64 paketCariId, qint64 number)
{
    m_statements.clear();
    Query q(m_connection);
    q.setSql(proforma_select_header(number, paketCariId));
    m_statements << q.sql();
    q.open();
    // An empty header result covers both an unknown number and another customer's number, so the
    // lines are never read for a proforma the customer does not own.
    if (q.isEmpty())
        return std::nullopt;
    StoredProforma p;
    p.header.kart_no = q.integer(QStringLiteral("artis"));
    p.header.fatura_tarihi = q.date(QStringLiteral("tarih"));
    p.header.musteri_kodu = q.text(QStringLiteral("cari_kodu"));
    p.header.unvani = q.text(QStringLiteral("musteri_unvani"));
    p.header.vergi_dairesi = q.text(QStringLiteral("vergi_dairesi"));
    p.header.vergi_no = q.text(QStringLiteral("vergi_no"));
    p.header.adres = q.text(QStringLiteral("adres"));
    p.header.plaka = q.text(QStringLiteral("plaka_no"));
    p.header.fatura_notu = q.text(QStringLiteral("aciklama"));
    q.close();
    q.setSql(proforma_select_lines(number));
    m_statements << q.sql();
    q.open();
    // Appends one line per row in the select's artis order until eof. A proforma without lines
    // loads with an empty list.
    for (; !q.eof(); q.next())
        p.lines << proforma_line_from_stored_row(q);
    return p;
}

bool ProformaStore::remove(qint64 paketCariId, qint64 number)
{
    m_statements.clear();
    Query q(m_connection);
    q.setSql(proforma_delete_header(number, paketCariId));
    m_statements << q.sql();
    // True only when execSql reports at least one affected row, so a wrong owner or a missing
    // number gives false.
    return q.execSql() > 0;
}
