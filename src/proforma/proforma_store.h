#pragma once

#include "proforma/proforma_header.h"
#include "proforma/proforma_line.h"
#include "proforma/proforma_totals.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class Connection;

// A stored proforma as the page shows it.
struct StoredProforma
{
    ProformaHeader header;
    QList<ProformaLine> lines;
};

// Storing, reading and removing the proformas of a package customer on the connection it is
// given.
//
// A save is one transaction: the header (inserted, or updated after its row was locked), the
// removal of a corrected proforma's old lines, the one statement with every line, and a mark
// of this save on the header. A failure anywhere rolls everything back, so the server keeps
// the proforma as it was. When the link breaks during the commit itself, the save's fate is
// unknown: the store reads the mark back on a new link (`verifyPendingSave`), and until that
// has been answered the save counts as pending.
class ProformaStore final
{
public:
    explicit ProformaStore(Connection& connection)
        : m_connection(connection)
    { }

    enum class SaveOutcome
    {
        Saved,
        // the corrected proforma is no longer stored for this customer (deleted meanwhile)
        NotFound,
    };

    // Saves the page's header and lines: a new proforma when `correcting` is false (its
    // number is read back from trigger_artislar under "Proforma" and the package customer),
    // otherwise the proforma `header.kart_no`. Returns the outcome and, when saved, sets
    // `number` to the stored number. Server failures are thrown after the rollback; a lost
    // commit whose fate the mark cannot tell (no new link) is thrown with the save pending.
    SaveOutcome save(qint64 paketCariId, const ProformaHeader& header, const QList<ProformaLine>& lines,
        const ProformaTotals& totals, bool correcting, qint64& number);

    // A save whose commit was lost and not yet verified.
    bool hasPendingSave() const { return m_pending.has_value(); }
    // Reads the pending save's mark: the stored number when the save took effect, nothing when
    // it did not. Either way the save is no longer pending. Server failures are thrown and the
    // save stays pending.
    std::optional<qint64> verifyPendingSave();
    // The page no longer holds what the pending save sent (cancelled, another proforma): the
    // question is dropped.
    void forgetPendingSave() { m_pending.reset(); }

    // The stored proforma of the customer, or nothing.
    std::optional<StoredProforma> load(qint64 paketCariId, qint64 number);

    // Removes the customer's proforma (its lines go with it on the server). Returns whether a
    // proforma was removed.
    bool remove(qint64 paketCariId, qint64 number);

    // Every statement sent by the last operation, in order (for tests and the error report).
    const QStringList& statements() const { return m_statements; }

    // Called after each statement of a save has run (tests break the link here).
    static void setStatementObserver(std::function<void(const QString& statement)> observer);

private:
    struct PendingSave
    {
        qint64 number = 0;
        QString mark;
    };

    void exec(const QString& sql);

    Connection& m_connection;
    std::optional<PendingSave> m_pending;
    QStringList m_statements;
};
