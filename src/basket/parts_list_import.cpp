/*
 * PartsListImport is the table model behind the preview. lookUp makes one Row per parsed entry and
 * finds candidates with 200 codes per statement. It then classifies each row, prices the Found
 * rows and every candidate of the Ambiguous rows, 50 statements per batch. choose prices a
 * candidate the dealer picks. addToBasket walks the ticked rows: it raises the lines already in
 * the basket and fills new ones, and records an Outcome for each row. The row state drives
 * cellData, flags, the totals and notAddedText. m_session, saved by lookUp, is used for every
 * later pricing, so lookUp has to run before choose or addToBasket.
 */
#include "basket/parts_list_import.h"

#include "basket/basket.h"
#include "basket/basket_entry.h"
#include "basket/basket_table.h"
#include "common/scoped_wait_frame.h"
#include "data/connection.h"
#include "data/result_set.h"
#include "data/text_utils.h"

#include <QHash>
#include <QLocale>
#include <QSet>

namespace {

// Codes per look-up statement.
constexpr int kLookupChunk = 200;
// Pricing statements per runBatch call.
constexpr int kPricingChunk = 50;
// The longest code looked up (OEM numbers are the longest, 50 characters).
constexpr int kMaxCodeLength = 50;

QString quantityText(double value)
{
    // Fifteen significant digits with no trailing zeros: 2.5 shows as "2,5" and 3 as "3".
    return QLocale(QLocale::Turkish).toString(value, 'g', 15);
}

} // namespace

QString PartsListImport::outcomeText(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Added:
        return QStringLiteral("Sepete eklendi");
    case Outcome::Raised:
        return QStringLiteral("Sepetteki miktar artırıldı");
    case Outcome::NotPriced:
        return QStringLiteral("Fiyatlanamadı, eklenmedi");
    case Outcome::None:
        break;
    }
    // Outcome::None has no text, so the Durum cell falls back to the status.
    return {};
}

QStringList PartsListImport::statusTexts()
{
    // Every text the Durum column can show, used to size it. The below-minimum text takes 9999 as
    // a sample minimum.
    QStringList texts;
    for (Outcome outcome : { Outcome::Added, Outcome::Raised, Outcome::NotPriced })
        texts << outcomeText(outcome);
    for (PartsListStatus status : { PartsListStatus::Found, PartsListStatus::NotFound,
             PartsListStatus::Ambiguous, PartsListStatus::NotANumber })
        texts << parts_list_status_text(status);
    texts << QStringLiteral("%1 (min %2)")
                 .arg(parts_list_status_text(PartsListStatus::BelowMinimum), quantityText(9999));
    return texts;
}

PartsListImport::PartsListImport(Connection& connection, QObject* parent)
    : TickColumnModel(EkleColumn,
        { QStringLiteral("Ekle"), QStringLiteral("Satır"), QStringLiteral("Yazılan Kod"),
            QStringLiteral("Miktar"), QStringLiteral("Bulunan Kod"), QStringLiteral("Ürün Adı"),
            QStringLiteral("Tedarikçi"), QStringLiteral("Stok Durumu"),
            QStringLiteral("Net Tutar (TL-Kdv Dahil)"), QStringLiteral("Durum") },
        parent)
    , m_connection(connection)
{ }

void PartsListImport::lookUp(const PartsListParse& parsed, const BasketSession& session)
{
    // Replaces every row, so the earlier outcomes, choices and ticks are gone.
    beginResetModel();
    m_rows.clear();
    m_session = session;
    for (const PartsListEntry& e : parsed.entries) {
        Row row;
        row.entry = e;
        m_rows.append(row);
    }

    // Parsed line numbers are unique, so each one maps to exactly one row.
    QHash<int, int> byLine; // line number -> row
    for (int i = 0; i < m_rows.size(); ++i)
        byLine.insert(m_rows.at(i).entry.line, i);

    // a code longer than any stock code, OEM or old number cannot be found: not sent
    QList<PartsListEntry> lookable;
    for (const PartsListEntry& e : parsed.entries)
        if (!e.code.isEmpty() && e.code.size() <= kMaxCodeLength)
            lookable << e;
    for (qsizetype start = 0; start < lookable.size(); start += kLookupChunk) {
        const QList<PartsListEntry> chunk = lookable.mid(start, kLookupChunk);
        std::unique_ptr<ResultSet> found;
        {
            const ScopedWaitFrame wait(m_connection);
            found = m_connection.run(parts_list_lookup_statement(chunk));
        }
        // A failed look-up skips its chunk; those rows keep no candidates and become NotFound.
        if (!found)
            continue;
        const int satir = found->columnIndex(QStringLiteral("satir"));
        const int kod = found->columnIndex(QStringLiteral("stok_kodu"));
        const int kaynak = found->columnIndex(QStringLiteral("kaynak"));
        for (int r = 0; r < found->rowCount(); ++r) {
            const int row = byLine.value(static_cast<int>(found->integer(r, satir)), -1);
            if (row < 0)
                continue;
            PartsListCandidates& c = m_rows[row].candidates;
            const QString code = found->text(r, kod);
            // With m_stockCodesOnly set, only stock code matches are kept; OEM and old number
            // matches are dropped.
            if (m_stockCodesOnly && found->integer(r, kaynak) != 1)
                continue;
            // Number candidates are de-duplicated because one stock can come through both an OEM
            // number and an old number. The statement's union already makes each stock code match
            // unique per line.
            if (found->integer(r, kaynak) == 1)
                c.byCode << code;
            else if (!c.byNumber.contains(code))
                c.byNumber << code;
        }
    }

    QList<int> toPrice;
    for (int i = 0; i < m_rows.size(); ++i) {
        Row& row = m_rows[i];
        // classify_parts_list_candidates also writes stokKodu, which price uses for the Found
        // rows. NotANumber rows are never priced.
        row.status = classify_parts_list_candidates(row.entry, row.candidates, &row.stokKodu);
        if (row.status == PartsListStatus::Found)
            toPrice << i;
    }
    // Pricing can turn a Found row into NotFound or BelowMinimum, so the Ambiguous rows are
    // collected only afterwards.
    price(toPrice);
    QList<int> toChoose;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).status == PartsListStatus::Ambiguous)
            toChoose << i;
    priceChoices(toChoose);
    endResetModel();
    // After the reset, so the summary sees the new rows and ticks.
    emit tickedChanged();
}

void PartsListImport::price(const QList<int>& rows)
{
    for (qsizetype start = 0; start < rows.size(); start += kPricingChunk) {
        const QList<int> chunk = rows.mid(start, kPricingChunk);
        QStringList statements;
        for (int i : chunk)
            statements << basket_pricing_statement(
                m_session, m_rows.at(i).stokKodu, m_rows.at(i).entry.quantity);
        std::vector<std::unique_ptr<ResultSet>> priced;
        {
            const ScopedWaitFrame wait(m_connection);
            priced = m_connection.runBatch(statements);
        }
        for (qsizetype k = 0; k < chunk.size(); ++k)
            applyPrice(m_rows[chunk.at(k)], priced[static_cast<size_t>(k)].get());
    }
}

void PartsListImport::priceChoices(const QList<int>& rows)
{
    // every candidate of every such row, priced for the row's quantity, in batches
    QList<std::pair<int, int>> calls; // row, candidate
    // Each call pairs a row with the index of its candidate, in the same order as the statements.
    // Choices follow the order of byNumber, which ChoicesRole and CandidatesRole rely on.
    for (int i : rows) {
        Row& r = m_rows[i];
        r.choices.clear();
        for (const QString& code : r.candidates.byNumber) {
            calls.append({ i, static_cast<int>(r.choices.size()) });
            r.choices.append({ code, {}, {}, 0, false });
        }
    }
    for (qsizetype start = 0; start < calls.size(); start += kPricingChunk) {
        const QList<std::pair<int, int>> chunk = calls.mid(start, kPricingChunk);
        QStringList statements;
        for (const auto& [row, k] : chunk) {
            const Row& r = m_rows.at(row);
            statements << basket_pricing_statement(
                m_session, r.choices.at(k).stokKodu, r.entry.quantityValid ? r.entry.quantity : 1);
        }
        std::vector<std::unique_ptr<ResultSet>> priced;
        {
            const ScopedWaitFrame wait(m_connection);
            priced = m_connection.runBatch(statements);
        }
        for (qsizetype c = 0; c < chunk.size(); ++c) {
            const ResultSet* result = priced[static_cast<size_t>(c)].get();
            // A missing or empty result leaves the choice unpriced; choiceText then marks it
            // "fiyatlanamadı".
            if (!result || result->rowCount() == 0)
                continue;
            Choice& choice = m_rows[chunk.at(c).first].choices[chunk.at(c).second];
            choice.urunAdi = result->text(0, result->columnIndex(QStringLiteral("urun_adi")));
            choice.tedarikci = result->text(0, result->columnIndex(QStringLiteral("tedarikci")));
            choice.netKdvli = result->number(0, result->columnIndex(QStringLiteral("grid_tl_fiyati_kdvli")));
            choice.priced = true;
        }
    }
}

QString PartsListImport::choiceText(const Choice& choice)
{
    if (!choice.priced)
        return choice.stokKodu + QStringLiteral(" · fiyatlanamadı");
    // For example "ABC · name · supplier · 12,50 TL".
    return QStringLiteral("%1 · %2 · %3 · %4 TL")
        .arg(choice.stokKodu, choice.urunAdi, choice.tedarikci,
            QLocale(QLocale::Turkish).toString(choice.netKdvli, 'f', 2));
}

void PartsListImport::applyPrice(Row& row, const ResultSet* priced)
{
    // A line the server does not price counts as not found and is never ticked.
    if (!priced || priced->rowCount() == 0) {
        row.status = PartsListStatus::NotFound;
        row.ticked = false;
        return;
    }
    const auto text
        = [&](const char* name) { return priced->text(0, priced->columnIndex(QLatin1String(name))); };
    const auto number
        = [&](const char* name) { return priced->number(0, priced->columnIndex(QLatin1String(name))); };
    // The stock code as the server returns it replaces the chosen one.
    row.stokKodu = text("stok_kodu");
    row.urunAdi = text("urun_adi");
    row.tedarikci = text("tedarikci");
    row.durum = text("durum");
    row.netKdvli = number("grid_tl_fiyati_kdvli");
    row.unitNetKdvli = number("grid_net_fiyat_kdvli");
    row.minimum = number("minumum_siparis_adedi");
    // the add dialog's rule: a quantity equal to the minimum passes
    row.status = row.minimum > row.entry.quantity ? PartsListStatus::BelowMinimum : PartsListStatus::Found;
    // Only Found rows are ticked by default.
    row.ticked = row.status == PartsListStatus::Found;
}

bool PartsListImport::choose(int row, const QString& stokKodu)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    Row& r = m_rows[row];
    // Allowed only for a row with no stock code match, more than one number candidate, a code from
    // that list, a valid quantity and no outcome yet. flags applies the same test, except for the
    // list check.
    const bool ambiguousOnce = r.candidates.byCode.isEmpty() && r.candidates.byNumber.size() > 1;
    if (!ambiguousOnce || !r.candidates.byNumber.contains(stokKodu) || !r.entry.quantityValid
        || r.outcome != Outcome::None)
        return false;
    r.stokKodu = stokKodu;
    // Re-prices the row, so its status becomes Found, BelowMinimum or NotFound. Its candidates
    // stay, so the dealer can pick again.
    price({ row });
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    emit tickedChanged();
    return true;
}

double PartsListImport::tickedTotal() const
{
    double total = 0;
    for (const Row& r : m_rows)
        if (r.ticked)
            total += r.netKdvli;
    return total;
}

PartsListImport::AddSummary PartsListImport::addToBasket(
    Basket& basket, const std::function<bool(int, int)>& progress, int chunkSize)
{
    AddSummary summary;
    QList<int> todo;
    for (int i = 0; i < m_rows.size(); ++i)
        if (tickedAt(i) && tickableAt(i))
            todo << i;
    const int total = static_cast<int>(todo.size());
    // Each chunk holds at least one row.
    chunkSize = qMax(1, chunkSize);
    // a basket whose mirror is in doubt is rebuilt first, so that the walk sees what the
    // server holds
    basket.reloadIfInDoubt();
    BasketTable* sepet = basket.sepet();
    // the basket's lines by stock code (the first of each, as the add dialog's walk finds
    // it), kept up to date as lines are added: a long list is not walked for every row
    QHash<QString, int> lineOf;
    const auto noteLines = [&](int from) {
        for (int row = from; row < sepet->lineCount(); ++row)
            lineOf.insert(sepet->line(row).text(BasketField::stok_kodu), row);
    };
    // Walks the lines from the bottom up, so with duplicate codes the first line's index is the
    // one that stays.
    for (int row = sepet->lineCount() - 1; row >= 0; --row)
        lineOf.insert(sepet->line(row).text(BasketField::stok_kodu), row);
    const auto lineWith = [&](const QString& code) { return lineOf.value(code, -1); };
    qsizetype k = 0;
    while (k < todo.size()) {
        // Called before each step with the number of rows done so far. False stops the run and
        // leaves the remaining rows ticked.
        if (progress && !progress(static_cast<int>(k), total)) {
            summary.cancelled = true;
            break;
        }
        const int first = todo.at(k);
        const int line = lineWith(m_rows.at(first).stokKodu);
        if (line >= 0) {
            // already in the basket: that line's quantity is raised, as in the add dialog
            Row& r = m_rows[first];
            sepet->setCurrentRow(line);
            const BasketLine existing = sepet->line(line);
            // The new quantity is the line's quantity plus the row's: a basket line of 2 and a row
            // of 3 give 5.
            basket.reprice_basket_line(existing.text(BasketField::stok_kodu),
                existing.number(BasketField::miktar) + r.entry.quantity);
            basket.refresh_basket_totals();
            r.outcome = Outcome::Raised;
            r.ticked = false;
            ++summary.raised;
            emit dataChanged(index(first, 0), index(first, ColumnCount - 1));
            ++k;
            continue;
        }
        // new lines, a chunk at a time; a code met twice ends the chunk, so that its second
        // row finds the first one's line
        QList<int> chunk;
        QSet<QString> codes;
        QList<std::pair<QString, double>> stocks;
        // A chunk ends at chunkSize, at a code already in the chunk, or at a code already in the
        // basket, which the next pass of the outer loop raises. Codes A, B, A give the chunk [A,
        // B], and then the second A raises A's new line.
        while (k < todo.size() && chunk.size() < chunkSize) {
            const Row& r = m_rows.at(todo.at(k));
            if (codes.contains(r.stokKodu) || lineWith(r.stokKodu) >= 0)
                break;
            chunk << todo.at(k);
            codes.insert(r.stokKodu);
            stocks.append({ r.stokKodu, r.entry.quantity });
            ++k;
        }
        const int before = sepet->lineCount();
        const QList<bool> made = basket.fill_basket_lines(stocks);
        // The lines from the old line count onward are noted, so later rows find the lines this
        // chunk made.
        noteLines(before);
        for (qsizetype c = 0; c < chunk.size(); ++c) {
            Row& r = m_rows[chunk.at(c)];
            // Results are matched to rows by position; a missing entry counts as NotPriced.
            r.outcome = made.value(c) ? Outcome::Added : Outcome::NotPriced;
            r.ticked = false;
            summary.added += made.value(c) ? 1 : 0;
        }
        emit dataChanged(index(chunk.first(), 0), index(chunk.last(), ColumnCount - 1));
    }
    // Shows the bar as full only after a run that was not stopped.
    if (progress && !summary.cancelled)
        progress(total, total);
    // Counts every row of the model without Added or Raised, including unticked, unfound and
    // earlier rows, not just this run's.
    for (const Row& r : m_rows)
        if (r.outcome != Outcome::Added && r.outcome != Outcome::Raised)
            ++summary.notAdded;
    emit tickedChanged();
    return summary;
}

QString PartsListImport::notAddedText() const
{
    QStringList lines;
    for (const Row& r : m_rows)
        if (r.outcome != Outcome::Added && r.outcome != Outcome::Raised)
            lines << r.entry.code + QLatin1Char('\t')
                    + (r.entry.quantityText.isEmpty() ? quantityText(r.entry.quantity)
                                                      : r.entry.quantityText);
    // Tab-separated code and quantity lines, in the same shape a paste is read back in. The typed
    // quantity is kept, and a missing one is written as "1". The text ends with a newline and is
    // empty when everything was added.
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

int PartsListImport::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

bool PartsListImport::tickableAt(int row) const
{
    const Row& r = m_rows.at(row);
    // Found and not yet added.
    return r.status == PartsListStatus::Found && r.outcome == Outcome::None;
}

QVariant PartsListImport::cellData(const QModelIndex& index, int role) const
{
    const Row& r = m_rows.at(index.row());
    if (role == CandidatesRole)
        return r.candidates.byCode.isEmpty() ? r.candidates.byNumber : QStringList();
    if (role == ChoicesRole) {
        QStringList texts;
        if (r.candidates.byCode.isEmpty())
            for (const Choice& c : r.choices)
                texts << choiceText(c);
        return texts;
    }
    if (role == SortRole) {
        switch (index.column()) {
        case EkleColumn:
            return r.ticked ? 1 : 0;
        case SatirColumn:
            return r.entry.line;
        case MiktarColumn:
            // Invalid quantities sort as -1, before every valid one.
            return r.entry.quantityValid ? r.entry.quantity : -1.0;
        case TutarColumn:
            return (r.status == PartsListStatus::Found || r.status == PartsListStatus::BelowMinimum)
                ? r.netKdvli
                : -1.0;
        case DurumColumn: {
            // the rows that need a decision first
            const auto tone = static_cast<Tone>(data(index, ToneRole).toInt());
            // Rows that need a decision come first, then bad rows, then good ones. Within a tone
            // the rows are ordered by outcome and then status, for example 0*100 + outcome*10 + 2
            // for an unresolved Ambiguous row.
            const int rank = tone == Tone::Choice ? 0 : tone == Tone::Bad ? 1 : 2;
            return rank * 100 + static_cast<int>(r.outcome) * 10 + static_cast<int>(r.status);
        }
        default:
            // Other columns sort by their shown text.
            return data(index, Qt::DisplayRole).toString();
        }
    }
    if (role == Qt::TextAlignmentRole) {
        if (index.column() == SatirColumn || index.column() == MiktarColumn || index.column() == TutarColumn)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    // Only Found and BelowMinimum rows hold the server's item data.
    const bool priced = r.status == PartsListStatus::Found || r.status == PartsListStatus::BelowMinimum;
    if (role == Qt::EditRole && index.column() == BulunanColumn)
        return r.stokKodu;
    if (role == Qt::ToolTipRole && index.column() == BulunanColumn
        && r.status == PartsListStatus::Ambiguous) {
        QStringList lines { QStringLiteral("Çift tıklayıp ürünü seçin:") };
        for (const Choice& c : r.choices)
            lines << choiceText(c);
        return lines.join(QLatin1Char('\n'));
    }
    if (role == ToneRole) {
        // Good covers rows that were added or raised and Found rows not yet added. Choice covers
        // unresolved Ambiguous rows and BelowMinimum rows. Bad covers everything else: NotFound,
        // NotANumber and NotPriced.
        if (r.outcome == Outcome::Added || r.outcome == Outcome::Raised
            || (r.outcome == Outcome::None && r.status == PartsListStatus::Found))
            return static_cast<int>(Tone::Good);
        if (r.outcome == Outcome::None
            && (r.status == PartsListStatus::Ambiguous || r.status == PartsListStatus::BelowMinimum))
            return static_cast<int>(Tone::Choice);
        return static_cast<int>(Tone::Bad);
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case SatirColumn:
        return r.entry.line;
    case KodColumn:
        return r.entry.code;
    case MiktarColumn:
        // A valid quantity is shown reformatted, so a typed "2.5" shows as "2,5". An invalid one
        // is shown as typed.
        return r.entry.quantityValid ? quantityText(r.entry.quantity) : r.entry.quantityText;
    case BulunanColumn:
        if (r.status == PartsListStatus::Ambiguous)
            return r.candidates.byNumber.join(QStringLiteral(", "));
        return priced ? r.stokKodu : QString();
    case UrunColumn:
        return priced ? r.urunAdi : QString();
    case TedarikciColumn:
        return priced ? r.tedarikci : QString();
    case StokColumn:
        return priced ? r.durum : QString();
    case TutarColumn:
        return priced ? QLocale(QLocale::Turkish).toString(r.netKdvli, 'f', 2) : QString();
    case DurumColumn:
        // An outcome outranks the status, for example "Minimum adetin altında (min 5)" before the
        // row is added.
        if (r.outcome != Outcome::None)
            return outcomeText(r.outcome);
        if (r.status == PartsListStatus::BelowMinimum)
            return QStringLiteral("%1 (min %2)")
                .arg(parts_list_status_text(r.status), quantityText(r.minimum));
        return parts_list_status_text(r.status);
    default:
        return {};
    }
}

bool PartsListImport::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // An edit of the "Bulunan Kod" cell is a candidate choice; every other edit, such as the tick,
    // goes to the base model.
    if (role == Qt::EditRole && index.isValid() && index.column() == BulunanColumn)
        return choose(index.row(), value.toString());
    return TickColumnModel::setData(index, value, role);
}

Qt::ItemFlags PartsListImport::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = TickColumnModel::flags(index);
    if (!index.isValid() || index.row() >= m_rows.size())
        return f;
    const Row& r = m_rows.at(index.row());
    // Editable only while the row could still be passed to choose.
    if (index.column() == BulunanColumn && r.outcome == Outcome::None && r.entry.quantityValid
        && r.candidates.byCode.isEmpty() && r.candidates.byNumber.size() > 1)
        f |= Qt::ItemIsEditable;
    return f;
}
