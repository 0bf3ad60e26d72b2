#pragma once

struct ShakeTrace;

// The arrival check `dxfTimer1EndOfTime`, run when the main window's clock reaches its end:
// stops the clock; when the server lists tracked stocks of the current customer as in stock,
// shakes the main window (15 rounds, with its sound), waits 100 ms and shows
// Tstoka_giren_urunler; sends the "Fırsat" page to the address of the server's settings when
// there is one; then resets the clock and starts it again. A failure goes on to the caller
// with the clock stopped (the reconnect starts it again). `trace`, when given, receives what
// the shake did (nothing when there was no shake).
void dxfTimer1EndOfTime(ShakeTrace* trace = nullptr);
