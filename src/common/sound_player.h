#pragma once

#include <QString>

// Starts a sound file (WAV) and returns at once, without waiting for it to end. Each file has an
// effect of its own that lives as long as the program, so the sounds of two files started one
// after the other both play. Returns the file when it was started; an empty text when it is
// missing or unreadable or there is no application object (none of which is a failure).
QString play_sound_file(const QString& file);
