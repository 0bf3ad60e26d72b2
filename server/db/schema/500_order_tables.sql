-- Orders and the sales representative's customer choice. The order tables themselves
-- (siparis, siparis_detay) and the key of the order just written (trigger tr_siparis_ai,
-- source "Siparis") come with the account tables; this file adds what the dealer list of a
-- sales representative reads from the customer card.
--
-- The customer card as the dealer list shows it: a second phone, the fax, a second address
-- line and the contact person. `tel1` and `adres1` are the card's `telefon` and `adres` under
-- the names the list uses. The code and name of the customer's outside sales representative
-- are kept on the card (the triggers of 510_order_routines.sql write them from `plasiyer`), so
-- that the list filters a representative's own customers and shows the name without a join.
--
-- Title, province and district compare without regard to the Turkish letters: the dealer
-- list's filter rows turn typed "Ç", "Ş", "İ", "ı"... into "C", "S", "I", so "GUNES OTO" has to
-- find "Güneş Oto" and "IZMIR" "İzmir".
alter table cari
    modify column unvani varchar(150) not null default '' collate utf8mb4_general_ci,
    modify column il varchar(50) not null default '' collate utf8mb4_general_ci,
    modify column ilce varchar(50) not null default '' collate utf8mb4_general_ci,
    add column if not exists tel1 varchar(30) as (telefon) virtual,
    add column if not exists tel2 varchar(30) not null default '',
    add column if not exists faks1 varchar(30) not null default '',
    add column if not exists adres1 varchar(250) as (adres) virtual,
    add column if not exists adres2 varchar(250) not null default '',
    add column if not exists yetkili varchar(100) not null default '',
    add column if not exists dis_plasiyer_kodu varchar(30) not null default '',
    add column if not exists dis_plasiyer_adi varchar(100) not null default '',
    add key if not exists ix_cari_dis_plasiyer_kodu (dis_plasiyer_kodu);
