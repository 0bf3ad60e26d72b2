#pragma once

#include "common/page_context.h"

#include <QString>
#include <optional>

class QWidget;
struct ShakeTrace;

// The arrival check `dxfTimer1EndOfTime`, run when the main window's clock reaches its end on
// the context's connection for the context's customer
// (the window stops the clock before and resets and starts it again after; a failure goes on
// to the caller with the clock stopped, and the reconnect starts it again): when the server
// lists tracked stocks of the current customer as in stock, shakes `window` (15 rounds, with its
// sound), waits 100 ms and shows Tstoka_giren_urunler over it. Returns the address of the
// server's settings that the "Fırsat" page is to show, when there is one. `trace`, when given,
// receives what the shake did (nothing when there was no shake).
std::optional<QString> dxfTimer1EndOfTime(
    const PageContext& context, QWidget* window, ShakeTrace* trace = nullptr);
