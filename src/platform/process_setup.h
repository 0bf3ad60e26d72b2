#pragma once

// Settings of the process that must be made before the application object exists.
// The embedded browser's sandbox cannot run for the system administrator account: it is
// switched off then, as Chromium requires.
void prepare_process();
