-- Account and order tables: invoices and returns with their lines, the account movements
-- behind the statement, cheques and notes, orders and their lines, the weekly order lists,
-- the stock follow-ups, price changes, proformas, the distributor's bank accounts and the
-- central bank's exchange rates; and the settings the portal pages name.
--
-- Customers are found by their package id (`paket_cari_id`, the key of the account pages) or
-- by their row key (`cari_artis`, the key of the order pages). Amounts are Turkish lira unless
-- a currency column says otherwise.

-- Settings: the technical catalogue's sign-in and catalogue pages (complete addresses, opened
-- one after the other by the client) and the distributor's contact details for the portal.
alter table ayarlar
    add column if not exists anasayfa2 varchar(250) not null default '',
    add column if not exists anasayfa3 varchar(250) not null default '',
    add column if not exists firma_unvani varchar(150) not null default '',
    add column if not exists firma_adresi varchar(250) not null default '',
    add column if not exists firma_telefonu varchar(30) not null default '',
    add column if not exists firma_faks varchar(30) not null default '',
    add column if not exists firma_eposta varchar(100) not null default '',
    add column if not exists firma_calisma_saatleri varchar(150) not null default '';

-- Invoices: sales invoices (`fatura_tipi` "S") and return invoices ("I"). For a return,
-- `iade_edilen_fatura_no` names the sales invoice the goods came from.
--   tutar        gross amount of the lines, without VAT
--   iskonto      discount amount
--   ara_toplam   tutar - iskonto
--   kdv          VAT amount
--   yekun        ara_toplam + kdv
create table fatura (
    artis int not null auto_increment primary key,
    fatura_tipi char(1) not null default 'S',
    fatura_no varchar(20) not null,
    paket_cari_id int not null,
    cari_artis int not null,
    cari_kodu varchar(30) not null,
    tarih date not null,
    vade_tarihi date null,
    siparis_artis int not null default 0,
    iade_edilen_fatura_no varchar(20) not null default '',
    aciklama varchar(250) not null default '',
    tutar decimal(18,2) not null default 0,
    iskonto decimal(18,2) not null default 0,
    ara_toplam decimal(18,2) not null default 0,
    kdv decimal(18,2) not null default 0,
    yekun decimal(18,2) not null default 0,
    unique key ux_fatura_no (fatura_no),
    key ix_fatura_paket (paket_cari_id, fatura_tipi, tarih)
) engine=InnoDB;

-- Invoice lines. `birim_fiyat` is the list unit price in lira; `tutar` = miktar × birim_fiyat;
-- `net_tutar` = tutar - iskonto_tutari; `kdv_tutar` on net_tutar.
create table fatura_detay (
    artis int not null auto_increment primary key,
    fatura_artis int not null,
    sira int not null default 0,
    stok_artis int not null,
    stok_kodu varchar(30) not null,
    urun_adi varchar(255) not null default '',
    tedarikci varchar(30) not null default '',
    birim varchar(30) not null default 'ADET',
    miktar decimal(18,4) not null default 0,
    birim_fiyat decimal(18,4) not null default 0,
    iskonto_orani decimal(5,2) not null default 0,
    tutar decimal(18,2) not null default 0,
    iskonto_tutari decimal(18,2) not null default 0,
    net_tutar decimal(18,2) not null default 0,
    kdv decimal(5,2) not null default 0,
    kdv_tutar decimal(18,2) not null default 0,
    key ix_fatura_detay_fatura (fatura_artis, sira),
    key ix_fatura_detay_stok (stok_artis)
) engine=InnoDB;

-- Account movements, the rows of the account statement: opening balance, invoices, returns,
-- payments, cheques and notes. `borc` raises the customer's debt, `alacak` lowers it.
create table cari_hareket (
    artis int not null auto_increment primary key,
    paket_cari_id int not null,
    cari_artis int not null,
    tarih date not null,
    vade_tarihi date null,
    evrak_tipi varchar(30) not null,
    evrak_no varchar(30) not null default '',
    aciklama varchar(250) not null default '',
    borc decimal(18,2) not null default 0,
    alacak decimal(18,2) not null default 0,
    key ix_cari_hareket_paket (paket_cari_id, tarih, artis)
) engine=InnoDB;

-- Cheques ("Çek") and promissory notes ("Senet") received from customers.
-- `durum`: "Portföyde", "Bankada Tahsilde", "Tahsil Edildi", "Ciro Edildi", "Karşılıksız".
create table cek_senet (
    artis int not null auto_increment primary key,
    paket_cari_id int not null,
    cari_artis int not null,
    tur varchar(10) not null,
    portfoy_no varchar(20) not null,
    seri_no varchar(30) not null default '',
    kesideci varchar(150) not null default '',
    banka varchar(60) not null default '',
    sube varchar(60) not null default '',
    giris_tarihi date not null,
    vade_tarihi date not null,
    tutar decimal(18,2) not null default 0,
    para_birimi varchar(5) not null default 'TL',
    durum varchar(30) not null default 'Portföyde',
    unique key ux_cek_senet_portfoy (portfoy_no),
    key ix_cek_senet_paket (paket_cari_id, vade_tarihi)
) engine=InnoDB;

-- Orders, as the client writes them (the basket's "Gönder" and the special orders of the
-- timed messages); every column the client names has a default, since the two inserts name
-- different columns. The server's own columns:
--   onay_durumu   "B" waiting for approval, "O" approved, "R" refused
--   onay_tarihi, onaylayan   when and by whom it was approved or refused
-- `sevkiyat_turu` and `sevkiyat_onemi` are the 0-based positions the client sends.
create table siparis (
    artis int not null auto_increment primary key,
    plasiyermi_gonderdi char(1) not null default 'H',
    sevkiyat_turu int not null default 0,
    sevkiyat_onemi int not null default 0,
    paket_cari_id int not null default 0,
    giris_plasiyer_kodu varchar(30) not null default '',
    cari_ozel_kod5 varchar(30) not null default '',
    odeme_tipi varchar(30) not null default '',
    cari_artis int not null default 0,
    cari_kodu varchar(30) not null default '',
    unvani varchar(150) not null default '',
    aciklama text not null default '',
    tarih datetime not null default current_timestamp,
    tutar decimal(18,4) not null default 0,
    iskonto decimal(18,4) not null default 0,
    kdv decimal(18,4) not null default 0,
    ara_toplam decimal(18,4) not null default 0,
    yekun decimal(18,4) not null default 0,
    dis_plasiyer_kodu varchar(30) not null default '',
    dis_plasiyer_adi varchar(100) not null default '',
    dis_plasiyer_artis int not null default 0,
    ic_plasiyer_kodu varchar(30) not null default '',
    ic_plasiyer_adi varchar(100) not null default '',
    ic_plasiyer_artis int not null default 0,
    ozel_siparismi char(1) not null default 'H',
    ozel_siparis_kodu varchar(30) not null default '',
    ozel_siparis_stok_kodu varchar(30) not null default '',
    ozel_siparis_fiyati decimal(18,4) not null default 0,
    ozel_siparis_miktari decimal(18,4) not null default 0,
    ozel_siparis_urun_adi varchar(255) not null default '',
    onay_durumu char(1) not null default 'B',
    onay_tarihi datetime null,
    onaylayan varchar(50) not null default '',
    key ix_siparis_cari (cari_artis, onay_durumu, tarih),
    key ix_siparis_dis_plasiyer (dis_plasiyer_artis)
) engine=InnoDB;

-- Order lines, as the client writes them from the basket lines (see the basket record for the
-- meaning of each amount: `tutar` is the gross line amount without VAT, `iskonto_yapilmis_tutar`
-- its discount, `toplam_net_tutar_tl_kdv_dahil` the net amount with VAT). The server's own
-- columns: `onaylanan_miktar` may be lowered at approval, `sevk_edilen_miktar` grows as the
-- goods are shipped; `kayit_tarihi` is the time of the insert.
create table siparis_detay (
    artis int not null auto_increment primary key,
    siparis_artis int not null,
    fiyat decimal(18,4) not null default 0,
    stok_paket_id int not null default 0,
    grid_kmp_fiyati decimal(18,4) not null default 0,
    stok_artis int not null default 0,
    stok_kodu varchar(30) not null default '',
    puan_orani decimal(9,2) not null default 0,
    urun_adi varchar(255) not null default '',
    birim varchar(30) not null default '',
    tedarikci varchar(30) not null default '',
    kdv decimal(5,2) not null default 0,
    liste_fiyati decimal(18,4) not null default 0,
    liste_fiyati_para_id int not null default 0,
    liste_fiyati_para_maskesi varchar(5) not null default '',
    doviz_kuru decimal(12,4) not null default 0,
    doviz_tutar decimal(18,4) not null default 0,
    liste_fiyati_tl decimal(18,4) not null default 0,
    miktar decimal(18,4) not null default 0,
    onaylanan_miktar decimal(18,4) not null default 0,
    sevk_edilen_miktar decimal(18,4) not null default 0,
    isk1 decimal(9,4) not null default 0,
    isk2 decimal(9,4) not null default 0,
    isk3 decimal(9,4) not null default 0,
    isk4 decimal(9,4) not null default 0,
    musteri_kampanya_iskontosu decimal(9,4) not null default 0,
    isk_hesap1 decimal(18,4) not null default 0,
    isk_hesap2 decimal(18,4) not null default 0,
    isk_hesap3 decimal(18,4) not null default 0,
    isk_hesap4 decimal(18,4) not null default 0,
    isk_hesap5 decimal(18,4) not null default 0,
    isk_hesap6 decimal(18,4) not null default 0,
    isk_hesap7 decimal(18,4) not null default 0,
    iskonto_yapilmis_tutar decimal(18,4) not null default 0,
    kdv_tutar decimal(18,4) not null default 0,
    tutar decimal(18,4) not null default 0,
    birim_net_fiyat decimal(18,4) not null default 0,
    toplam_net_tutar_tl_kdv_dahil decimal(18,4) not null default 0,
    musteri_liste_fiyati decimal(18,4) not null default 0,
    kayit_tarihi datetime not null default current_timestamp,
    key ix_siparis_detay_siparis (siparis_artis),
    key ix_siparis_detay_stok_kodu (stok_kodu),
    key ix_siparis_detay_stok_paket (stok_paket_id)
) engine=InnoDB;

-- The approved order lines not yet shipped in full.
create view vw_sevk_edilemeyenler as
select d.artis, d.siparis_artis, s.tarih, s.onay_tarihi, s.cari_artis, s.paket_cari_id, s.cari_kodu,
       s.unvani, s.dis_plasiyer_artis, s.dis_plasiyer_kodu, d.stok_artis, d.stok_paket_id, d.stok_kodu,
       d.urun_adi, d.tedarikci, d.birim, d.onaylanan_miktar, d.sevk_edilen_miktar,
       d.onaylanan_miktar - d.sevk_edilen_miktar as kalan_miktar,
       d.birim_net_fiyat,
       round((d.onaylanan_miktar - d.sevk_edilen_miktar) * d.birim_net_fiyat, 2) as kalan_tutar
from siparis_detay d
join siparis s on s.artis = d.siparis_artis
where s.onay_durumu = 'O' and d.onaylanan_miktar > d.sevk_edilen_miktar;

-- Weekly order lists: items a customer notes for the next weekly order. `unvani` is filled
-- by the server from the customer's title when a row is written.
create table haftalik (
    artis int not null auto_increment primary key,
    cari_kodu varchar(30) not null,
    stok_kodu varchar(30) not null,
    miktar decimal(18,4) not null default 0,
    dis_plasiyer_no varchar(30) not null default '',
    unvani varchar(150) not null default '',
    kayit_zamani datetime not null default current_timestamp,
    key ix_haftalik_cari (cari_kodu),
    key ix_haftalik_plasiyer (dis_plasiyer_no)
) engine=InnoDB;

-- Stock follow-ups: items a customer waits for. A row is closed (`kapandi` "E") when the
-- customer orders the item.
create table beklemedekiler (
    artis int not null auto_increment primary key,
    cari_artis int not null,
    unvani varchar(150) not null default '',
    stok_artis int not null,
    stok_adi varchar(255) not null default '',
    tarih date null,
    stok_kodu varchar(30) not null,
    miktar decimal(18,4) not null default 0,
    kayit_zamani datetime not null default current_timestamp,
    kapandi char(1) not null default 'H',
    kapanma_zamani datetime null,
    key ix_beklemedekiler_cari (cari_artis, kapandi),
    key ix_beklemedekiler_stok (stok_artis)
) engine=InnoDB;

-- The open follow-ups with the item's stock state: "Mevcut" (in stock), "Yolda" (on its
-- way) or "Bekleniyor".
create view stok_bekleme_listesi as
select b.artis, b.cari_artis, b.unvani, b.stok_artis, b.stok_kodu, b.stok_adi, b.miktar, b.tarih,
       b.kayit_zamani, coalesce(k.bakiye, 0) as bakiye, coalesce(k.yoldaki, 0) as yoldaki,
       case when coalesce(k.bakiye, 0) > 0 then 'Mevcut'
            when coalesce(k.yoldaki, 0) > 0 then 'Yolda'
            else 'Bekleniyor' end as durum
from beklemedekiler b
left join tb_kart_stok_bakiye k on k.stok_artis = b.stok_artis
where b.kapandi = 'H';

-- List price changes of the stock cards (in the item's list currency).
create table tb_kart_fiyat_degisiklik (
    artis int not null auto_increment primary key,
    stok_artis int not null,
    stok_kodu varchar(30) not null,
    eski_fiyat decimal(18,4) not null,
    yeni_fiyat decimal(18,4) not null,
    para_id int not null default 1,
    degisim_tarihi date not null,
    key ix_fiyat_degisiklik_tarih (degisim_tarihi),
    key ix_fiyat_degisiklik_stok (stok_artis)
) engine=InnoDB;

-- Proformas for third parties, as the client stores them (header and lines). A header belongs
-- to the package customer that drew it up.
create table proforma (
    artis int not null auto_increment primary key,
    tarih date null,
    adres varchar(255) not null default '',
    cari_kodu varchar(50) not null default '',
    aciklama varchar(300) not null default '',
    vergi_dairesi varchar(50) not null default '',
    vergi_no varchar(30) not null default '',
    plaka_no varchar(50) not null default '',
    tutar decimal(18,4) not null default 0,
    iskonto decimal(18,4) not null default 0,
    kdv decimal(18,4) not null default 0,
    ara_toplam decimal(18,4) not null default 0,
    yekun decimal(18,4) not null default 0,
    musteri_unvani varchar(255) not null default '',
    paket_cari_id int not null default 0,
    kayit_zamani datetime not null default current_timestamp,
    key ix_proforma_paket (paket_cari_id, musteri_unvani)
) engine=InnoDB;

create table proforma_detay (
    artis int not null auto_increment primary key,
    proforma_artis int not null,
    stok_artis int not null default 0,
    stok_kodu varchar(50) not null default '',
    urun_adi varchar(255) not null default '',
    miktar decimal(18,4) not null default 0,
    birim varchar(20) not null default '',
    kdv decimal(9,4) not null default 0,
    standart_liste_fiyati decimal(18,4) not null default 0,
    kur decimal(12,4) not null default 0,
    isk1 decimal(9,4) not null default 0,
    isk2 decimal(9,4) not null default 0,
    isk3 decimal(9,4) not null default 0,
    isk4 decimal(9,4) not null default 0,
    stok_paket_id int not null default 0,
    tedarikci varchar(30) not null default '',
    birim_liste_fiyati_tl decimal(18,4) not null default 0,
    d_net_doviz_fiyati1 decimal(18,4) not null default 0,
    d_net_doviz_fiyati2 decimal(18,4) not null default 0,
    d_net_doviz_fiyati3 decimal(18,4) not null default 0,
    d_net_doviz_fiyati4 decimal(18,4) not null default 0,
    d_net_doviz_fiyati_kdvli decimal(18,4) not null default 0,
    resim_varmi char(1) not null default 'H',
    grid_net_fiyat_kdvli decimal(18,4) not null default 0,
    kdv_tutar decimal(18,4) not null default 0,
    resim_tablo_adi varchar(50) not null default '',
    doviz_tutar_kdvsiz decimal(18,4) not null default 0,
    tl_tutar decimal(18,4) not null default 0,
    key ix_proforma_detay_proforma (proforma_artis)
) engine=InnoDB;

-- The distributor's bank accounts, shown to customers for payments.
create table banka_hesaplari (
    artis int not null auto_increment primary key,
    sira int not null default 0,
    banka_adi varchar(60) not null,
    sube_adi varchar(60) not null default '',
    sube_kodu varchar(10) not null default '',
    hesap_no varchar(30) not null default '',
    iban varchar(34) not null,
    para_birimi varchar(5) not null default 'TL',
    hesap_sahibi varchar(150) not null default '',
    aktif_pasif char(1) not null default 'A'
) engine=InnoDB;

-- The central bank's indicative exchange rates of a day, per `birim` units of the currency.
create table merkez_bankasi_kurlari (
    artis int not null auto_increment primary key,
    tarih date not null,
    sira int not null default 0,
    doviz_kodu varchar(5) not null,
    doviz_adi varchar(60) not null,
    birim int not null default 1,
    doviz_alis decimal(12,4) not null,
    doviz_satis decimal(12,4) not null,
    efektif_alis decimal(12,4) null,
    efektif_satis decimal(12,4) null,
    unique key ux_merkez_bankasi_kur (tarih, doviz_kodu)
) engine=InnoDB;

-- Customers' notes about a product; shown to others once the distributor has reviewed and
-- activated them (`aktif` "E", at `yayin_zamani`; the page lists the newest published first).
create table if not exists tb_kart_stok_bilgi_paylasimi (
    artis int not null auto_increment primary key,
    aciklama text not null default '',
    bayi_kodu varchar(30) not null default '',
    stok_kodu varchar(30) not null default '',
    resim mediumblob null,
    aktif char(1) not null default 'H',
    kayit_zamani datetime not null default current_timestamp,
    yayin_zamani datetime null,
    key ix_bilgi_paylasimi_stok (stok_kodu, aktif, yayin_zamani)
) engine=InnoDB;
