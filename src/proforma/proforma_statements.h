#pragma once

#include "proforma/entered_discounts.h"
#include "proforma/proforma_header.h"
#include "proforma/proforma_totals.h"

#include <QList>
#include <QString>

struct ProformaLine;

// The statements of the proforma page. Text values are trimmed and quoted by sql_quote,
// numbers written by number_to_sql_text, the date by date_to_sql_text, whole numbers in
// decimal. A proforma belongs to its package customer: every statement that reads, changes
// or removes a stored proforma names the package customer next to the number.

// The cells of a line that the user edits through the server (the seven validators), in the
// order of pr_proforma_duzeltme's arguments where they have one.
enum class ProformaNumberField
{
    Miktar,
    Isk1,
    Isk2,
    Isk3,
    Isk4,
    Fiyat, // standart_liste_fiyati
    Kdv,
};

// "call pr_proforma_stok('select distinct artis',' from vw_memory_stok where(stok_kodu=
// "{code}")',{group code},'0','{quantity}','{discount 1}',...,'{discount 4}')": the trimmed
// stock code inside the single-quoted second argument, the group code as a quoted literal.
QString proforma_stock_call(const QString& stockCode, const QString& customerGroupCode, double quantity,
    const EnteredDiscounts& discounts);

// "call pr_proforma_duzeltme({miktar},{isk1},{isk2},{isk3},{isk4},{fiyat},{kdv},{kur})" from the
// line, with `enteredValue` in the place of `field`'s own argument.
QString proforma_correction_call(const ProformaLine& line, ProformaNumberField field, double enteredValue);

// Statement 1: the new header with its totals and the package customer.
QString proforma_insert_header(
    const ProformaHeader& header, const ProformaTotals& totals, qint64 paketCariId);
// Statement 3: the corrected header "... where artis={number} and paket_cari_id={id}".
QString proforma_update_header(
    const ProformaHeader& header, const ProformaTotals& totals, qint64 number, qint64 paketCariId);
// The header row locked for a correction: "select artis from proforma where artis={number} and
// paket_cari_id={id} for update".
QString proforma_lock_header(qint64 number, qint64 paketCariId);
// Statement 4: "delete from proforma_detay where proforma_artis={number}".
QString proforma_delete_lines(qint64 number);
// Statement 5: the one multi-line insert of every line that is not blank, in order; empty when
// there is none.
QString proforma_insert_lines(qint64 number, const QList<ProformaLine>& lines);
// The save's mark on the header (checked when the link broke during the commit).
QString proforma_mark_save(qint64 number, const QString& saveMark);
QString proforma_read_save_mark(qint64 number);
// Statement 6 with the owner: "delete from proforma where artis={number} and paket_cari_id={id}".
QString proforma_delete_header(qint64 number, qint64 paketCariId);
// Statement 7: "select * from proforma where artis={number} and paket_cari_id={id}" and
// "select * from proforma_detay where proforma_artis={number} order by artis".
QString proforma_select_header(qint64 number, qint64 paketCariId);
QString proforma_select_lines(qint64 number);

// The filter grid `filtreleme` of the search dialog.
struct ProformaSearchFilter
{
    QString cari_kodu;
    QString unvani;
    QString plaka;
    qint64 kayit_no = -1; // -1: no number filter
};

// Statement 8: "select * from proforma  where " + the conditions joined by " and " +
// " order by musteri_unvani"; the package customer's condition is always the last.
QString proforma_search_statement(const ProformaSearchFilter& filter, qint64 paketCariId);
