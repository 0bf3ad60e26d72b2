-- Demo rows of the account and order tables for the demo customers (those with a package id):
-- invoices and returns with their lines, the account movements, cheques and notes, orders in
-- every state, weekly lists, stock follow-ups, the search log, price changes, proformas,
-- product notes, the bank accounts and the day's exchange rates.
--
-- Generated set-wise and deterministically: stock items are picked by their row number among
-- the active items (a hash of the row's own numbers, modulo the number of items), so the rows
-- fit any catalogue size. Dates count back from the day of loading, so the pages always show
-- a recent history.

set @bugun = curdate();

update ayarlar set
    anasayfa2 = 'http://127.0.0.1:18080/teknik_katalog/giris.aspx',
    anasayfa3 = 'http://127.0.0.1:18080/teknik_katalog/katalog.aspx',
    firma_unvani = 'Dervani Otomotiv Yedek Parça Dağıtım A.Ş.',
    firma_adresi = 'İkitelli OSB Mah. Atatürk Bulvarı No: 118, 34490 Başakşehir / İstanbul',
    firma_telefonu = '0212 444 37 82',
    firma_faks = '0212 671 37 83',
    firma_eposta = 'siparis@dervani.com.tr',
    firma_calisma_saatleri = 'Hafta içi 08:30 - 18:00, Cumartesi 08:30 - 13:00';

-- The active stock items by row number, with their lira list price. The row numbers are
-- counted by auto-increment columns, the rows being added in key order (on a million items
-- three row numberings by window functions took most of this file's time).
create table demo_hesap_stok (
    sira int not null auto_increment primary key,
    artis int not null,
    stok_kodu varchar(30) not null,
    urun_adi varchar(255) not null,
    tedarikci varchar(30) not null,
    birimi varchar(30) not null,
    kdv decimal(5,2) not null,
    fiyat1 decimal(18,4) not null,
    para_id int not null,
    para_maske varchar(5) not null,
    kur decimal(12,4) not null,
    fiyat_tl decimal(18,2) not null,
    paket_stok_id int not null,
    puan_orani decimal(9,2) not null,
    bakiye decimal(18,4) not null,
    var_sira int not null,
    yok_sira int not null
) engine=InnoDB;

-- the row numbers among the items in stock and among the others
create table demo_hesap_var (
    artis int not null primary key,
    sira int not null auto_increment,
    key ix_demo_hesap_var_sira (sira)
) engine=InnoDB;
create table demo_hesap_yok like demo_hesap_var;

-- (the three tables are empty: filled in bulk with the checks off, see 100_catalogue_demo.sql)
set @demo_tekil_denetimi = @@session.unique_checks, @demo_dis_anahtar_denetimi = @@session.foreign_key_checks;
set session unique_checks = 0, foreign_key_checks = 0;

insert into demo_hesap_var(artis)
select s.artis
from tb_kart_stok s
join tb_kart_stok_bakiye b on b.stok_artis = s.artis
where s.aktif_pasif = 'A' and b.bakiye > 0
order by s.artis;

insert into demo_hesap_yok(artis)
select s.artis
from tb_kart_stok s
left join tb_kart_stok_bakiye b on b.stok_artis = s.artis
where s.aktif_pasif = 'A' and not coalesce(b.bakiye, 0) > 0
order by s.artis;

insert into demo_hesap_stok(artis, stok_kodu, urun_adi, tedarikci, birimi, kdv, fiyat1, para_id, para_maske, kur,
                            fiyat_tl, paket_stok_id, puan_orani, bakiye, var_sira, yok_sira)
select s.artis, s.stok_kodu, s.urun_adi, s.tedarikci, s.birimi, s.kdv,
       s.fiyat1, s.fiyat1_para_id, coalesce(k.para_maske, 'TL'), coalesce(k.kur, 1),
       round(s.fiyat1 * coalesce(k.kur, 1), 2), s.paket_stok_id, s.puan_orani, coalesce(b.bakiye, 0),
       coalesce(v.sira, 0), coalesce(y.sira, 0)
from tb_kart_stok s
left join doviz_kurlari k on k.para_id = s.fiyat1_para_id
left join tb_kart_stok_bakiye b on b.stok_artis = s.artis
left join demo_hesap_var v on v.artis = s.artis
left join demo_hesap_yok y on y.artis = s.artis
where s.aktif_pasif = 'A'
order by s.artis;
set session unique_checks = @demo_tekil_denetimi, foreign_key_checks = @demo_dis_anahtar_denetimi;
drop table demo_hesap_var, demo_hesap_yok;
set @stoklar = (select count(*) from demo_hesap_stok);
set @var_stoklar = (select max(var_sira) from demo_hesap_stok);
set @yok_stoklar = (select max(yok_sira) from demo_hesap_stok);

-- The demo customers with their discount rate on invoices and orders.
create table demo_hesap_cari (
    no int not null primary key,
    artis int not null,
    cari_kodu varchar(30) not null,
    unvani varchar(150) not null,
    paket_cari_id int not null,
    ozel_kod5 varchar(30) not null,
    iskonto decimal(5,2) not null
) engine=MEMORY;

insert into demo_hesap_cari
select row_number() over (order by c.artis), c.artis, c.cari_kodu, c.unvani, c.paket_cari_id, c.ozel_kod5,
       case c.musteri_grup_kodu1 when 'A' then 20 when 'B' then 15 when 'C' then 10 else 12.5 end
from cari c
where c.paket_cari_id > 0;

-- Sales invoices: eighteen per customer, about one every nineteen days, with two to five lines.
insert into fatura(fatura_tipi, fatura_no, paket_cari_id, cari_artis, cari_kodu, tarih, vade_tarihi, aciklama)
select 'S', concat('DRV', year(@bugun - interval (q.seq * 19 + c.no * 2) day), lpad(c.no * 1000 + q.seq, 9, '0')),
       c.paket_cari_id, c.artis, c.cari_kodu,
       @bugun - interval (q.seq * 19 + c.no * 2) day,
       @bugun - interval (q.seq * 19 + c.no * 2) day + interval 60 day,
       elt(1 + crc32(concat('fa', c.no, '-', q.seq)) mod 4, 'Sipariş sevkiyatı', 'Kargo ile gönderim',
           'Firma aracı ile teslim', 'Gel al teslim')
from demo_hesap_cari c
join seq_1_to_18 q;

insert into fatura_detay(fatura_artis, sira, stok_artis, stok_kodu, urun_adi, tedarikci, birim, miktar,
                         birim_fiyat, iskonto_orani, tutar, iskonto_tutari, net_tutar, kdv, kdv_tutar)
select x.fatura_artis, x.sira, s.artis, s.stok_kodu, s.urun_adi, s.tedarikci, s.birimi, x.miktar, s.fiyat_tl,
       x.iskonto, round(x.miktar * s.fiyat_tl, 2),
       round(round(x.miktar * s.fiyat_tl, 2) * x.iskonto / 100, 2),
       round(x.miktar * s.fiyat_tl, 2) - round(round(x.miktar * s.fiyat_tl, 2) * x.iskonto / 100, 2),
       s.kdv,
       round((round(x.miktar * s.fiyat_tl, 2) - round(round(x.miktar * s.fiyat_tl, 2) * x.iskonto / 100, 2))
             * s.kdv / 100, 2)
from (select f.artis as fatura_artis, l.seq as sira, c.iskonto,
             1 + crc32(concat('fd', f.fatura_no, '-', l.seq)) mod @stoklar as stok_sira,
             1 + crc32(concat('fm', f.fatura_no, '-', l.seq)) mod 4 as miktar
      from fatura f
      join demo_hesap_cari c on c.artis = f.cari_artis
      join seq_1_to_5 l on l.seq <= 2 + crc32(concat('fs', f.fatura_no)) mod 4
      where f.fatura_tipi = 'S') x
join demo_hesap_stok s on s.sira = x.stok_sira;

-- Return invoices: three per customer, each taking back one piece of the first line of an
-- earlier sales invoice nine days after it.
insert into fatura(fatura_tipi, fatura_no, paket_cari_id, cari_artis, cari_kodu, tarih, vade_tarihi,
                   iade_edilen_fatura_no, aciklama)
select 'I', concat('IAD', year(f.tarih + interval 9 day), lpad(c.no * 100 + q.seq, 9, '0')),
       f.paket_cari_id, f.cari_artis, f.cari_kodu, f.tarih + interval 9 day, f.tarih + interval 9 day,
       f.fatura_no, elt(q.seq, 'Hatalı ürün iadesi', 'Yanlış sipariş iadesi', 'Hasarlı teslimat iadesi')
from demo_hesap_cari c
join seq_1_to_3 q
join fatura f on f.fatura_no = concat('DRV', year(@bugun - interval (q.seq * 4 * 19 + c.no * 2) day),
                                      lpad(c.no * 1000 + q.seq * 4, 9, '0'));

insert into fatura_detay(fatura_artis, sira, stok_artis, stok_kodu, urun_adi, tedarikci, birim, miktar,
                         birim_fiyat, iskonto_orani, tutar, iskonto_tutari, net_tutar, kdv, kdv_tutar)
select i.artis, 1, d.stok_artis, d.stok_kodu, d.urun_adi, d.tedarikci, d.birim, 1, d.birim_fiyat,
       d.iskonto_orani, round(d.birim_fiyat, 2), round(round(d.birim_fiyat, 2) * d.iskonto_orani / 100, 2),
       round(d.birim_fiyat, 2) - round(round(d.birim_fiyat, 2) * d.iskonto_orani / 100, 2), d.kdv,
       round((round(d.birim_fiyat, 2) - round(round(d.birim_fiyat, 2) * d.iskonto_orani / 100, 2)) * d.kdv / 100, 2)
from fatura i
join fatura f on f.fatura_no = i.iade_edilen_fatura_no
join fatura_detay d on d.fatura_artis = f.artis and d.sira = 1
where i.fatura_tipi = 'I';

update fatura f
join (select fatura_artis, sum(tutar) as tutar, sum(iskonto_tutari) as iskonto, sum(net_tutar) as ara_toplam,
             sum(kdv_tutar) as kdv
      from fatura_detay group by fatura_artis) t on t.fatura_artis = f.artis
set f.tutar = t.tutar, f.iskonto = t.iskonto, f.ara_toplam = t.ara_toplam, f.kdv = t.kdv,
    f.yekun = t.ara_toplam + t.kdv;

-- Cheques and notes: six per customer, every third a note.
insert into cek_senet(paket_cari_id, cari_artis, tur, portfoy_no, seri_no, kesideci, banka, sube, giris_tarihi,
                      vade_tarihi, tutar, durum)
select c.paket_cari_id, c.artis, if(q.seq mod 3 = 0, 'Senet', 'Çek'),
       concat('PRT-', lpad(c.no * 100 + q.seq, 5, '0')),
       if(q.seq mod 3 = 0, '', concat(char(65 + crc32(concat('cs', c.no, q.seq)) mod 26),
                                      lpad(crc32(concat('cn', c.no, q.seq)) mod 10000000, 7, '0'))),
       if(q.seq mod 3 = 0 or q.seq mod 2 = 1, c.unvani,
          elt(1 + crc32(concat('ck', c.no, q.seq)) mod 4, 'Yılmaz Oto Servis Ltd. Şti.', 'Kaya Nakliyat A.Ş.',
              'Akın Tarım Makinaları', 'Ege Filo Kiralama A.Ş.')),
       if(q.seq mod 3 = 0, '', elt(1 + crc32(concat('cb', c.no, q.seq)) mod 5, 'Türkiye İş Bankası',
                                   'Garanti BBVA', 'Akbank', 'Yapı Kredi', 'Ziraat Bankası')),
       if(q.seq mod 3 = 0, '', elt(1 + crc32(concat('cb', c.no, q.seq)) mod 5, 'Bayrampaşa', 'Ostim',
                                   'Bornova', 'Osmangazi', 'Merter')),
       @bugun - interval (q.seq * 31 + c.no) day,
       @bugun - interval (q.seq * 31 + c.no) day + interval (60 + (q.seq mod 3) * 30) day,
       round((2500 + crc32(concat('ct', c.no, q.seq)) mod 15000) / 250) * 250,
       case when @bugun - interval (q.seq * 31 + c.no) day + interval (60 + (q.seq mod 3) * 30) day >= @bugun
                then if(q.seq mod 2 = 0, 'Bankada Tahsilde', 'Portföyde')
            when c.no = 2 and q.seq = 5 then 'Karşılıksız'
            when q.seq = 6 then 'Ciro Edildi'
            else 'Tahsil Edildi' end
from demo_hesap_cari c
join seq_1_to_6 q;

-- Account movements: the opening balance, the invoices, the returns, the cheques and notes (a
-- dishonoured cheque goes back to the debt), and a bank transfer for each sales invoice older
-- than 45 days paying four fifths of it.
insert into cari_hareket(paket_cari_id, cari_artis, tarih, vade_tarihi, evrak_tipi, evrak_no, aciklama, borc, alacak)
select c.paket_cari_id, c.artis, @bugun - interval 400 day, null, 'Devir', '', 'Önceki dönemden devir',
       12500 + c.no * 4750, 0
from demo_hesap_cari c
union all
select f.paket_cari_id, f.cari_artis, f.tarih, f.vade_tarihi,
       if(f.fatura_tipi = 'S', 'Satış Faturası', 'İade Faturası'), f.fatura_no, f.aciklama,
       if(f.fatura_tipi = 'S', f.yekun, 0), if(f.fatura_tipi = 'S', 0, f.yekun)
from fatura f
union all
select k.paket_cari_id, k.cari_artis, k.giris_tarihi, k.vade_tarihi, concat(k.tur, ' Girişi'), k.portfoy_no,
       concat(if(k.banka = '', 'Senet', k.banka), ' - ', k.kesideci), 0, k.tutar
from cek_senet k
union all
select k.paket_cari_id, k.cari_artis, k.vade_tarihi, null, 'Karşılıksız Çek', k.portfoy_no,
       concat('Karşılıksız çıkan çek iadesi - ', k.banka), k.tutar, 0
from cek_senet k where k.durum = 'Karşılıksız'
union all
select f.paket_cari_id, f.cari_artis, f.tarih + interval 45 day, null, 'Havale/EFT',
       concat('EFT', lpad(crc32(concat('eft', f.fatura_no)) mod 100000000, 8, '0')),
       concat(elt(1 + crc32(concat('eb', f.fatura_no)) mod 3, 'Türkiye İş Bankası', 'Garanti BBVA', 'Akbank'),
              ' havalesi, ', f.fatura_no, ' ödemesi'),
       0, round(f.yekun * 0.8, -1)
from fatura f
where f.fatura_tipi = 'S' and f.tarih + interval 45 day <= @bugun;

-- Orders: eight per customer; the three newest wait for approval, the others are approved.
-- Of the approved ones the two newest are shipped in part.
insert into siparis(plasiyermi_gonderdi, sevkiyat_turu, sevkiyat_onemi, paket_cari_id, giris_plasiyer_kodu,
                    cari_ozel_kod5, odeme_tipi, cari_artis, cari_kodu, unvani, aciklama, tarih,
                    dis_plasiyer_kodu, dis_plasiyer_adi, dis_plasiyer_artis, ic_plasiyer_kodu, ic_plasiyer_adi,
                    ic_plasiyer_artis, onay_durumu, onay_tarihi, onaylayan)
select if(q.seq mod 3 = 0, 'E', 'H'), q.seq mod 4, if(q.seq = 2, 1, 0), c.paket_cari_id,
       if(q.seq mod 3 = 0, coalesce(d.plasiyer_giris_kodu, ''), ''), c.ozel_kod5, cr.musteri_grup_kodu1,
       c.artis, c.cari_kodu, c.unvani,
       elt(1 + crc32(concat('sa', c.no, q.seq)) mod 4, '', 'Acele gönderim rica olunur.',
           'Faturayı siparişle birlikte gönderiniz.', 'Eksik ürünler sonraki sevkiyatla gelebilir.'),
       if(q.seq <= 3, now() - interval (q.seq * 5 + c.no) hour,
          timestamp(@bugun - interval (q.seq * 6 + c.no) day, '10:15:00')),
       coalesce(d.plasiyer_kodu, ''), coalesce(d.plasiyer_adi, ''), cr.dis_plasiyer_artis,
       coalesce(i.plasiyer_kodu, ''), coalesce(i.plasiyer_adi, ''), cr.ic_plasiyer_artis,
       if(q.seq <= 3, 'B', 'O'),
       if(q.seq <= 3, null, timestamp(@bugun - interval (q.seq * 6 + c.no) day, '12:40:00')),
       if(q.seq <= 3, '', 'Zeynep Aydın')
from demo_hesap_cari c
join cari cr on cr.artis = c.artis
left join plasiyer d on d.artis = cr.dis_plasiyer_artis
left join plasiyer i on i.artis = cr.ic_plasiyer_artis
join seq_1_to_8 q
order by c.no, q.seq desc;

create table demo_hesap_siparis (
    artis int not null primary key,
    sira int not null,
    iskonto decimal(5,2) not null
) engine=MEMORY;

insert into demo_hesap_siparis
select s.artis, row_number() over (partition by s.cari_artis order by s.tarih desc), c.iskonto
from siparis s join demo_hesap_cari c on c.artis = s.cari_artis;

insert into siparis_detay(siparis_artis, fiyat, stok_paket_id, grid_kmp_fiyati, stok_artis, stok_kodu, puan_orani,
                          urun_adi, birim, tedarikci, kdv, liste_fiyati, liste_fiyati_para_id,
                          liste_fiyati_para_maskesi, doviz_kuru, doviz_tutar, liste_fiyati_tl, miktar,
                          onaylanan_miktar, sevk_edilen_miktar, isk1, isk_hesap1, isk_hesap2, isk_hesap3,
                          isk_hesap4, iskonto_yapilmis_tutar, kdv_tutar, tutar, birim_net_fiyat,
                          toplam_net_tutar_tl_kdv_dahil, musteri_liste_fiyati, kayit_tarihi)
select x.siparis_artis, s.fiyat1, s.paket_stok_id, 0, s.artis, s.stok_kodu, s.puan_orani, s.urun_adi, s.birimi,
       s.tedarikci, s.kdv, s.fiyat1, s.para_id, s.para_maske, s.kur, round(s.fiyat1 * x.miktar, 4), s.fiyat_tl,
       x.miktar, x.miktar,
       case when x.onay = 'B' then 0
            when x.sira in (4, 5) and x.satir = 1 then 0
            when x.sira in (4, 5) and x.satir = 2 then floor(x.miktar / 2)
            else x.miktar end,
       x.iskonto,
       round(s.fiyat1 * (100 - x.iskonto) / 100, 4), round(s.fiyat1 * (100 - x.iskonto) / 100, 4),
       round(s.fiyat1 * (100 - x.iskonto) / 100, 4), round(s.fiyat1 * (100 - x.iskonto) / 100, 4),
       round(round(s.fiyat_tl * x.miktar, 2) * x.iskonto / 100, 2),
       round((round(s.fiyat_tl * x.miktar, 2) - round(round(s.fiyat_tl * x.miktar, 2) * x.iskonto / 100, 2))
             * s.kdv / 100, 2),
       round(s.fiyat_tl * x.miktar, 2),
       round(round(s.fiyat_tl * (100 - x.iskonto) / 100, 2) * (100 + s.kdv) / 100, 2),
       round((round(s.fiyat_tl * x.miktar, 2) - round(round(s.fiyat_tl * x.miktar, 2) * x.iskonto / 100, 2))
             * (100 + s.kdv) / 100, 2),
       s.fiyat1, x.tarih
from (select o.artis as siparis_artis, o.onay_durumu as onay, o.tarih, h.sira, h.iskonto, l.seq as satir,
             1 + crc32(concat('sd', o.artis, '-', l.seq)) mod @stoklar as stok_sira,
             2 + crc32(concat('sm', o.artis, '-', l.seq)) mod 6 as miktar
      from siparis o
      join demo_hesap_siparis h on h.artis = o.artis
      join seq_1_to_5 l on l.seq <= 2 + crc32(concat('ss', o.artis)) mod 4) x
join demo_hesap_stok s on s.sira = x.stok_sira
order by x.siparis_artis, x.satir;

update siparis s
join (select siparis_artis, sum(tutar) as tutar, sum(iskonto_yapilmis_tutar) as iskonto, sum(kdv_tutar) as kdv
      from siparis_detay group by siparis_artis) t on t.siparis_artis = s.artis
set s.tutar = t.tutar, s.iskonto = t.iskonto, s.ara_toplam = t.tutar - t.iskonto, s.kdv = t.kdv,
    s.yekun = t.tutar - t.iskonto + t.kdv;

-- Weekly lists of the first two customers and the fourth.
insert into haftalik(cari_kodu, stok_kodu, miktar, dis_plasiyer_no, kayit_zamani)
select c.cari_kodu, s.stok_kodu, 2 + crc32(concat('hm', c.no, q.seq)) mod 9, coalesce(d.plasiyer_kodu, ''),
       now() - interval (q.seq * 26 + c.no) hour
from demo_hesap_cari c
join cari cr on cr.artis = c.artis
left join plasiyer d on d.artis = cr.dis_plasiyer_artis
join seq_1_to_4 q on q.seq <= if(c.no = 4, 2, 4)
join demo_hesap_stok s on s.sira = 1 + crc32(concat('hs', c.no, q.seq)) mod @stoklar
where c.no in (1, 2, 4);

-- Stock follow-ups of the same customers: two items in stock again and two still missing.
insert into beklemedekiler(cari_artis, unvani, stok_artis, stok_adi, tarih, stok_kodu, miktar, kayit_zamani)
select c.artis, c.unvani, s.artis, s.urun_adi, @bugun - interval (q.seq * 3 + c.no) day, s.stok_kodu,
       1 + crc32(concat('bm', c.no, q.seq)) mod 10, timestamp(@bugun - interval (q.seq * 3 + c.no) day, '09:30:00')
from demo_hesap_cari c
join seq_1_to_4 q
join demo_hesap_stok s
    on (q.seq <= 2 and s.var_sira = 1 + crc32(concat('bv', c.no, q.seq)) mod @var_stoklar)
    or (q.seq > 2 and s.yok_sira = 1 + crc32(concat('by', c.no, q.seq)) mod @yok_stoklar)
where c.no in (1, 2, 4);

-- Search log of the first two customers.
insert into tb_kart_arama_gecmisi(arama, sonuc_sayisi, paket_cari_id, plasiyermi, ip_adres, kayit_zamani)
select case q.seq when 1 then 'FREN BALATASI' when 2 then 'YAG FILTRESI CLIO' when 3 then s.stok_kodu
                  when 4 then 'AMORTISOR' when 5 then 'TRIGER SETI FOCUS' when 6 then 'BUJI'
                  when 7 then 'DEVIRDAIM' else 'XYZ123' end,
       case q.seq when 3 then 1 when 8 then 0 else 5 + crc32(concat('as', c.no, q.seq)) mod 120 end,
       c.paket_cari_id, if(q.seq = 5, 'E', 'H'), '127.0.0.1', now() - interval (q.seq * 7 + c.no) hour
from demo_hesap_cari c
join seq_1_to_8 q
join demo_hesap_stok s on s.sira = 1 + crc32(concat('ask', c.no)) mod @stoklar
where c.no in (1, 2);

-- Price changes of sixty items over the last month.
insert into tb_kart_fiyat_degisiklik(stok_artis, stok_kodu, eski_fiyat, yeni_fiyat, para_id, degisim_tarihi)
select s.artis, s.stok_kodu,
       round(s.fiyat1 * 100 / (100 + elt(1 + crc32(concat('fy', q.seq)) mod 6, 5, 8, 10, 12, -4, -6)), 2),
       s.fiyat1, s.para_id, @bugun - interval (q.seq div 2) day
from seq_1_to_60 q
join demo_hesap_stok s on s.sira = 1 + (q.seq * 37) mod @stoklar;

-- Proformas: two of the first customer, one of the second.
insert into proforma(tarih, adres, cari_kodu, aciklama, vergi_dairesi, vergi_no, plaka_no, musteri_unvani,
                     paket_cari_id)
select @bugun - interval (q.seq * 4 + c.no) day,
       elt(q.seq, 'ATATÜRK CAD. NO: 45 ESENYURT / İSTANBUL', 'SANAYİ SİTESİ 3. BLOK NO: 12 SİNCAN / ANKARA'),
       elt(q.seq, 'MS-0458', 'MS-0912'),
       elt(q.seq, 'FİYATLARIMIZ 7 GÜN GEÇERLİDİR.', 'TESLİMAT SİPARİŞTEN SONRA 2 İŞ GÜNÜDÜR.'),
       elt(q.seq, 'Esenyurt', 'Sincan'), elt(q.seq, '5120044871', '8740012369'),
       elt(q.seq, '34 ABC 458', '06 DRV 912'),
       elt(q.seq, 'YILDIZ FİLO KİRALAMA LTD. ŞTİ.', 'ANKARA SERVİS OTOMOTİV'),
       c.paket_cari_id
from demo_hesap_cari c
join seq_1_to_2 q on q.seq <= if(c.no = 1, 2, 1)
where c.no in (1, 2);

insert into proforma_detay(proforma_artis, stok_artis, stok_kodu, urun_adi, miktar, birim, kdv, standart_liste_fiyati,
                           kur, isk1, isk2, isk3, isk4, stok_paket_id, tedarikci, birim_liste_fiyati_tl,
                           d_net_doviz_fiyati1, d_net_doviz_fiyati2, d_net_doviz_fiyati3, d_net_doviz_fiyati4,
                           d_net_doviz_fiyati_kdvli, resim_varmi, grid_net_fiyat_kdvli, kdv_tutar, resim_tablo_adi,
                           doviz_tutar_kdvsiz, tl_tutar)
select x.proforma_artis, s.artis, s.stok_kodu, s.urun_adi, x.miktar, s.birimi, s.kdv, s.fiyat1, s.kur,
       x.isk, 0, 0, 0, s.paket_stok_id, s.tedarikci, s.fiyat_tl,
       round(s.fiyat1 * (100 - x.isk) / 100, 4), round(s.fiyat1 * (100 - x.isk) / 100, 4),
       round(s.fiyat1 * (100 - x.isk) / 100, 4), round(s.fiyat1 * (100 - x.isk) / 100, 4),
       round(s.fiyat1 * (100 - x.isk) / 100 * (100 + s.kdv) / 100, 4), 'H',
       round(s.fiyat_tl * (100 - x.isk) / 100 * (100 + s.kdv) / 100, 2),
       round(round(s.fiyat_tl * x.miktar * (100 - x.isk) / 100, 2) * s.kdv / 100, 2), '',
       round(s.fiyat1 * x.miktar * (100 - x.isk) / 100, 4),
       round(s.fiyat_tl * x.miktar * (100 - x.isk) / 100, 2)
from (select p.artis as proforma_artis, c.iskonto as isk,
             1 + crc32(concat('pd', p.artis, '-', l.seq)) mod @stoklar as stok_sira,
             1 + crc32(concat('pm', p.artis, '-', l.seq)) mod 4 as miktar, l.seq
      from proforma p
      join demo_hesap_cari c on c.paket_cari_id = p.paket_cari_id
      join seq_1_to_3 l) x
join demo_hesap_stok s on s.sira = x.stok_sira
order by x.proforma_artis, x.seq;

update proforma p
join (select proforma_artis, sum(round(miktar * birim_liste_fiyati_tl, 2)) as tutar, sum(tl_tutar) as net,
             sum(kdv_tutar) as kdv
      from proforma_detay group by proforma_artis) t on t.proforma_artis = p.artis
set p.tutar = t.tutar, p.iskonto = t.tutar - t.net, p.ara_toplam = t.net, p.kdv = t.kdv, p.yekun = t.net + t.kdv;

-- Product notes on the first six items; the last two are not activated yet.
insert into tb_kart_stok_bilgi_paylasimi(aciklama, bayi_kodu, stok_kodu, resim, aktif, kayit_zamani)
select elt(q.seq,
           'Montajdan sonra ilk 200 km yumuşak frenleme yapılmalı, alıştırma süresine dikkat.',
           'Orijinal parçayla birebir aynı ölçüde, soket yapısı sorunsuz oturuyor.',
           'Bazı modellerde bağlantı cıvatası ayrıca alınmalı; kutudan çıkmıyor.',
           'Müşteri geri dönüşleri çok olumlu, iki yıldır arıza bildirimi almadık.',
           'Ambalaj üzerindeki uygulama listesi eksik, katalogdan kontrol ediniz.',
           'Test açıklaması'),
       elt(1 + q.seq mod 2, '120.01.001', '120.01.002'), s.stok_kodu,
       if(q.seq in (1, 3), x'FFD8FFE000104A46494600010100000100010000FFDB00430001010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101FFC00011080008000803011100021100031100FFC4001F0000010501010101010100000000000000000102030405060708090A0BFFC40014100100000000000000000000000000000000FFDA000C03010002000300003F00FC877C2EFEAA1FFFD9', null),
       if(q.seq <= 4, 'E', 'H'), now() - interval (q.seq * 11) day
from seq_1_to_6 q
join demo_hesap_stok s on s.sira = if(q.seq <= 3, 1, q.seq - 2);

-- The distributor's bank accounts.
insert into banka_hesaplari(sira, banka_adi, sube_adi, sube_kodu, hesap_no, iban, para_birimi, hesap_sahibi) values
(1, 'Türkiye İş Bankası', 'İkitelli Ticari', '1123', '4567890-1', 'TR29 0006 4000 0011 2345 6789 01', 'TL',
 'Dervani Otomotiv Yedek Parça Dağıtım A.Ş.'),
(2, 'Garanti BBVA', 'Başakşehir', '629', '6298765-0', 'TR34 0006 2000 0629 8765 4321 00', 'TL',
 'Dervani Otomotiv Yedek Parça Dağıtım A.Ş.'),
(3, 'Garanti BBVA', 'Başakşehir', '629', '6298765-1', 'TR23 0006 2000 0629 8765 4322 01', 'EUR',
 'Dervani Otomotiv Yedek Parça Dağıtım A.Ş.'),
(4, 'Ziraat Bankası', 'İkitelli OSB', '1230', '4567890-2', 'TR35 0001 0000 1230 0456 7890 02', 'TL',
 'Dervani Otomotiv Yedek Parça Dağıtım A.Ş.'),
(5, 'Akbank', 'Halkalı Ticari', '456', '1237890-4', 'TR30 0004 6000 0045 6123 7890 04', 'TL',
 'Dervani Otomotiv Yedek Parça Dağıtım A.Ş.'),
(6, 'Yapı Kredi', 'Mahmutbey', '671', '2349876-5', 'TR52 0006 7000 0067 1234 9876 05', 'USD',
 'Dervani Otomotiv Yedek Parça Dağıtım A.Ş.');

-- The central bank's rates of today and yesterday (per `birim` units).
insert into merkez_bankasi_kurlari(tarih, sira, doviz_kodu, doviz_adi, birim, doviz_alis, doviz_satis, efektif_alis,
                                   efektif_satis)
select @bugun - interval g.seq - 1 day, k.sira, k.kod, k.ad, k.birim,
       round(k.alis * (1 - (g.seq - 1) * 0.0021), 4), round(k.satis * (1 - (g.seq - 1) * 0.0021), 4),
       if(k.efektif, round(k.alis * (1 - (g.seq - 1) * 0.0021) * 0.9993, 4), null),
       if(k.efektif, round(k.satis * (1 - (g.seq - 1) * 0.0021) * 1.0015, 4), null)
from seq_1_to_2 g
join (select 1 as sira, 'USD' as kod, 'ABD DOLARI' as ad, 1 as birim, 34.1882 as alis, 34.2500 as satis, 1 as efektif
      union all select 2, 'AUD', 'AVUSTRALYA DOLARI', 1, 21.6420, 21.7831, 0
      union all select 3, 'DKK', 'DANİMARKA KRONU', 1, 4.9788, 5.0033, 0
      union all select 4, 'EUR', 'EURO', 1, 37.0831, 37.1500, 1
      union all select 5, 'GBP', 'İNGİLİZ STERLİNİ', 1, 43.3012, 43.5270, 1
      union all select 6, 'CHF', 'İSVİÇRE FRANGI', 1, 38.6145, 38.8626, 1
      union all select 7, 'SEK', 'İSVEÇ KRONU', 1, 3.1822, 3.2152, 0
      union all select 8, 'CAD', 'KANADA DOLARI', 1, 24.2376, 24.3468, 0
      union all select 9, 'NOK', 'NORVEÇ KRONU', 1, 3.0416, 3.0621, 0
      union all select 10, 'SAR', 'SUUDİ ARABİSTAN RİYALİ', 1, 9.1119, 9.1284, 1
      union all select 11, 'JPY', 'JAPON YENİ', 100, 22.5031, 22.6521, 1
      union all select 12, 'RUB', 'RUS RUBLESİ', 1, 0.3398, 0.3442, 0) k;

drop table demo_hesap_stok, demo_hesap_cari, demo_hesap_siparis;
