-- The client schema's tables: one view of the same name for every table the client's
-- statements name, owned by dervani_sahip and run with its rights.
--   customer-owned rows  filtered through `{veri}`.erisim_cari (the login's customers); the
--                        views the client writes carry `with cascaded check option`, so a row
--                        written outside the login's customers is refused ("CHECK OPTION
--                        failed"), and an update or delete of such a row finds nothing;
--   shared rows          the catalogue, shipping kinds, messages: unfiltered, read only (the
--                        roles grant select and nothing else);
--   settings             only the columns the client reads (never `web_anahtar`).
-- Which statements each login kind may run on them is decided by the roles (300_roles.sql).

-- settings: the version check and the page addresses
create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.ayarlar as
select artis, versiyon, anasayfa0, anasayfa2, anasayfa3 from `{veri}`.ayarlar;

-- customers: the login's customers, and the login's own row even when it acts for nobody (the
-- login statement reads it to say why it refuses); a password column shows only on the
-- login's own row (the login statement compares it), never another customer's digest
select concat(
    'create or replace definer = ''dervani_sahip''@''localhost'' sql security definer view `{istemci}`.cari as select ',
    group_concat(if(column_name regexp '^sifre[0-9]+$',
                    concat('if(c.cari_kodu = substring_index(user(), ''@'', 1), c.`', column_name,
                           '`, '''') as `', column_name, '`'),
                    concat('c.`', column_name, '`'))
                 order by ordinal_position separator ', '),
    ' from `{veri}`.cari c where c.artis in (select e.artis from `{veri}`.erisim_cari e)',
    ' or c.cari_kodu = substring_index(user(), ''@'', 1)')
into @erisim_cari_gorunumu
from information_schema.columns
where table_schema = '{veri}' and table_name = 'cari';
execute immediate @erisim_cari_gorunumu;

-- sales representatives: a representative's own row (his login statement reads it)
create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.plasiyer as
select * from `{veri}`.plasiyer where plasiyer_giris_kodu = substring_index(user(), '@', 1);

-- basket mirror rows of the login's customers, and a representative's own lines for a
-- customer code that no longer exists (his list of baskets still names it)
create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.siparis_listesi as
select * from `{veri}`.siparis_listesi
where cari_kodu in (select e.cari_kodu from `{veri}`.erisim_cari e)
   or (plasiyermi = 'E' and plasiyer_kodu = substring_index(user(), '@', 1)
       and cari_kodu not in (select c.cari_kodu from `{veri}`.cari c))
with cascaded check option;

-- basket-change marks: a customer code's (plasiyermi "H") or the representative's own login
-- code (plasiyermi "E")
create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.tb_kart_sepet_islemi as
select * from `{veri}`.tb_kart_sepet_islemi
where (plasiyermi = 'H' and kod in (select e.cari_kodu from `{veri}`.erisim_cari e))
   or (plasiyermi = 'E' and kod = substring_index(user(), '@', 1))
with cascaded check option;

-- the key of the row just inserted, for the login's customers (orders by customer key,
-- proformas by package id, basket lines by customer code and only to the connection that
-- inserted them)
create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.trigger_artislar as
select * from `{veri}`.trigger_artislar
where (kaynak = 'Sepet' and cari_kodu in (select e.cari_kodu from `{veri}`.erisim_cari e)
       and sunucu = `{veri}`.fn_baglanti_sunucusu() and baglanti_no = connection_id())
   or (kaynak = 'Proforma' and cari_artis in (select e.paket_cari_id from `{veri}`.erisim_cari e))
   or (kaynak not in ('Sepet', 'Proforma') and cari_artis in (select e.artis from `{veri}`.erisim_cari e));

-- orders and their lines
create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.siparis as
select * from `{veri}`.siparis
where cari_artis in (select e.artis from `{veri}`.erisim_cari e)
with cascaded check option;

create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.siparis_detay as
select * from `{veri}`.siparis_detay
where siparis_artis in (select s.artis from `{veri}`.siparis s
                        where s.cari_artis in (select e.artis from `{veri}`.erisim_cari e))
with cascaded check option;

-- proformas belong to the package customer that drew them up
create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.proforma as
select * from `{veri}`.proforma
where paket_cari_id in (select e.paket_cari_id from `{veri}`.erisim_cari e)
with cascaded check option;

create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.proforma_detay as
select * from `{veri}`.proforma_detay
where proforma_artis in (select p.artis from `{veri}`.proforma p
                         where p.paket_cari_id in (select e.paket_cari_id from `{veri}`.erisim_cari e))
with cascaded check option;

-- follow-ups: weekly lists, waiting items and arrivals, customer details, product notes,
-- messages received, the customer's opening message
create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.haftalik as
select * from `{veri}`.haftalik
where cari_kodu in (select e.cari_kodu from `{veri}`.erisim_cari e)
with cascaded check option;

create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.beklemedekiler as
select * from `{veri}`.beklemedekiler
where cari_artis in (select e.artis from `{veri}`.erisim_cari e)
with cascaded check option;

create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.stok_bekleme_listesi as
select * from `{veri}`.stok_bekleme_listesi
where cari_artis in (select e.artis from `{veri}`.erisim_cari e);

create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.tb_kart_cari_bilgiler as
select * from `{veri}`.tb_kart_cari_bilgiler
where cari_kodu in (select e.cari_kodu from `{veri}`.erisim_cari e)
with cascaded check option;

create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.tb_kart_stok_bilgi_paylasimi as
select * from `{veri}`.tb_kart_stok_bilgi_paylasimi
where bayi_kodu in (select e.cari_kodu from `{veri}`.erisim_cari e)
with cascaded check option;

create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.tb_kart_mesaj_alindimi as
select * from `{veri}`.tb_kart_mesaj_alindimi
where cari_kodu in (select e.cari_kodu from `{veri}`.erisim_cari e)
with cascaded check option;

create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.musteriye_acilis_mesaji as
select * from `{veri}`.musteriye_acilis_mesaji
where cari_kodu in (select e.cari_kodu from `{veri}`.erisim_cari e);

-- the audit history: rows are only added (the roles grant insert, no select)
create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.gecmis as
select * from `{veri}`.gecmis;

-- shared, read only
create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.tb_kart_mesaj as
select * from `{veri}`.tb_kart_mesaj;
create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.tb_kart_sevkiyat_turleri as
select * from `{veri}`.tb_kart_sevkiyat_turleri;
create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.kivra_aciklama_listesi as
select * from `{veri}`.kivra_aciklama_listesi;
create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.hizli_acilis as
select * from `{veri}`.hizli_acilis;
create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.tedarikciler as
select * from `{veri}`.tedarikciler;
create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.olusturulan_modeller as
select * from `{veri}`.olusturulan_modeller;
create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.vw_memory_stok as
select * from `{veri}`.vw_memory_stok;
create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.vw_stok_arac_listesi as
select * from `{veri}`.vw_stok_arac_listesi;
create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.tb_kart_memory_stok as
select * from `{veri}`.tb_kart_memory_stok;
create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.tb_kart_memory_stok_araclar as
select * from `{veri}`.tb_kart_memory_stok_araclar;
create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.tb_kart_stok_oem as
select * from `{veri}`.tb_kart_stok_oem;
create or replace definer = 'dervani_sahip'@'localhost' sql security definer view `{istemci}`.tb_kart_stok_eski_numara as
select * from `{veri}`.tb_kart_stok_eski_numara;
