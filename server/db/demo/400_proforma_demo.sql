-- Demo proformas: three of the first customer, two of the second, one of the fourth, priced
-- as pr_proforma_stok prices a line (server/db/PROFORMA.md), with the header totals as the
-- client computes them from the lines. They replace the account demo's proformas.
set @bugun = coalesce(@bugun, curdate());

delete from proforma;

create temporary table demo_proforma (
    no int not null primary key,
    paket_cari_id int not null,
    gun int not null,
    cari_kodu varchar(50) not null,
    unvani varchar(255) not null,
    vergi_dairesi varchar(50) not null,
    vergi_no varchar(30) not null,
    adres varchar(255) not null,
    plaka varchar(50) not null,
    aciklama varchar(300) not null
) engine=memory;

insert into demo_proforma values
(1, 1001, 3, 'MS-0458', 'YILDIZ FİLO KİRALAMA LTD. ŞTİ.', 'Esenyurt', '5120044871',
 'ATATÜRK CAD. NO: 45 ESENYURT / İSTANBUL', '34 ABC 458', 'FİYATLARIMIZ 7 GÜN GEÇERLİDİR.'),
(2, 1001, 11, 'MS-0912', 'ANKARA SERVİS OTOMOTİV', 'Sincan', '8740012369',
 'SANAYİ SİTESİ 3. BLOK NO: 12 SİNCAN / ANKARA', '06 DRV 912', 'TESLİMAT SİPARİŞTEN SONRA 2 İŞ GÜNÜDÜR.'),
(3, 1001, 26, 'MS-1203', 'BEYAZ TAKSİ DURAĞI', 'Beşiktaş', '1450033210',
 'BARBAROS BULVARI NO: 8 BEŞİKTAŞ / İSTANBUL', '34 TKS 120', ''),
(4, 1002, 5, 'C-77', 'KARADENİZ LOJİSTİK A.Ş.', 'Çankaya', '6020077711',
 'EKREM DEMİRTAŞ CAD. NO: 3 ÇANKAYA / ANKARA', '06 KRD 77', 'ÖDEME PEŞİN.'),
(5, 1002, 17, 'C-81', 'ERCİYES OTO KİRALAMA', 'Melikgazi', '3900044551',
 'SİVAS CAD. NO: 101 MELİKGAZİ / KAYSERİ', '38 ERC 81', ''),
(6, 1004, 8, 'D-5', 'ULUDAĞ SERVİS HİZMETLERİ', 'Osmangazi', '1770099001',
 'YENİ YALOVA YOLU NO: 200 OSMANGAZİ / BURSA', '16 ULD 05', 'KDV DAHİL FİYATLAR TL''DİR.');

insert into proforma(tarih, adres, cari_kodu, aciklama, vergi_dairesi, vergi_no, plaka_no, musteri_unvani,
                     paket_cari_id)
select @bugun - interval d.gun day, d.adres, d.cari_kodu, d.aciklama, d.vergi_dairesi, d.vergi_no, d.plaka, d.unvani,
       d.paket_cari_id
from demo_proforma d
order by d.no;

-- Lines: two to four active items per proforma, a quantity of 1 to 4 and the discounts a
-- dealer might give (the first one from the customer group's rate).
create temporary table demo_proforma_satir (
    proforma_artis int not null,
    sira int not null,
    stok_artis int not null,
    miktar decimal(24,6) not null,
    isk1 decimal(9,4) not null,
    isk2 decimal(9,4) not null,
    primary key (proforma_artis, sira)
) engine=memory;

set @demo_stoklar = (select count(*) from tb_kart_stok s join tb_kart_memory_stok m on m.artis = s.artis
                     where s.aktif_pasif = 'A' and s.fiyat1 > 0);

insert into demo_proforma_satir
select p.artis, l.seq, x.artis, 1 + crc32(concat('pm', p.artis, '-', l.seq)) mod 4,
       elt(1 + crc32(concat('pi', p.artis, '-', l.seq)) mod 3, 10, 15, 20),
       if(l.seq = 2, 5, 0)
from proforma p
join seq_1_to_4 l on l.seq <= 2 + (p.artis mod 3)
join (select s.artis, row_number() over (order by s.artis) as sira
      from tb_kart_stok s join tb_kart_memory_stok m on m.artis = s.artis
      where s.aktif_pasif = 'A' and s.fiyat1 > 0) x
  on x.sira = 1 + crc32(concat('ps', p.artis, '-', l.seq)) mod @demo_stoklar;

insert into proforma_detay(proforma_artis, stok_artis, stok_kodu, urun_adi, miktar, birim, kdv, standart_liste_fiyati,
                           kur, isk1, isk2, isk3, isk4, stok_paket_id, tedarikci, birim_liste_fiyati_tl,
                           d_net_doviz_fiyati1, d_net_doviz_fiyati2, d_net_doviz_fiyati3, d_net_doviz_fiyati4,
                           d_net_doviz_fiyati_kdvli, resim_varmi, grid_net_fiyat_kdvli, kdv_tutar, resim_tablo_adi,
                           doviz_tutar_kdvsiz, tl_tutar)
select y.proforma_artis, y.artis, y.stok_kodu, y.urun_adi, y.miktar, y.birimi, y.kdv, y.fiyat1, y.kur,
       y.isk1, y.isk2, 0, 0, y.paket_stok_id, y.tedarikci, y.fiyat_tl,
       y.n1, y.n2, y.n2, y.n2,
       y.n2 + round(y.n2 * y.kdv / 100, 2), y.resim_varmi,
       round(y.n2 / y.miktar * (100 + y.kdv) / 100, 2),
       round(y.n2 * y.kdv / 100, 2), y.resim_tablo_adi,
       round(round(round(y.fiyat1 * y.miktar, 4) * (100 - y.isk1) / 100, 4) * (100 - y.isk2) / 100, 4),
       y.brut
from (
    select z.*, round(z.n1 * (100 - z.isk2) / 100, 2) as n2
    from (
        select t.proforma_artis, t.sira, t.miktar, t.isk1, t.isk2, s.artis, s.stok_kodu, s.urun_adi, s.birimi,
               s.kdv, s.fiyat1, coalesce(k.kur, 1) as kur, s.paket_stok_id, s.tedarikci, m.resim_varmi,
               m.resim_tablo_adi,
               round(s.fiyat1 * coalesce(k.kur, 1), 2) as fiyat_tl,
               round(round(s.fiyat1 * coalesce(k.kur, 1), 2) * t.miktar, 2) as brut,
               round(round(round(s.fiyat1 * coalesce(k.kur, 1), 2) * t.miktar, 2) * (100 - t.isk1) / 100, 2) as n1
        from demo_proforma_satir t
        join tb_kart_stok s on s.artis = t.stok_artis
        join tb_kart_memory_stok m on m.artis = s.artis
        left join doviz_kurlari k on k.para_id = s.fiyat1_para_id
    ) z
) y
order by y.proforma_artis, y.sira;

-- The header totals as the client computes them: Tutar, İsk, A.Top., Kdv, Yekün.
update proforma p
join (select proforma_artis, sum(tl_tutar) as tutar, sum(d_net_doviz_fiyati4) as net, sum(kdv_tutar) as kdv
      from proforma_detay group by proforma_artis) t on t.proforma_artis = p.artis
set p.tutar = t.tutar, p.iskonto = t.tutar - t.net, p.ara_toplam = t.net, p.kdv = t.kdv, p.yekun = t.net + t.kdv;

drop temporary table demo_proforma, demo_proforma_satir;
