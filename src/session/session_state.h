#pragma once

#include <QString>

// The one record of the run: who is logged in and for which customer the program works.
// Filled in three stages: start-up (folder, address, host), login (role, sales
// representative's fields, or the customer through open_customer) and, for a sales
// representative, every choice of customer. Never persisted.
struct SessionState
{
    // start-up
    QString program_folder; // ends with the path separator
    QString server_address_cipher;
    QString server_host;
    int terminal_no = 999;

    // login
    bool is_sales_rep = false;
    QString plasiyer_giris_kodu; // as typed, untrimmed
    QString carilerini_gorebilsinmi;
    QString tum_carileri_gorebilsinmi;

    // the current customer (open_customer)
    qint64 cari_artis = 0;
    QString cari_kodu;
    QString unvani;
    qint64 paket_cari_id = 0;
    QString ozel_kod5;
    QString musteri_grup_kodu1;
    QString ulke_kodu;
    qint64 dis_plasiyer_artis = 0;
    QString dis_plasiyer_kodu;
    QString dis_plasiyer_adi;
    qint64 ic_plasiyer_artis = 0;
    QString ic_plasiyer_kodu;
    QString ic_plasiyer_adi;
};

// The program's session record, for the whole run. Like the program's connection
// (MyConnection1), only the program's start names it; everything else is given the session it
// works for.
SessionState& session_state();

// Empties the record (tests start each case from a clean record).
void reset_session_state();
