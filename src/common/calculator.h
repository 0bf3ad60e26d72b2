#pragma once

#include <QString>

// Starts the calculator program named by the deployment settings (key "hesap_makinesi" of
// `ayarlar.ini` in `folder`, the program folder; the platform's calculator by default) and
// returns at once; nothing is waited for. A name relative to the program folder that exists
// there is started from there, any other name is looked up as the system would (PATH). Returns
// false when the program could not be started (missing, not executable), which is not a failure.
bool start_calculator(const QString& folder);
