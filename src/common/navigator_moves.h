#pragma once

#include <QStringView>
#include <span>

// The moving buttons of the grids' navigator bars, and where each lands.

struct NavigatorMove
{
    const char* name;
    const char* glyph; // UTF-8
    const char* hint; // UTF-8
};

// first, prior_page, prior, next, next_page, last: in the order of the bar.
std::span<const NavigatorMove> navigator_moves();

// The row the move `name` lands on from `current` (-1: none, counts as the first row) in a grid
// of `rows` rows that shows `page` rows at a time, kept within the rows; -1 when the grid is
// empty or `name` is not a move.
int navigator_move_target(QStringView name, int current, int rows, int page);
