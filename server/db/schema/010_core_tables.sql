-- Core tables of the distributor's database: settings, customers, sales representatives,
-- inserted-row keys, the audit history and the coded message texts.
-- Every table has the integer row key `artis`; yes/no columns hold "E"/"H",
-- active/passive columns "A"/"P".

create table ayarlar (
    artis int not null auto_increment primary key,
    versiyon varchar(10) not null default '1.0',
    program_acilis_mesaji text,
    sistem_girisi_durduruldumu char(1) not null default 'H',
    sistem_durdurma_mesaji text,
    -- key of the reversible encoding of identity values in portal addresses: made at random
    -- by the loader; while empty no address key is made and the portal decodes none
    web_anahtar varchar(16) not null default ''
) engine=InnoDB;

create table plasiyer (
    artis int not null auto_increment primary key,
    plasiyer_kodu varchar(30) not null,
    plasiyer_adi varchar(100) not null default '',
    plasiyer_giris_kodu varchar(30) not null,
    sifre char(32) not null default '',
    carilerini_gorebilsinmi char(1) not null default 'E',
    tum_carileri_gorebilsinmi char(1) not null default 'H',
    yetki_iptalmi varchar(3) not null default 'H',
    ic_dis char(1) not null default 'D',
    eposta varchar(100) not null default '',
    telefon varchar(30) not null default '',
    unique key ux_plasiyer_giris_kodu (plasiyer_giris_kodu),
    key ix_plasiyer_kodu (plasiyer_kodu)
) engine=InnoDB;

-- A customer logs in with `cari_kodu`; each workstation of the account has a password
-- column of its own, named after its terminal number ("sifre" followed by the number).
create table cari (
    artis int not null auto_increment primary key,
    cari_kodu varchar(30) not null,
    unvani varchar(150) not null default '',
    sifre1 char(32) not null default '',
    sifre2 char(32) not null default '',
    sifre3 char(32) not null default '',
    sifre999 char(32) not null default '',
    plasiyermi char(1) not null default 'H',
    aktif_pasif varchar(3) not null default 'A',
    paket_cari_id int not null default 0,
    ozel_kod5 varchar(30) not null default '',
    musteri_grup_kodu1 varchar(30) not null default '',
    ulke_kodu varchar(10) not null default 'TR',
    dis_plasiyer_artis int not null default 0,
    ic_plasiyer_artis int not null default 0,
    il varchar(50) not null default '',
    ilce varchar(50) not null default '',
    adres varchar(250) not null default '',
    telefon varchar(30) not null default '',
    eposta varchar(100) not null default '',
    vergi_dairesi varchar(50) not null default '',
    vergi_no varchar(20) not null default '',
    unique key ux_cari_kodu (cari_kodu),
    key ix_cari_paket (paket_cari_id)
) engine=InnoDB;

-- The key of a row that the server has just inserted, by source and customer: one current
-- row per source and customer row key (orders, proformas), and for the basket ("Sepet") one
-- per customer code, terminal number (-1 for a sales representative) and connection, which the
-- client reads back right after its insert. A basket key belongs to the connection that
-- inserted the line (`sunucu` the server's host and port, `baglanti_no` its connection id):
-- two clients adding for the same customer and terminal at once (a representative and
-- another, or two workstations with one terminal number) never read each other's key.
create table trigger_artislar (
    artis int not null auto_increment primary key,
    kaynak varchar(50) not null,
    cari_artis int not null,
    terminal_no int not null default 0,
    cari_kodu varchar(30) not null default '',
    artis_no int not null default 0,
    sunucu varchar(80) not null default '',
    baglanti_no bigint unsigned not null default 0,
    unique key ux_trigger_kaynak_cari (kaynak, cari_artis, terminal_no, cari_kodu, sunucu, baglanti_no)
) engine=InnoDB;

create table gecmis (
    artis int not null auto_increment primary key,
    kodu varchar(70) not null default '',
    unvani varchar(150) not null default '',
    evrak_no varchar(50) not null default '',
    aciklama varchar(250) not null default '',
    parca_no varchar(50) not null default '',
    parca_adi varchar(150) not null default '',
    grubu varchar(100) not null default '',
    kayit_zamani varchar(10) not null default '',
    ozel1 varchar(250) not null default '',
    kayit_saati varchar(8) not null default '',
    ip_adres varchar(60) not null default '',
    program_versiyon varchar(10) not null default '',
    key ix_gecmis_kodu (kodu)
) engine=InnoDB;

create table kivra_aciklama_listesi (
    artis int not null auto_increment primary key,
    kodu varchar(10) not null,
    aciklama text not null,
    unique key ux_kivra_kodu (kodu)
) engine=InnoDB;
