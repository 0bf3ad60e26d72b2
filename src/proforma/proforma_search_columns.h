#pragma once

#include "common/result_table_model.h"

// The result grid of the proforma search over the rows of `select * from proforma ...`:
// "Kart No" (the card's `artis`, a number on the right), "Kodu", "Ünvanı", "Plaka", "Fatura
// Tarihi" (dd.MM.yyyy), "Vergi Dairesi", "Vergi No".
QList<ResultTableColumn> proforma_search_columns();
