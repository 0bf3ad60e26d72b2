#pragma once

#include "basket/basket_statements.h"
#include "basket/parts_list.h"
#include "basket/tick_column_model.h"

#include <functional>

class Basket;
class Connection;

// The rows of a parts list on their way into the basket, as the preview table of "Listeden
// Ekle" shows them: each line's code as typed, the item found for it (priced by the server for
// the line's quantity) and its status. Codes are looked up together (one statement per 200
// lines) and the found items priced in batches, so a long list costs a few round trips.
//
// Only found rows can be ticked; they start ticked. A row with several candidates becomes
// found (or below the minimum) when one of them is set into its "Bulunan Kod" cell.
class PartsListImport final : public TickColumnModel
{
    Q_OBJECT

public:
    enum Column
    {
        EkleColumn, // tick
        SatirColumn,
        KodColumn, // as typed
        MiktarColumn,
        BulunanColumn, // the stock code found (editable for a choice)
        UrunColumn,
        TedarikciColumn,
        StokColumn,
        TutarColumn, // net amount with VAT for the quantity
        DurumColumn,
        ColumnCount
    };
    // Every text the "Durum" column shows, the longest minimum quantity included (for its
    // width).
    static QStringList statusTexts();
    // The candidates of a row (QStringList), for the choice editor.
    static constexpr int CandidatesRole = Qt::UserRole + 1;
    // How a row's status reads (Tone as int), for the colour of its "Durum" cell.
    static constexpr int ToneRole = Qt::UserRole + 2;
    // The candidates of a row as the pick list shows them (QStringList, in the order of
    // CandidatesRole): code, name, supplier and net amount with VAT for the row's quantity.
    static constexpr int ChoicesRole = Qt::UserRole + 3;
    // What a column sorts by: numbers as numbers; "Durum" the rows that need a decision
    // first, then those that cannot go in, then the good ones, each by status.
    static constexpr int SortRole = Qt::UserRole + 4;
    enum class Tone
    {
        Good, // found or added
        Choice, // the dealer has to pick an item or change the quantity
        Bad, // not found, no number, not added
    };

    enum class Outcome
    {
        None,
        Added, // a new basket line
        Raised, // an existing line's quantity raised
        NotPriced, // the server no longer prices the item
    };

    // One item a row with several candidates may become, priced for the row's quantity.
    struct Choice
    {
        QString stokKodu;
        QString urunAdi;
        QString tedarikci;
        double netKdvli = 0;
        bool priced = false; // false: the server does not price it
    };

    struct Row
    {
        PartsListEntry entry;
        PartsListCandidates candidates;
        QList<Choice> choices; // of a row with several candidates, in their order
        PartsListStatus status = PartsListStatus::NotFound;
        QString stokKodu;
        QString urunAdi;
        QString tedarikci;
        QString durum;
        double netKdvli = 0; // grid_tl_fiyati_kdvli for the quantity
        double unitNetKdvli = 0; // grid_net_fiyat_kdvli: the unit net with VAT
        double minimum = 0;
        bool ticked = false;
        Outcome outcome = Outcome::None;
    };

    struct AddSummary
    {
        int added = 0;
        int raised = 0;
        int notAdded = 0; // rows of the list that did not reach the basket
        bool cancelled = false;
    };

    // Looks up and prices on `connection`.
    explicit PartsListImport(Connection& connection, QObject* parent = nullptr);

    // What "Durum" says of a row that went into the basket (or did not); nothing for None.
    static QString outcomeText(Outcome outcome);
    // The pick list's text of a candidate: "code · name · supplier · 1.234,56 TL".
    static QString choiceText(const Choice& choice);

    // Codes are looked up as stock codes only, not as OEM or old numbers (the lines of a past
    // order: an item no longer sold is not found, rather than replaced by another).
    void setStockCodesOnly(bool only) { m_stockCodesOnly = only; }
    // Takes the parsed lines, looks their codes up and prices what was found (and every
    // candidate of a row with several, for its pick list).
    void lookUp(const PartsListParse& parsed, const BasketSession& session);
    // Chooses one of an ambiguous row's candidates and prices it.
    bool choose(int row, const QString& stokKodu);

    const QList<Row>& rows() const { return m_rows; }
    double tickedTotal() const;

    // Adds the ticked rows in list order the way the add dialog does: a code already in the
    // basket raises that line's quantity, any other gets a new line with its mirror row. New
    // lines go in `chunkSize` at a time (priced together, their mirror rows written by one
    // call in one server transaction), so a slow link costs a few round trips per chunk, not
    // per line. `progress(done, total)` runs before each chunk and each raised line; false
    // stops there, between two whole lines; the rows not reached stay ticked.
    AddSummary addToBasket(
        Basket& basket, const std::function<bool(int, int)>& progress, int chunkSize = kAddChunk);
    static constexpr int kAddChunk = 25;
    // The rows that did not reach the basket, as "code<TAB>quantity" lines (for the clipboard).
    QString notAddedText() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    // The tick, and the choice of a row with several candidates (Qt::EditRole on "Bulunan Kod").
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QVariant cellData(const QModelIndex& index, int role) const override;
    bool tickedAt(int row) const override { return m_rows.at(row).ticked; }
    void storeTick(int row, bool ticked) override { m_rows[row].ticked = ticked; }
    // A found row that has not gone into the basket.
    bool tickableAt(int row) const override;
    void price(const QList<int>& rows);
    void priceChoices(const QList<int>& rows);
    void applyPrice(Row& row, const class ResultSet* priced);

    Connection& m_connection;
    QList<Row> m_rows;
    BasketSession m_session;
    bool m_stockCodesOnly = false;
};
