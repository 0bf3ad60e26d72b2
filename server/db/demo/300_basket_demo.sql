-- Demo baskets: mirror rows for two demo customers (their own lines, terminal 999) and for a
-- customer whose basket a sales representative is filling (terminal -1). Items are picked by
-- their order among the active items, so the rows fit any catalogue size.

create temporary table demo_sepet_stok (
    tur char(1) not null,
    sira int not null,
    stok_kodu varchar(30) not null,
    primary key (tur, sira)
) engine=MEMORY;

-- "K": campaign items, "N": other items
insert into demo_sepet_stok
select 'K', row_number() over (order by s.artis), s.stok_kodu
from tb_kart_stok s where s.aktif_pasif = 'A' and s.kampanya = 'A' and s.kampanya_iskontosu > 0;
insert into demo_sepet_stok
select 'N', row_number() over (order by s.artis), s.stok_kodu
from tb_kart_stok s where s.aktif_pasif = 'A' and s.kampanya = 'P' and s.minumum_siparis_adedi = 1;

insert into siparis_listesi(cari_kodu, stok_kodu, miktar, plasiyermi, terminal_no, plasiyer_kodu, cepteki,
                            gonderilsinmi)
select x.cari_kodu, d.stok_kodu, x.miktar, x.plasiyermi, x.terminal_no, x.plasiyer_kodu, 0, x.gonderilsinmi
from (select 1 as n, '120.01.001' as cari_kodu, 'N' as tur, 3 as sira, 2 as miktar, 'H' as plasiyermi,
             999 as terminal_no, '' as plasiyer_kodu, 'E' as gonderilsinmi
      union all select 2, '120.01.001', 'K', 1, 4, 'H', 999, '', 'E'
      union all select 3, '120.01.001', 'N', 11, 1, 'H', 999, '', 'E'
      union all select 4, '120.01.001', 'N', 25, 10, 'H', 999, '', 'H'
      union all select 5, '120.01.002', 'N', 7, 3, 'H', 999, '', 'E'
      union all select 6, '120.01.002', 'K', 2, 1, 'H', 999, '', 'E'
      union all select 7, '120.01.004', 'N', 40, 6, 'E', -1, 'PLS01', 'E'
      union all select 8, '120.01.004', 'K', 3, 2, 'E', -1, 'PLS01', 'E') x
join demo_sepet_stok d on d.tur = x.tur and d.sira = x.sira
order by x.n;

drop temporary table demo_sepet_stok;

-- The demo rows were written by the loader, not by a client: nobody needs to be told.
delete from tb_kart_sepet_islemi;
