-- What the main window reads when it opens: the customers' opening messages, the shipping
-- types of an order and the customers' contact details (asked for once).

create table musteriye_acilis_mesaji (
    artis int not null auto_increment primary key,
    cari_kodu varchar(30) not null,
    aciklama text not null,
    key ix_acilis_mesaji_cari (cari_kodu)
) engine=InnoDB;

create table tb_kart_sevkiyat_turleri (
    artis int not null auto_increment primary key,
    kod varchar(10) not null,
    sevkiyat_aciklamasi varchar(100) not null,
    siralama int not null default 0
) engine=InnoDB;

create table tb_kart_cari_bilgiler (
    artis int not null auto_increment primary key,
    cari_kodu varchar(30) not null,
    unvani varchar(150) not null default '',
    email varchar(100) not null default '',
    adres varchar(250) not null default '',
    tel varchar(30) not null default '',
    vergi_dairesi varchar(50) not null default '',
    vergi_numarasi varchar(20) not null default '',
    cep varchar(30) not null default '',
    fax varchar(30) not null default '',
    ilgilendigi_arac varchar(100) not null default '',
    satin_alma_etkilii varchar(100) not null default '',
    skype_adresi varchar(100) not null default '',
    dogum_tarihi varchar(30) not null default '',
    kayit_zamani timestamp not null default current_timestamp,
    key ix_cari_bilgiler_cari (cari_kodu)
) engine=InnoDB;
