-- Demo rows of the sales representatives' customer choice: more customers for the outside
-- representatives P01 (Ahmet Yıldırım, sees every customer) and P02 (Elif Korkmaz, sees only
-- her own), the dealer-list fields of every card, and baskets a representative is filling
-- (terminal -1) for some of them.

update cari set tel2 = '0212 555 10 02', faks1 = '0212 555 10 09', adres2 = 'Bayrampaşa / İstanbul',
                yetkili = 'Kemal Güneş'
where cari_kodu = '120.01.001';
update cari set tel2 = '', faks1 = '0312 555 20 09', adres2 = 'Yenimahalle / Ankara', yetkili = 'Hakan Çelik'
where cari_kodu = '120.01.002';
update cari set tel2 = '0232 555 30 04', faks1 = '', adres2 = 'Bornova / İzmir', yetkili = 'Ali Öztürk'
where cari_kodu = '120.01.003';
update cari set tel2 = '0224 555 40 05', faks1 = '0224 555 40 09', adres2 = 'Osmangazi / Bursa',
                yetkili = 'Serkan Doğan'
where cari_kodu = '120.01.004';

insert into cari(cari_kodu, unvani, sifre999, plasiyermi, aktif_pasif, paket_cari_id, ozel_kod5, musteri_grup_kodu1,
                 ulke_kodu, dis_plasiyer_artis, ic_plasiyer_artis, il, ilce, adres, telefon, eposta, vergi_dairesi,
                 vergi_no, tel2, faks1, adres2, yetkili) values
('120.02.001', 'Anadolu Fren Sistemleri Ltd. Şti.', md5('1234'), 'H', 'A', 1011, 'BAYI', 'A', 'TR', 2, 4,
 'Kayseri', 'Melikgazi', 'Organize Sanayi Bölgesi 6. Cadde No: 18', '0352 555 11 01', 'info@anadolufren.com.tr',
 'Erciyes', '0710023451', '0352 555 11 02', '0352 555 11 09', 'Melikgazi / Kayseri', 'Osman Kaya'),
('120.02.002', 'Karadeniz Oto Elektrik', md5('1234'), 'H', 'A', 1012, 'BAYI', 'B', 'TR', 2, 4,
 'Trabzon', 'Ortahisar', 'Değirmendere Sanayi Sitesi B Blok No: 3', '0462 555 12 01', 'karadeniz@kdzelektrik.com.tr',
 'Karadeniz', '8550034512', '', '0462 555 12 09', 'Ortahisar / Trabzon', 'Ayşe Yılmaz'),
('120.02.003', 'Ege Şanzıman ve Debriyaj San. Tic. Ltd. Şti.', md5('1234'), 'H', 'A', 1013, 'BAYI', 'A', 'TR', 2, 4,
 'Manisa', 'Yunusemre', 'Küçük Sanayi Sitesi 14. Sokak No: 9', '0236 555 13 01', 'satis@egesanziman.com.tr',
 'Mesir', '3320045123', '0236 555 13 02', '', 'Yunusemre / Manisa', 'Mehmet Arslan'),
('120.02.004', 'Akdeniz Oto Yedek Parça Tic. Ltd. Şti.', md5('1234'), 'H', 'A', 1014, 'BAYI', 'C', 'TR', 1, 4,
 'Antalya', 'Kepez', 'Yeni Sanayi Sitesi 702. Sokak No: 21', '0242 555 14 01', 'info@akdenizoto.com.tr',
 'Kepez', '0680056234', '0242 555 14 02', '0242 555 14 09', 'Kepez / Antalya', 'Fatma Demir'),
('120.02.005', 'Marmara Süspansiyon Sanayi A.Ş.', md5('1234'), 'H', 'A', 1015, 'BAYI', 'B', 'TR', 1, 4,
 'Kocaeli', 'İzmit', 'Körfez Oto Sanayi Sitesi No: 33', '0262 555 15 01', 'marmara@marmarasusp.com.tr',
 'Tepecik', '6120067345', '', '0262 555 15 09', 'İzmit / Kocaeli', 'Burak Şen'),
('120.02.006', 'Toros Oto Radyatör', md5('1234'), 'H', 'A', 1016, 'BAYI', 'A', 'TR', 2, 4,
 'Mersin', 'Akdeniz', 'Ticaret Sanayi Sitesi 5. Blok No: 12', '0324 555 16 01', 'toros@torosradyator.com.tr',
 'Uray', '8330078456', '0324 555 16 02', '', 'Akdeniz / Mersin', 'İbrahim Toros'),
('120.02.007', 'Başkent Motor Parçaları Ltd. Şti.', md5('1234'), 'H', 'A', 1017, 'BAYI', 'A', 'TR', 1, 4,
 'Ankara', 'Sincan', 'Sincan Organize Sanayi 1. Cadde No: 40', '0312 555 17 01', 'info@baskentmotor.com.tr',
 'Sincan', '1330089567', '0312 555 17 02', '0312 555 17 09', 'Sincan / Ankara', 'Gökhan Ateş'),
('120.02.008', 'Yeşil Oto Filtre ve Yağ Ürünleri', md5('1234'), 'H', 'A', 1018, 'BAYI', 'C', 'TR', 3, 4,
 'Konya', 'Selçuklu', 'Büsan Sanayi Sitesi 3. Sokak No: 27', '0332 555 18 01', 'yesil@yesilfiltre.com.tr',
 'Selçuklu', '4990091678', '', '0332 555 18 09', 'Selçuklu / Konya', 'Emine Yeşil'),
('120.02.009', 'Güney Oto Cam ve Ayna', md5('1234'), 'H', 'P', 1019, 'BAYI', 'B', 'TR', 2, 4,
 'Adana', 'Seyhan', 'Yeni Oto Sanayi Sitesi 4. Blok No: 8', '0322 555 19 01', 'guney@guneyotocam.com.tr',
 'Seyhan', '0110012789', '', '', 'Seyhan / Adana', 'Hasan Güney');

-- Baskets a representative is filling for a customer, items picked by their order among the
-- active items (as the basket demo does), so that the rows fit any catalogue size.
create temporary table demo_plasiyer_sepet_stok (
    sira int not null primary key,
    stok_kodu varchar(30) not null
) engine=MEMORY;

insert into demo_plasiyer_sepet_stok
select row_number() over (order by s.artis), s.stok_kodu
from tb_kart_stok s where s.aktif_pasif = 'A' and s.minumum_siparis_adedi = 1;

insert into siparis_listesi(cari_kodu, stok_kodu, miktar, plasiyermi, terminal_no, plasiyer_kodu, cepteki,
                            gonderilsinmi)
select x.cari_kodu, d.stok_kodu, x.miktar, 'E', -1, x.plasiyer_kodu, 0, x.gonderilsinmi
from (select 1 as n, '120.02.001' as cari_kodu, 5 as sira, 4 as miktar, 'PLS02' as plasiyer_kodu, 'E' as gonderilsinmi
      union all select 2, '120.02.001', 17, 2, 'PLS02', 'E'
      union all select 3, '120.02.001', 29, 1, 'PLS02', 'H'
      union all select 4, '120.02.003', 8, 10, 'PLS02', 'E'
      union all select 5, '120.02.003', 33, 3, 'PLS02', 'E'
      union all select 6, '120.02.004', 12, 6, 'PLS01', 'E'
      union all select 7, '120.02.004', 21, 2, 'PLS01', 'E'
      union all select 8, '120.02.007', 14, 1, 'PLS01', 'E') x
join demo_plasiyer_sepet_stok d on d.sira = x.sira
order by x.n;

drop temporary table demo_plasiyer_sepet_stok;

-- The demo rows were written by the loader, not by a client: nobody needs to be told.
delete from tb_kart_sepet_islemi;
