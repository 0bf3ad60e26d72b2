#pragma once

// The enciphered values this deployment of the program carries. Only the key text is plain:
// it yields (through key_derivation_digest) the key that opens the AES key text, which in turn
// opens the hex-AES values. All values were produced with the dervani-cipher tool:
//   aes_key_text_cipher    dervani-cipher key-encrypt <AES key text>
//   database_name_cipher   dervani-cipher hex-encrypt --key-text <AES key text> <database name>
//   database_password_cipher  (the same, with the database password)
// The server address is not here: it is kept in the settings file ("connect"/"iw").

#include <QLatin1String>

namespace deployment_defaults {

// Key text of the key-text cipher.
inline constexpr QLatin1String key_text { "K2916408" };

// The AES key text in the key-text form (base64, 44 characters).
inline constexpr QLatin1String aes_key_text_cipher { "madDPzOAf5piQwbzeas0Sf2C2/N2YChvUuWHNptoi0I=" };

// The database name in the hex-AES form under the AES key text, key type 2.
inline constexpr QLatin1String database_name_cipher { "0800000000000000B63159D5A09713EAF898B4A06543BFD4" };

// The database password in the hex-AES form under the AES key text, key type 2.
inline constexpr QLatin1String database_password_cipher {
    "0C00000000000000A29D942090D44C9E0EE219158D1E11B7"
};

// The key type of every hex-AES value (AES-256).
inline constexpr int aes_key_type = 2;

// The server's port: the MySQL default.
inline constexpr int mysql_port = 3306;

} // namespace deployment_defaults
