-- Basket tables: the server mirror of every client's basket and the marks that tell a client
-- its basket was changed by someone else.

-- One row per basket line. A customer's client writes its lines with its terminal number and
-- plasiyermi "H"; a sales representative's client writes them for the chosen customer with
-- terminal -1, plasiyermi "E" and the representative's login code in plasiyer_kodu.
--   miktar         quantity of the line
--   cepteki        the line's pocket value, kept for the representative's lines (0 otherwise)
--   gonderilsinmi  "E": the line goes with the next order; "H": it stays in the basket
create table siparis_listesi (
    artis int not null auto_increment primary key,
    cari_kodu varchar(30) not null,
    stok_kodu varchar(30) not null,
    miktar double not null default 0,
    plasiyermi char(1) not null default 'H',
    terminal_no int not null default 0,
    plasiyer_kodu varchar(30) not null default '',
    cepteki double not null default 0,
    gonderilsinmi char(1) not null default 'E',
    kayit_zamani datetime not null default current_timestamp,
    key ix_siparis_listesi_cari (cari_kodu, artis),
    key ix_siparis_listesi_plasiyer (plasiyer_kodu, terminal_no)
) engine=InnoDB;

-- Basket-change marks: a row (kod, plasiyermi) tells the client of that customer code
-- (plasiyermi "H") or of that representative's login code (plasiyermi "E") to rebuild its
-- basket from the mirror. Written by the triggers of siparis_listesi; the clients count and
-- delete them. At most one mark per code and kind is kept.
create table tb_kart_sepet_islemi (
    artis int not null auto_increment primary key,
    kod varchar(30) not null,
    plasiyermi char(1) not null default 'H',
    kayit_zamani datetime not null default current_timestamp,
    key ix_sepet_islemi_kod (kod, plasiyermi)
) engine=InnoDB;
