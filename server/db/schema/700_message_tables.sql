-- The distributor's timed messages: announcements and offers of one item at a special price,
-- each valid between two days and, on each of those days, between two times of day; and the
-- marks of the messages a customer code has received (a message comes once per code).

create table tb_kart_mesaj (
    artis int not null auto_increment primary key,
    kodu varchar(30) not null,
    aciklama varchar(200) not null default '',
    baslangic_tarihi date not null,
    bitis_tarihi date not null,
    baslangic_saati time not null default '00:00:00',
    bitis_saati time not null default '23:59:59',
    -- 1: offer with an order part; 2: information only
    islem_tipi int not null default 1,
    -- path of the picture or page under "/anlik_mesaj_resimler/" of the portal
    web_url varchar(200) not null default '',
    stok_kodu varchar(30) not null default '',
    urun_adi varchar(255) not null default '',
    tedarikci varchar(100) not null default '',
    liste_fiyati decimal(18,4) not null default 0,
    ozel_fiyat decimal(18,4) not null default 0,
    -- VAT rate in percent of the special order
    kdv decimal(6,2) not null default 0,
    -- how long the popup stays open; all 0: until the user closes it
    sure_saat int not null default 0,
    sure_dakika int not null default 0,
    sure_saniye int not null default 0,
    unique key ux_mesaj_kodu (kodu),
    key ix_mesaj_gecerlilik (baslangic_tarihi, bitis_tarihi)
) engine=InnoDB;

create table tb_kart_mesaj_alindimi (
    artis int not null auto_increment primary key,
    kodu varchar(30) not null,
    cari_kodu varchar(30) not null,
    zaman datetime not null,
    key ix_mesaj_alindimi (kodu, cari_kodu)
) engine=InnoDB;
