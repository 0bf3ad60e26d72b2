#pragma once

#include <QString>

class Basket;
class Connection;

// What a move of the weekly list did.
struct WeeklyMoveResult
{
    int read = 0; // weekly rows found for the customer
    int moved = 0; // rows that became basket lines (and left the list)
};

// Moves a customer's weekly order list into the basket. Each row becomes a basket line with
// its mirror row (so the line survives a restart), marked for sending; the rows that became
// lines are deleted from the list in the same transaction, so either the lines and their
// mirror rows exist and the rows are gone, or nothing changed on the server. A row whose stock
// the server no longer prices stays on the list. Rows noted while the move runs stay too.
//
// A failure rolls the transaction back, marks the basket's mirror in doubt (the basket is
// rebuilt from the mirror before it is next used) and goes on to the caller.
WeeklyMoveResult move_weekly_list_into_basket(
    Basket& basket, Connection& connection, const QString& cariKodu);
