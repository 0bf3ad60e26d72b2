#pragma once

#include "app/tfiyat_ogrenme.h"

// The program's own parts of the main window's steps and keys: the basket table opened at
// creation and filled from its mirror for a customer; a sales representative's customer choice
// (at creation and Ctrl+1, the window starting afresh for another customer) and baskets
// (Ctrl+M, the window following the customer taken up); the order history, the customer
// details, the message poll and the arrival check.
Tfiyat_ogrenme::Parts program_window_parts();
