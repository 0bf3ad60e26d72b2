-- Catalogue tables: suppliers, product groups, vehicles, stock cards with their OEM and old
-- numbers, fitments, criteria and pictures, stock balances, currencies, the customers'
-- discounts, and the precomputed search tables the client queries (tb_kart_memory_stok,
-- tb_kart_memory_stok_araclar) with their look-up tables, rebuilt by pr_kart_memory_stok_yenile.
--
-- Names and groups are stored in upper case with the Turkish letters ("FREN SİSTEMİ"), so
-- that the client's upper-case criteria rows carry them unchanged.

-- Currencies of list prices and their rates to the Turkish lira. `kur` is the lira value of
-- one unit; the lira itself has rate 1.
create table doviz_kurlari (
    artis int not null auto_increment primary key,
    para_id int not null,
    para_maske varchar(5) not null,
    sembol varchar(5) not null,
    kur decimal(12,4) not null,
    guncelleme_zamani datetime not null default current_timestamp,
    unique key ux_doviz_para_id (para_id)
) engine=InnoDB;

-- Suppliers. A passive supplier ("P") is kept out of every customer's catalogue search by the
-- condition pasif_tedarikci_listesi() returns; `kisa_kod` prefixes its stock codes.
create table tb_kart_tedarikci (
    artis int not null auto_increment primary key,
    tedarikci varchar(30) not null,
    kisa_kod varchar(5) not null default '',
    para_id int not null default 1,
    aktif_pasif char(1) not null default 'A',
    unique key ux_tedarikci (tedarikci)
) engine=InnoDB;

-- Suppliers that are passive for one customer only.
create table tb_kart_cari_pasif_tedarikci (
    artis int not null auto_increment primary key,
    cari_artis int not null,
    tedarikci varchar(30) not null,
    unique key ux_cari_pasif_tedarikci (cari_artis, tedarikci)
) engine=InnoDB;

-- Product groups: main group (`grubu`), sub-group 1 (`ozel1`), sub-group 2 (`ozel2`).
create table tb_kart_urun_grubu (
    artis int not null auto_increment primary key,
    grubu varchar(100) not null,
    ozel1 varchar(100) not null default '',
    ozel2 varchar(100) not null default '',
    unique key ux_urun_grubu (grubu, ozel1, ozel2)
) engine=InnoDB;

-- Vehicles: brand, common model (the models the "Araç" page offers per brand), engine.
create table tb_kart_arac_marka (
    artis int not null auto_increment primary key,
    marka varchar(50) not null,
    unique key ux_arac_marka (marka)
) engine=InnoDB;

create table olusturulan_modeller (
    artis int not null auto_increment primary key,
    marka_artis int not null,
    model varchar(100) not null,
    unique key ux_model_marka (marka_artis, model)
) engine=InnoDB;

create table tb_kart_arac_motor (
    artis int not null auto_increment primary key,
    model_artis int not null,
    motor_hacmi varchar(100) not null,
    yil_baslangic int not null default 0,
    yil_bitis int not null default 0,
    key ix_motor_model (model_artis)
) engine=InnoDB;

-- Stock cards. `grup_id` is the equivalence group (0: the item has none). The list price
-- `fiyat1` is in the currency `fiyat1_para_id` (doviz_kurlari). A campaign item
-- (`kampanya` "A") has the campaign discount `kampanya_iskontosu` in per cent. The pricing
-- rules are described in server/db/PRICING.md.
create table tb_kart_stok (
    artis int not null auto_increment primary key,
    stok_kodu varchar(30) not null,
    urun_adi varchar(255) not null default '',
    birimi varchar(30) not null default 'ADET',
    tedarikci varchar(30) not null default '',
    grubu varchar(100) not null default '',
    ozel1 varchar(100) not null default '',
    ozel2 varchar(100) not null default '',
    grup_id int not null default 0,
    fiyat1 decimal(18,4) not null default 0,
    fiyat1_para_id int not null default 1,
    kdv decimal(5,2) not null default 20,
    minumum_siparis_adedi decimal(18,4) not null default 1,
    kampanya char(1) not null default 'P',
    kampanya_iskontosu decimal(5,2) not null default 0,
    yeni_urun char(1) not null default 'H',
    aktif_pasif char(1) not null default 'A',
    siparis_uzerine char(1) not null default 'H',
    puan_orani decimal(9,2) not null default 0,
    raf_yeri varchar(30) not null default '',
    paket_stok_id int not null default 0,
    resim_tablo_adi varchar(50) not null default '',
    teknik_resim_varmi char(1) not null default 'H',
    unique key ux_stok_kodu (stok_kodu),
    key ix_stok_grup_id (grup_id)
) engine=InnoDB;

-- Stock balance and the quantity on its way to the warehouse.
create table tb_kart_stok_bakiye (
    stok_artis int not null primary key,
    bakiye decimal(18,4) not null default 0,
    yoldaki decimal(18,4) not null default 0
) engine=InnoDB;

-- OEM numbers of the vehicle makers; `oem_no_sade` is the number in upper case without
-- blanks and the symbols ? + - _ / * \ . (the form the OEM search looks up).
create table tb_kart_stok_oem (
    artis int not null auto_increment primary key,
    stok_artis int not null,
    oem_no varchar(50) not null,
    oem_no_sade varchar(50) not null,
    marka varchar(50) not null default '',
    key ix_oem_sade (oem_no_sade),
    key ix_oem_stok (stok_artis)
) engine=InnoDB;

create table tb_kart_stok_eski_numara (
    artis int not null auto_increment primary key,
    stok_artis int not null,
    eski_numara varchar(30) not null,
    key ix_eski_numara_stok (stok_artis)
) engine=InnoDB;

-- Which engines an item fits.
create table tb_kart_stok_arac (
    artis int not null auto_increment primary key,
    stok_artis int not null,
    motor_artis int not null,
    key ix_stok_arac_stok (stok_artis),
    key ix_stok_arac_motor (motor_artis)
) engine=InnoDB;

-- Part criteria (width, height, ...).
create table tb_kart_stok_ozellik (
    artis int not null auto_increment primary key,
    stok_artis int not null,
    ozellik varchar(100) not null,
    deger varchar(100) not null default '',
    key ix_ozellik_stok (stok_artis)
) engine=InnoDB;

-- Stock pictures live in picture tables, named by the item's `resim_tablo_adi`. Only the
-- tables listed in tb_kart_resim_tablolari are read by pr_resim_ac. `uzantisi` is the file
-- extension of the picture ("jpg" or "bmp").
create table tb_kart_resim_tablolari (
    tablo_adi varchar(64) not null primary key
) engine=InnoDB;

create table tb_kart_stok_resim_1 (
    artis int not null auto_increment primary key,
    stok_artis int not null,
    uzantisi varchar(5) not null,
    resim mediumblob not null,
    unique key ux_resim_1_stok (stok_artis)
) engine=InnoDB;

create table tb_kart_stok_resim_2 (
    artis int not null auto_increment primary key,
    stok_artis int not null,
    uzantisi varchar(5) not null,
    resim mediumblob not null,
    unique key ux_resim_2_stok (stok_artis)
) engine=InnoDB;

insert into tb_kart_resim_tablolari(tablo_adi) values ('tb_kart_stok_resim_1'), ('tb_kart_stok_resim_2');

-- Customer discounts (per cent). Discount 1 by customer group and main product group,
-- discount 2 by the customer's special code and supplier, discount 3 by customer code and
-- supplier. An empty `grubu` / `tedarikci` is the rate for all others.
create table tb_kart_musteri_grup_iskonto (
    artis int not null auto_increment primary key,
    musteri_grup_kodu varchar(30) not null,
    grubu varchar(100) not null default '',
    iskonto decimal(5,2) not null,
    unique key ux_musteri_grup_iskonto (musteri_grup_kodu, grubu)
) engine=InnoDB;

create table tb_kart_ozel_kod_iskonto (
    artis int not null auto_increment primary key,
    ozel_kod varchar(30) not null,
    tedarikci varchar(30) not null default '',
    iskonto decimal(5,2) not null,
    unique key ux_ozel_kod_iskonto (ozel_kod, tedarikci)
) engine=InnoDB;

create table tb_kart_cari_iskonto (
    artis int not null auto_increment primary key,
    cari_kodu varchar(30) not null,
    tedarikci varchar(30) not null default '',
    iskonto decimal(5,2) not null,
    unique key ux_cari_iskonto (cari_kodu, tedarikci)
) engine=InnoDB;

-- The searchable catalogue, one row per stock card, rebuilt from the tables above by
-- pr_kart_memory_stok_yenile.
--   grup_id           search key of the equivalence group: the item's group, or minus its
--                     row key when it has none (so the group look-ups can name every item)
--   tex_text          searchable text: " " + codes, name, supplier, OEM and old numbers,
--                     each word upper case with the Turkish letters written as I, C, O, S,
--                     G, U, symbol-stripped forms added; words separated by single blanks
--   stok_kod_listesi  " " + the stock code and the old numbers, as typed and symbol-stripped
--   urun_adi_sade     fn_ozel_karakterleri_kaldir(urun_adi)
-- The three search texts are single-byte (latin5) so that the word conditions scan fast.
-- `urun_adi` and `tedarikci` compare without regard to the Turkish letters' marks
-- (utf8mb4_general_ci: Ö = O, İ = I = ı, Ş = S, Ç = C, Ğ = G, Ü = U): the client's key filter
-- turns typed Turkish letters into plain ones, so "ON FREN DISKI" typed on the vehicle route
-- or in the stock search must find "ÖN FREN DİSKİ", and a typed "LEMFORDER" the supplier
-- "LEMFÖRDER". (Under the Turkish collation I and İ differ and nothing would match.)
-- Comparing these two columns with a column of another table (Turkish collation) needs a
-- collate clause on one side.
create table tb_kart_memory_stok (
    artis int not null primary key,
    stok_kodu varchar(30) not null,
    urun_adi varchar(255) character set utf8mb4 collate utf8mb4_general_ci not null default '',
    tedarikci varchar(30) character set utf8mb4 collate utf8mb4_general_ci not null default '',
    grubu varchar(100) not null default '',
    ozel1 varchar(100) not null default '',
    ozel2 varchar(100) not null default '',
    kampanya char(1) not null default 'P',
    yeni_urun char(1) not null default 'H',
    aktif_pasif char(1) not null default 'A',
    grup_id int not null default 0,
    puan_orani decimal(9,2) not null default 0,
    resim_varmi char(1) not null default 'H',
    resim_tablo_adi varchar(50) not null default '',
    teknik_resim_varmi char(1) not null default 'H',
    eski_numara_varmi char(1) not null default 'H',
    esdeger_varmi char(1) not null default 'H',
    oem_kod_varmi char(1) not null default 'H',
    arac_varmi char(1) not null default 'H',
    stok_ozellik_varmi char(1) not null default 'H',
    stok_bilgi_paylasimi_varmi char(1) not null default 'H',
    tex_text varchar(2000) character set latin5 collate latin5_turkish_ci not null default '',
    stok_kod_listesi varchar(1000) character set latin5 collate latin5_turkish_ci not null default '',
    urun_adi_sade varchar(255) character set latin5 collate latin5_turkish_ci not null default '',
    unique key ux_memory_stok_kodu (stok_kodu),
    -- (also the items of a name and supplier pair of pr_hzl)
    key ix_memory_urun_adi (urun_adi, tedarikci),
    key ix_memory_grup_id (grup_id),
    key ix_memory_grubu (grubu, ozel1, ozel2),
    key ix_memory_tedarikci (tedarikci),
    -- "Kampanyalar" and "Yeni Ürünler" with the active-item and passive-supplier conditions
    -- are answered from these indexes alone
    key ix_memory_kampanya (kampanya, aktif_pasif, tedarikci),
    key ix_memory_yeni_urun (yeni_urun, aktif_pasif, tedarikci)
) engine=InnoDB;

create view vw_memory_stok as
select artis, stok_kodu, urun_adi, tedarikci, grubu, ozel1, ozel2, kampanya, yeni_urun,
       aktif_pasif, grup_id, puan_orani, resim_varmi, resim_tablo_adi, tex_text,
       stok_kod_listesi, urun_adi_sade
from tb_kart_memory_stok;

-- One row per item and engine it fits.
create table tb_kart_memory_stok_araclar (
    artis int not null auto_increment primary key,
    stok_artis int not null,
    grup_id int not null,
    marka_artis int not null,
    marka varchar(50) not null,
    model_artis int not null,
    ortak_model_adi varchar(100) not null,
    motor_artis int not null,
    motor_hacmi varchar(100) not null,
    key ix_memory_araclar_marka (marka, ortak_model_adi, motor_hacmi),
    key ix_memory_araclar_stok (stok_artis)
) engine=InnoDB;

-- The equivalence groups of the items that fit a brand, and a brand's common model: what
-- fn_arac_marka_grubu and fn_arac_marka_ortak_model_grubu return, read in key order.
create table tb_kart_memory_arac_marka_grup (
    marka varchar(50) not null,
    grup_id int not null,
    primary key (marka, grup_id)
) engine=InnoDB;

create table tb_kart_memory_arac_model_grup (
    marka varchar(50) not null,
    ortak_model_adi varchar(100) not null,
    grup_id int not null,
    primary key (marka, ortak_model_adi, grup_id)
) engine=InnoDB;

-- Pieces of the stock-code lists, for the word conditions on stok_kod_listesi ("%X%"): every
-- run of four characters of each word of an item's list, the word written without the symbols
-- ? + - _ / * \ . (a word that holds a text also holds that text without symbols). Words
-- shorter than four characters give none. pr_stok_sorgulama takes the items that hold every
-- piece of a searched word as the only candidates, and still applies the condition to them.
create table tb_kart_memory_stok_kod_parca (
    parca char(4) character set latin5 collate latin5_turkish_ci not null,
    artis int not null,
    primary key (parca, artis)
) engine=InnoDB;

-- Look-ups of the quick-search suggestions (pr_hzl), rebuilt with the search tables.
-- (Every table has a primary key, these three a row number: a cluster's replication needs one.)
-- Each product name and supplier pair of the active items (the exact texts), with the words the
-- name and the supplier give `tex_text` (" " + words + " ") and what its active items bring to
-- a suggestion: their number, highest score and smallest and largest `grup_id`.
create table tb_kart_memory_hzl (
    sira int not null auto_increment primary key,
    urun_adi varchar(255) character set utf8mb4 collate utf8mb4_general_ci not null,
    tedarikci varchar(30) character set utf8mb4 collate utf8mb4_general_ci not null,
    metin varchar(2000) character set latin5 collate latin5_turkish_ci not null,
    adet int not null,
    puan_orani decimal(9,2) not null,
    grup_en_kucuk int not null,
    grup_en_buyuk int not null
) engine=InnoDB;

-- The words of every item's stock-code list (codes and old numbers), without the symbols
-- ? + - _ / * \ . and without repeats, of every length.
create table tb_kart_memory_hzl_kod (
    sira int not null auto_increment primary key,
    kelime varchar(1000) character set latin5 collate latin5_turkish_ci not null,
    artis int not null,
    key ix_hzl_kod_kelime (kelime)
) engine=InnoDB;

-- The words of every OEM number as `tex_text` holds it (upper case, and its plain form),
-- without those symbols, for each plain form (`tb_kart_stok_oem`.`oem_no_sade`, which leads to
-- the items). A word may repeat.
create table tb_kart_memory_hzl_oem (
    sira int not null auto_increment primary key,
    kelime varchar(100) character set latin5 collate latin5_turkish_ci not null,
    oem_no_sade varchar(50) character set utf8mb4 collate utf8mb4_turkish_ci not null,
    key ix_hzl_oem_kelime (kelime)
) engine=InnoDB;

create view vw_stok_arac_listesi as
select m.artis, m.stok_kodu, m.urun_adi, m.tedarikci, m.grubu, m.ozel1, m.ozel2, m.kampanya,
       m.yeni_urun, m.aktif_pasif, m.grup_id, m.puan_orani,
       a.marka, a.ortak_model_adi as model, a.motor_hacmi
from tb_kart_memory_stok_araclar a
join tb_kart_memory_stok m on m.artis = a.stok_artis;

-- Active suppliers, for the supplier picker.
create view tedarikciler as
select tedarikci from tb_kart_tedarikci where aktif_pasif = 'A';

-- The pick lists the main window loads when it opens, one entry per line ("\n"):
-- active suppliers, vehicle brands, main product groups.
create view hizli_acilis as
select (select group_concat(t.tedarikci order by t.tedarikci separator '\n')
        from tb_kart_tedarikci t where t.aktif_pasif = 'A') as tedarikciler,
       (select group_concat(b.marka order by b.marka separator '\n')
        from tb_kart_arac_marka b) as araclar,
       (select group_concat(g.grubu order by g.grubu separator '\n')
        from (select distinct grubu from tb_kart_memory_stok where grubu <> '') g) as urun_grubu;

-- Search log: what was searched, how many rows came back, by whom.
create table tb_kart_arama_gecmisi (
    artis int not null auto_increment primary key,
    arama varchar(255) not null default '',
    sonuc_sayisi int not null default 0,
    paket_cari_id int not null default 0,
    plasiyermi char(1) not null default 'H',
    ip_adres varchar(60) not null default '',
    kayit_zamani datetime not null default current_timestamp,
    key ix_arama_zamani (kayit_zamani)
) engine=InnoDB;

-- Settings of the catalogue's server side, one row, kept by the administrator (no login needs
-- to read or change it). `sorgu_sure_siniri`: the seconds a catalogue query sent by a client
-- (the item query of pr_stok_sorgulama and pr_proforma_stok, the conditions of pr_hzl) may
-- run before the server ends it with an error (see ev_katalog_sure_siniri).
create table tb_kart_katalog_ayar (
    artis int not null default 1 primary key,
    sorgu_sure_siniri int not null default 10,
    -- pr_hzl: a word's candidates are read from the word look-ups while there are at most
    -- `oneri_aday_siniri` of them; the items of the name and supplier pairs left over are read
    -- all while there are at most that many, beyond it only the pairs that can change the
    -- first 25 names, while those hold at most `oneri_okuma_siniri` items; otherwise the
    -- suggestions read every item
    oneri_aday_siniri int not null default 20000,
    oneri_okuma_siniri int not null default 200000,
    -- pr_stok_sorgulama prices at most `fiyat_satir_siniri` items: a search that finds more
    -- is refused before its pricing ("Kampanyalar" of a million items lists about 26,000)
    fiyat_satir_siniri int not null default 100000,
    -- the longest item query text (p_sorgu) a client may send, in characters: a vehicle
    -- search's group list of tens of thousands of groups fits
    sorgu_uzunluk_siniri int not null default 524288,
    constraint ck_katalog_ayar_tek_satir check (artis = 1),
    constraint ck_katalog_ayar_sure check (sorgu_sure_siniri between 1 and 3600),
    constraint ck_katalog_ayar_oneri check (oneri_aday_siniri >= 0 and oneri_okuma_siniri >= 0),
    constraint ck_katalog_ayar_satir check (fiyat_satir_siniri >= 1 and sorgu_uzunluk_siniri >= 1)
) engine=InnoDB;

insert into tb_kart_katalog_ayar(artis, sorgu_sure_siniri) values (1, 10);

-- The catalogue queries of clients now running with a time limit: one row per session
-- (`baglanti`, its connection id) with the deadline as a Unix time. ev_katalog_sure_siniri
-- looks at the process list only while a deadline here has passed.
-- Connection ids are each server's own, and so are these rows: on a Galera cluster a MEMORY
-- table's rows stay on the node that wrote them, where that node's event reads them.
create table tb_kart_katalog_calisan (
    baglanti bigint unsigned not null primary key,
    bitis decimal(20,6) not null,
    key ix_katalog_calisan_bitis (bitis)
) engine=memory;
