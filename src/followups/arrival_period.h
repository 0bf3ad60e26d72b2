#pragma once

#include <QtGlobal>

// The period of the arrival check: two hours, counted by the main window's clock `dxfTimer1`
// from its creation and from the end of each check. Windows created after a change use the
// new period (tests shorten it so that the check runs at once).
qint64 arrival_check_period_ms();
void set_arrival_check_period_ms(qint64 milliseconds);
