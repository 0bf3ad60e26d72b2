/*
 * Holds the fixed table of the six navigator moves in bar order and computes the row each move
 * lands on, always clamped into the grid's rows.
 */
#include "navigator_moves.h"

#include <QtGlobal>
#include <algorithm>

namespace {

const NavigatorMove moves[] = {
    { "first", "|\xe2\x97\x80", "İlk Kayıt" },
    { "prior_page", "\xe2\x97\x80\xe2\x97\x80", "Önceki Sayfa" },
    { "prior", "\xe2\x97\x80", "Önceki Kayıt" },
    { "next", "\xe2\x96\xb6", "Sonraki Kayıt" },
    { "next_page", "\xe2\x96\xb6\xe2\x96\xb6", "Sonraki Sayfa" },
    { "last", "\xe2\x96\xb6|", "Son Kayıt" },
};

} // namespace

std::span<const NavigatorMove> navigator_moves()
{
    return moves;
}

int navigator_move_target(QStringView name, int current, int rows, int page)
{
    if (rows <= 0)
        return -1;
    // A current row of -1 counts as row 0, and a page size below 1 counts as 1, so a page move
    // always goes at least one row.
    const int from = qMax(0, current);
    const int step = qMax(1, page);
    int target;
    if (name == u"first")
        target = 0;
    else if (name == u"prior_page")
        target = from - step;
    else if (name == u"prior")
        target = from - 1;
    else if (name == u"next")
        target = from + 1;
    else if (name == u"next_page")
        target = from + step;
    else if (name == u"last")
        target = rows - 1;
    else
        return -1;
    // From row 8 of 10 with a page of 5, next_page gives 13, clamped to 9; prior_page from row 2
    // gives -3, clamped to 0.
    return std::clamp(target, 0, rows - 1);
}
