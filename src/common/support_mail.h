#pragma once

#include <QString>

// The maker's support mail address, the recipient of mailed error reports. A deployment sets
// its own in the settings file `ayarlar.ini`, section "kurulum", key "destek_eposta"; without
// it the address is "destek@velmora.com.tr". Read from the settings file in the program folder
// given (the session's) at every call.
QString support_mail_address(const QString& programFolder);
