-- Demo catalogue: suppliers, product groups, vehicles and @katalog_boyutu stock cards
-- (20000 when unset), generated set-wise and deterministically: every varying property is
-- a hash (crc32 / md5) of the row number, so a given size always gives the same catalogue.
--
-- Items come in parts of three (item n belongs to part (n + 2) div 3): the three items of a
-- part are the same product for the same vehicle from three different suppliers, share the
-- part's OEM numbers and, for 80 % of the parts, its equivalence group.

set @n = coalesce(@katalog_boyutu, 20000);
set @parcalar = (@n + 2) div 3;

-- Every large table below is filled by one statement while it is empty: with unique and
-- foreign-key checks off for this session InnoDB then writes it in bulk (no undo record per
-- row, each index sorted once) instead of row by row. The rows are unique by construction;
-- a duplicate still ends the statement with an error. The checks come back on before the
-- search tables are rebuilt.
set @demo_tekil_denetimi = @@session.unique_checks, @demo_dis_anahtar_denetimi = @@session.foreign_key_checks;
set session unique_checks = 0, foreign_key_checks = 0;

insert into doviz_kurlari(para_id, para_maske, sembol, kur) values
(1, 'TL', 'TL', 1.0000),
(2, 'USD', '$', 34.2500),
(3, 'EUR', '€', 37.1500);

insert into tb_kart_tedarikci(artis, tedarikci, kisa_kod, para_id, aktif_pasif) values
(1, 'BOSCH', 'BSC', 3, 'A'),
(2, 'VALEO', 'VAL', 3, 'A'),
(3, 'TRW', 'TRW', 3, 'A'),
(4, 'FERODO', 'FRD', 3, 'A'),
(5, 'MANN FILTER', 'MNN', 3, 'A'),
(6, 'MAHLE', 'MHL', 3, 'A'),
(7, 'SACHS', 'SCS', 3, 'A'),
(8, 'LEMFÖRDER', 'LMF', 3, 'A'),
(9, 'SKF', 'SKF', 3, 'A'),
(10, 'GATES', 'GTS', 2, 'A'),
(11, 'NGK', 'NGK', 2, 'A'),
(12, 'DENSO', 'DNS', 2, 'A'),
(13, 'DELPHI', 'DLP', 2, 'A'),
(14, 'BREMBO', 'BRM', 3, 'A'),
(15, 'TEXTAR', 'TXT', 3, 'A'),
(16, 'FEBI BILSTEIN', 'FEB', 3, 'A'),
(17, 'HELLA', 'HLL', 3, 'A'),
(18, 'KYB', 'KYB', 2, 'A'),
(19, 'SWAG', 'SWG', 3, 'P'),
(20, 'CORTECO', 'CRT', 3, 'P'),
(21, 'ŞAHİN OTO', 'SHN', 1, 'A'),
(22, 'MOTORAŞ', 'MTR', 1, 'A'),
(23, 'ÖZTÜRK KAUÇUK', 'OZK', 1, 'P'),
(24, 'KALE OTO', 'KLE', 1, 'A');
set @tedarikciler = (select count(*) from tb_kart_tedarikci);

-- Product types: groups, name stem, unit, VAT, base price range (in euro), minimum order
-- quantity, whether the product is made for a vehicle, and the variants of the others.
create table demo_tur (
    no int not null primary key,
    grubu varchar(100) not null,
    ozel1 varchar(100) not null,
    ozel2 varchar(100) not null,
    ad varchar(100) not null,
    birimi varchar(30) not null,
    kdv decimal(5,2) not null,
    fiyat_alt int not null,
    fiyat_ust int not null,
    min_adet int not null,
    aracli char(1) not null,
    varyantlar varchar(300) not null default ''
) engine=InnoDB;

insert into demo_tur values
(1, 'FREN SİSTEMİ', 'FREN BALATASI', 'ÖN FREN BALATASI', 'ÖN FREN BALATASI TAKIMI', 'TAKIM', 20, 18, 65, 1, 'E', ''),
(2, 'FREN SİSTEMİ', 'FREN BALATASI', 'ARKA FREN BALATASI', 'ARKA FREN BALATASI TAKIMI', 'TAKIM', 20, 15, 55, 1, 'E', ''),
(3, 'FREN SİSTEMİ', 'FREN DİSKİ', 'ÖN FREN DİSKİ', 'ÖN FREN DİSKİ', 'ADET', 20, 25, 90, 2, 'E', ''),
(4, 'FREN SİSTEMİ', 'FREN DİSKİ', 'ARKA FREN DİSKİ', 'ARKA FREN DİSKİ', 'ADET', 20, 22, 80, 2, 'E', ''),
(5, 'FREN SİSTEMİ', 'FREN KAMPANASI', 'ARKA FREN KAMPANASI', 'ARKA FREN KAMPANASI', 'ADET', 20, 30, 95, 2, 'E', ''),
(6, 'FREN SİSTEMİ', 'FREN HİDROLİĞİ', 'FREN HORTUMU', 'FREN HORTUMU', 'ADET', 20, 6, 22, 1, 'E', ''),
(7, 'MOTOR', 'FİLTRELER', 'YAĞ FİLTRESİ', 'YAĞ FİLTRESİ', 'ADET', 20, 4, 15, 1, 'E', ''),
(8, 'MOTOR', 'FİLTRELER', 'HAVA FİLTRESİ', 'HAVA FİLTRESİ', 'ADET', 20, 6, 25, 1, 'E', ''),
(9, 'MOTOR', 'FİLTRELER', 'YAKIT FİLTRESİ', 'YAKIT FİLTRESİ', 'ADET', 20, 8, 35, 1, 'E', ''),
(10, 'MOTOR', 'FİLTRELER', 'POLEN FİLTRESİ', 'POLEN FİLTRESİ', 'ADET', 20, 5, 20, 1, 'E', ''),
(11, 'MOTOR', 'ATEŞLEME', 'BUJİ', 'BUJİ', 'ADET', 20, 3, 14, 4, 'E', ''),
(12, 'MOTOR', 'ATEŞLEME', 'KIZDIRMA BUJİSİ', 'KIZDIRMA BUJİSİ', 'ADET', 20, 8, 28, 4, 'E', ''),
(13, 'MOTOR', 'TRİGER SİSTEMİ', 'TRİGER SETİ', 'TRİGER SETİ', 'SET', 20, 60, 220, 1, 'E', ''),
(14, 'MOTOR', 'TRİGER SİSTEMİ', 'V KAYIŞI', 'V KAYIŞI', 'ADET', 20, 8, 30, 1, 'E', ''),
(15, 'MOTOR', 'CONTALAR', 'SİLİNDİR KAPAK CONTASI', 'SİLİNDİR KAPAK CONTASI', 'ADET', 20, 15, 70, 1, 'E', ''),
(16, 'MOTOR', 'SOĞUTMA SİSTEMİ', 'SU POMPASI', 'DEVİRDAİM POMPASI', 'ADET', 20, 25, 95, 1, 'E', ''),
(17, 'MOTOR', 'SOĞUTMA SİSTEMİ', 'RADYATÖR', 'MOTOR SU RADYATÖRÜ', 'ADET', 20, 70, 260, 1, 'E', ''),
(18, 'MOTOR', 'SOĞUTMA SİSTEMİ', 'TERMOSTAT', 'TERMOSTAT', 'ADET', 20, 9, 40, 1, 'E', ''),
(19, 'DEBRİYAJ', 'DEBRİYAJ SETİ', 'DEBRİYAJ SETİ', 'DEBRİYAJ SETİ', 'SET', 20, 90, 350, 1, 'E', ''),
(20, 'DEBRİYAJ', 'DEBRİYAJ SETİ', 'DEBRİYAJ RULMANI', 'DEBRİYAJ BASKI RULMANI', 'ADET', 20, 15, 60, 1, 'E', ''),
(21, 'SÜSPANSİYON', 'AMORTİSÖR', 'ÖN AMORTİSÖR', 'ÖN AMORTİSÖR', 'ADET', 20, 35, 140, 2, 'E', ''),
(22, 'SÜSPANSİYON', 'AMORTİSÖR', 'ARKA AMORTİSÖR', 'ARKA AMORTİSÖR', 'ADET', 20, 30, 120, 2, 'E', ''),
(23, 'SÜSPANSİYON', 'SALINCAK', 'ÖN SALINCAK', 'ÖN SALINCAK KOLU', 'ADET', 20, 25, 110, 1, 'E', ''),
(24, 'SÜSPANSİYON', 'ROT VE ROTİL', 'ROT BAŞI', 'ROT BAŞI', 'ADET', 20, 8, 35, 1, 'E', ''),
(25, 'SÜSPANSİYON', 'ROT VE ROTİL', 'ROTİL', 'ROTİL', 'ADET', 20, 9, 40, 1, 'E', ''),
(26, 'SÜSPANSİYON', 'RULMAN', 'ÖN TEKER RULMANI', 'ÖN TEKER RULMANI', 'ADET', 20, 14, 70, 1, 'E', ''),
(27, 'SÜSPANSİYON', 'RULMAN', 'ARKA TEKER RULMANI', 'ARKA TEKER RULMANI', 'ADET', 20, 14, 70, 1, 'E', ''),
(28, 'ELEKTRİK', 'ŞARJ SİSTEMİ', 'ALTERNATÖR', 'ŞARJ DİNAMOSU', 'ADET', 20, 110, 400, 1, 'E', ''),
(29, 'ELEKTRİK', 'MARŞ SİSTEMİ', 'MARŞ MOTORU', 'MARŞ MOTORU', 'ADET', 20, 90, 330, 1, 'E', ''),
(30, 'ELEKTRİK', 'SENSÖRLER', 'ABS SENSÖRÜ', 'ABS SENSÖRÜ', 'ADET', 20, 15, 70, 1, 'E', ''),
(31, 'ELEKTRİK', 'SENSÖRLER', 'OKSİJEN SENSÖRÜ', 'OKSİJEN SENSÖRÜ', 'ADET', 20, 35, 140, 1, 'E', ''),
(32, 'ELEKTRİK', 'AYDINLATMA', 'FAR AMPULÜ', 'FAR AMPULÜ', 'ADET', 20, 2, 12, 10, 'H',
    'H1 12V 55W|H4 12V 60/55W|H7 12V 55W|H11 12V 55W|D1S 85V 35W'),
(33, 'ELEKTRİK', 'AYDINLATMA', 'SİNYAL AMPULÜ', 'SİNYAL AMPULÜ', 'ADET', 20, 1, 4, 10, 'H',
    'P21W 12V|PY21W 12V|P21/5W 12V|W5W 12V|R10W 12V'),
(34, 'BAKIM ÜRÜNLERİ', 'MADENİ YAĞLAR', 'MOTOR YAĞI', 'MOTOR YAĞI', 'ADET', 20, 12, 55, 1, 'H',
    '5W-30 4 LT|5W-40 4 LT|10W-40 4 LT|0W-20 1 LT|15W-40 7 LT'),
(35, 'BAKIM ÜRÜNLERİ', 'KİMYASALLAR', 'ANTİFRİZ', 'ANTİFRİZ', 'ADET', 20, 5, 18, 1, 'H',
    'KIRMIZI 1.5 LT|YEŞİL 3 LT|MAVİ 1.5 LT|ORGANİK 5 LT'),
(36, 'BAKIM ÜRÜNLERİ', 'SİLECEK', 'SİLECEK SÜPÜRGESİ', 'SİLECEK SÜPÜRGESİ', 'ADET', 20, 5, 25, 2, 'E', ''),
(37, 'YAYINLAR', 'TEKNİK YAYINLAR', 'SERVİS EL KİTABI', 'SERVİS EL KİTABI', 'ADET', 10, 10, 30, 1, 'E', '');
set @turler = (select count(*) from demo_tur);

insert into tb_kart_urun_grubu(grubu, ozel1, ozel2) select grubu, ozel1, ozel2 from demo_tur order by no;

insert into tb_kart_arac_marka(artis, marka) values
(1, 'FORD'), (2, 'FIAT'), (3, 'RENAULT'), (4, 'VOLKSWAGEN'), (5, 'OPEL'), (6, 'TOYOTA'),
(7, 'HYUNDAI'), (8, 'PEUGEOT'), (9, 'CITROEN'), (10, 'DACIA'), (11, 'HONDA'),
(12, 'MERCEDES-BENZ'), (13, 'BMW'), (14, 'ISUZU');

insert into olusturulan_modeller(marka_artis, model) values
(1, 'FIESTA'), (1, 'FOCUS'), (1, 'MONDEO'), (1, 'TRANSIT'), (1, 'TRANSIT CONNECT'), (1, 'COURIER'),
(2, 'DOBLO'), (2, 'LINEA'), (2, 'EGEA'), (2, 'PUNTO'), (2, 'FIORINO'), (2, 'PALIO'),
(3, 'CLIO'), (3, 'MEGANE'), (3, 'FLUENCE'), (3, 'KANGOO'), (3, 'SYMBOL'), (3, 'LAGUNA'),
(4, 'GOLF'), (4, 'PASSAT'), (4, 'POLO'), (4, 'JETTA'), (4, 'CADDY'), (4, 'TRANSPORTER'),
(5, 'ASTRA'), (5, 'CORSA'), (5, 'INSIGNIA'), (5, 'VECTRA'), (5, 'COMBO'),
(6, 'COROLLA'), (6, 'YARIS'), (6, 'AURIS'), (6, 'HILUX'),
(7, 'ACCENT'), (7, 'I20'), (7, 'I30'), (7, 'TUCSON'),
(8, '206'), (8, '207'), (8, '301'), (8, '308'), (8, 'PARTNER'),
(9, 'C3'), (9, 'C4'), (9, 'C-ELYSEE'), (9, 'BERLINGO'),
(10, 'DUSTER'), (10, 'LOGAN'), (10, 'SANDERO'),
(11, 'CIVIC'), (11, 'JAZZ'), (11, 'CR-V'),
(12, 'SPRINTER'), (12, 'VITO'), (12, 'C SERİSİ'),
(13, '3 SERİSİ'), (13, '5 SERİSİ'), (13, 'X3');
set @modeller = (select count(*) from olusturulan_modeller);

-- Engines each brand builds; every model gets two to four of them.
create table demo_motor_adi (
    marka_artis int not null,
    sira int not null,
    motor varchar(100) not null,
    primary key (marka_artis, sira)
) engine=InnoDB;

insert into demo_motor_adi values
(1, 1, '1.25 DURATEC 82 HP'), (1, 2, '1.4 TDCI 68 HP'), (1, 3, '1.6 TI-VCT 125 HP'),
(1, 4, '1.6 TDCI 95 HP'), (1, 5, '2.0 TDCI 140 HP'), (1, 6, '2.2 TDCI 125 HP'),
(2, 1, '1.3 MULTIJET 95 HP'), (2, 2, '1.4 FIRE 77 HP'), (2, 3, '1.6 MULTIJET 120 HP'),
(2, 4, '1.4 T-JET 120 HP'), (2, 5, '2.0 MULTIJET 135 HP'),
(3, 1, '1.5 DCI 90 HP'), (3, 2, '1.6 16V 110 HP'), (3, 3, '1.2 TCE 120 HP'),
(3, 4, '0.9 TCE 90 HP'), (3, 5, '1.3 TCE 130 HP'),
(4, 1, '1.2 TSI 105 HP'), (4, 2, '1.4 TSI 122 HP'), (4, 3, '1.6 TDI 105 HP'),
(4, 4, '2.0 TDI 140 HP'), (4, 5, '1.0 TSI 95 HP'),
(5, 1, '1.3 CDTI 95 HP'), (5, 2, '1.4 16V 100 HP'), (5, 3, '1.6 CDTI 136 HP'),
(5, 4, '1.6 16V 115 HP'), (5, 5, '2.0 CDTI 165 HP'),
(6, 1, '1.33 VVT-I 99 HP'), (6, 2, '1.4 D-4D 90 HP'), (6, 3, '1.6 VVT-I 132 HP'), (6, 4, '2.4 D-4D 150 HP'),
(7, 1, '1.4 CRDI 90 HP'), (7, 2, '1.4 MPI 100 HP'), (7, 3, '1.6 CRDI 128 HP'), (7, 4, '1.6 GDI 135 HP'),
(8, 1, '1.2 PURETECH 82 HP'), (8, 2, '1.6 HDI 92 HP'), (8, 3, '1.6 BLUEHDI 100 HP'), (8, 4, '1.6 VTI 120 HP'),
(9, 1, '1.2 PURETECH 82 HP'), (9, 2, '1.6 HDI 92 HP'), (9, 3, '1.6 BLUEHDI 100 HP'), (9, 4, '1.6 VTI 120 HP'),
(10, 1, '1.5 DCI 90 HP'), (10, 2, '1.0 SCE 73 HP'), (10, 3, '1.6 16V 105 HP'),
(11, 1, '1.4 I-VTEC 100 HP'), (11, 2, '1.6 I-DTEC 120 HP'), (11, 3, '1.8 I-VTEC 142 HP'),
(12, 1, '2.1 CDI 136 HP'), (12, 2, '2.2 CDI 150 HP'), (12, 3, '1.8 KOMPRESSOR 156 HP'),
(13, 1, '1.6 I 122 HP'), (13, 2, '2.0 D 150 HP'), (13, 3, '2.0 I 184 HP');

insert into tb_kart_arac_motor(model_artis, motor_hacmi, yil_baslangic, yil_bitis)
select om.artis, ma.motor, 2004 + crc32(concat('yil', om.artis, '-', s.seq)) mod 12,
       2016 + crc32(concat('yil', om.artis, '-', s.seq)) mod 9
from olusturulan_modeller om
join (select marka_artis, count(*) as sayi from demo_motor_adi group by marka_artis) c
    on c.marka_artis = om.marka_artis
join seq_1_to_4 s on s.seq <= 2 + crc32(concat('motor', om.artis)) mod 3
join demo_motor_adi ma on ma.marka_artis = om.marka_artis and ma.sira = 1 + (om.artis + s.seq) mod c.sayi
order by om.artis, s.seq;

create table demo_model (
    model_artis int not null primary key,
    marka varchar(50) not null,
    model varchar(100) not null,
    ilk_motor_artis int not null,
    ilk_motor varchar(100) not null
) engine=InnoDB;

insert into demo_model
select om.artis, b.marka, om.model, mo.artis, mo.motor_hacmi
from olusturulan_modeller om
join tb_kart_arac_marka b on b.artis = om.marka_artis
join tb_kart_arac_motor mo on mo.artis = (select min(x.artis) from tb_kart_arac_motor x where x.model_artis = om.artis);

-- Parts: product type, vehicle model (and for some a second model of another maker),
-- equivalence group, name, base price and number of OEM numbers.
create table demo_parca (
    p int not null primary key,
    tur int not null,
    model_artis int not null,
    model2_artis int not null,
    grup_id int not null,
    urun_adi varchar(255) not null default '',
    fiyat_baz decimal(18,4) not null,
    oem_sayisi int not null
) engine=InnoDB;

insert into demo_parca(p, tur, model_artis, model2_artis, grup_id, urun_adi, fiyat_baz, oem_sayisi)
select x.p, x.tur, x.model_artis,
       if(t.aracli = 'E' and crc32(concat('m2', x.p)) mod 100 < 15, 1 + crc32(concat('m3', x.p)) mod @modeller, 0),
       if(crc32(concat('g', x.p)) mod 10 < 8, x.p, 0),
       if(t.aracli = 'E',
          concat(t.ad, ' ', m.marka, ' ', m.model,
                 if(crc32(concat('ek', x.p)) mod 2 = 0, concat(' ', substring_index(m.ilk_motor, ' ', 1)), '')),
          concat(t.ad, ' ', substring_index(substring_index(t.varyantlar, '|',
                 1 + crc32(concat('v', x.p)) mod (1 + length(t.varyantlar) - length(replace(t.varyantlar, '|', '')))),
                 '|', -1))),
       t.fiyat_alt + crc32(concat('f', x.p)) mod (t.fiyat_ust - t.fiyat_alt + 1)
           + (crc32(concat('fk', x.p)) mod 100) / 100,
       if(t.aracli = 'E', 1 + crc32(concat('o', x.p)) mod 3, 0)
from (select q.p, q.tur, if(tt.aracli = 'E', 1 + crc32(concat('m', q.p)) mod @modeller, 0) as model_artis
      from (select seq as p, 1 + crc32(concat('t', seq)) mod @turler as tur
            from seq_1_to_10000000 where seq <= @parcalar) q
      join demo_tur tt on tt.no = q.tur) x
join demo_tur t on t.no = x.tur
left join demo_model m on m.model_artis = x.model_artis;

-- Stock cards. The three items of a part have suppliers seven places apart in the list.
-- Stock: 35 % have none (of these, 14 points are on their way, 8 points are made to order).
insert into tb_kart_stok(artis, stok_kodu, urun_adi, birimi, tedarikci, grubu, ozel1, ozel2, grup_id,
    fiyat1, fiyat1_para_id, kdv, minumum_siparis_adedi, kampanya, kampanya_iskontosu, yeni_urun,
    aktif_pasif, siparis_uzerine, puan_orani, raf_yeri, paket_stok_id, resim_tablo_adi, teknik_resim_varmi)
select q.seq,
       concat(sup.kisa_kod, '-', lpad((q.seq * 3571429 + 104729) mod 9999991, 7, '0')),
       p.urun_adi, t.birimi, sup.tedarikci, t.grubu, t.ozel1, t.ozel2, p.grup_id,
       round(p.fiyat_baz * (85 + crc32(concat('f', q.seq)) mod 41) / 100
             * case sup.para_id when 1 then 36.50 when 2 then 1.09 else 1 end, 2),
       sup.para_id, t.kdv, t.min_adet,
       if(crc32(concat('k', q.seq)) mod 100 < 3, 'A', 'P'),
       if(crc32(concat('k', q.seq)) mod 100 < 3, 5 * (1 + crc32(concat('ko', q.seq)) mod 4), 0),
       if(crc32(concat('y', q.seq)) mod 100 < 4, 'E', 'H'),
       if(crc32(concat('a', q.seq)) mod 100 < 3, 'P', 'A'),
       if(crc32(concat('b', q.seq)) mod 100 between 14 and 21, 'E', 'H'),
       (crc32(concat('u', q.seq)) mod 10000) / 100,
       concat(char(65 + crc32(concat('raf', q.seq)) mod 8), '-',
              lpad(1 + crc32(concat('rf', q.seq)) mod 40, 2, '0'), '-', 1 + crc32(concat('rk', q.seq)) mod 6),
       500000 + q.seq,
       if(crc32(concat('r', q.seq)) mod 100 < 8,
          if(q.seq mod 2 = 0, 'tb_kart_stok_resim_1', 'tb_kart_stok_resim_2'), ''),
       if(crc32(concat('tr', q.seq)) mod 100 < 10, 'E', 'H')
from (select seq from seq_1_to_10000000 where seq <= @n) q
join demo_parca p on p.p = (q.seq + 2) div 3
join demo_tur t on t.no = p.tur
join tb_kart_tedarikci sup on sup.artis = 1 + (crc32(concat('s', p.p)) + (q.seq mod 3) * 7) mod @tedarikciler;

insert into tb_kart_stok_bakiye(stok_artis, bakiye, yoldaki)
select artis,
       if(crc32(concat('b', artis)) mod 100 < 35, 0, 1 + crc32(concat('bm', artis)) mod 250),
       if(crc32(concat('b', artis)) mod 100 < 14, 5 * (1 + crc32(concat('by', artis)) mod 10), 0)
from tb_kart_stok;

-- Fitments: the engines of the part's model (the first always, the others two times in
-- three) and the first engine of its second model.
insert into tb_kart_stok_arac(stok_artis, motor_artis)
select s.artis, mo.artis
from tb_kart_stok s
join demo_parca p on p.p = (s.artis + 2) div 3
join demo_model m on m.model_artis = p.model_artis
join tb_kart_arac_motor mo on mo.model_artis = p.model_artis
where mo.artis = m.ilk_motor_artis or crc32(concat(p.p, '-', mo.artis)) mod 3 <> 0
union all
select s.artis, m.ilk_motor_artis
from tb_kart_stok s
join demo_parca p on p.p = (s.artis + 2) div 3
join demo_model m on m.model_artis = p.model2_artis
where p.model2_artis <> p.model_artis;

-- OEM numbers of each part, in the vehicle maker's style, shared by the part's items.
create table demo_oem (
    p int not null,
    sira int not null,
    oem_no varchar(50) not null,
    oem_no_sade varchar(50) not null default '',
    marka varchar(50) not null,
    primary key (p, sira)
) engine=InnoDB;

-- fn_oem_sade's form, written out: the generated numbers hold only upper-case Latin letters,
-- digits, blanks, "-" and ".", which fn_arama_metni leaves as they are (a function call per
-- number would take most of this step on a large catalogue).
insert into demo_oem(p, sira, oem_no, oem_no_sade, marka)
select y.p, y.sira, y.oem_no,
       left(replace(replace(replace(replace(replace(replace(replace(replace(replace(
           upper(trim(y.oem_no)), '?', ''), '+', ''), '-', ''), '_', ''), '/', ''), '*', ''), '\\', ''), '.', ''), ' ', ''), 100),
       y.marka
from (select x.p, x.sira,
             case x.marka
                 when 'FORD' then concat(substr(x.d, 1, 1), ' ', substr(x.d, 2, 3), ' ', substr(x.d, 5, 3))
                 when 'VOLKSWAGEN' then concat(substr(x.d, 1, 1), x.h1, substr(x.d, 2, 1), ' ', substr(x.d, 3, 3), ' ',
                                               substr(x.d, 6, 3), ' ', x.h2)
                 when 'RENAULT' then concat(substr(x.d, 1, 2), ' ', substr(x.d, 3, 2), ' ', substr(x.d, 5, 3), ' ',
                                            substr(x.d, 8, 2), 'R')
                 when 'DACIA' then concat(substr(x.d, 1, 2), ' ', substr(x.d, 3, 2), ' ', substr(x.d, 5, 3), ' ',
                                          substr(x.d, 8, 2), 'R')
                 when 'FIAT' then substr(x.d, 1, 8)
                 when 'OPEL' then concat(substr(x.d, 1, 2), ' ', substr(x.d, 3, 2), ' ', substr(x.d, 5, 3))
                 when 'TOYOTA' then concat(substr(x.d, 1, 5), '-', substr(x.d, 6, 5))
                 when 'HYUNDAI' then concat(substr(x.d, 1, 5), '-', substr(x.d, 6, 1), x.h1, x.h2, substr(x.d, 7, 2))
                 when 'PEUGEOT' then concat(substr(x.d, 1, 4), '.', x.h1, substr(x.d, 5, 1))
                 when 'CITROEN' then concat(substr(x.d, 1, 4), '.', x.h1, substr(x.d, 5, 1))
                 when 'HONDA' then concat(substr(x.d, 1, 5), '-', x.h1, x.h2, x.h3, '-', x.h1, substr(x.d, 6, 2))
                 when 'MERCEDES-BENZ' then concat('A ', substr(x.d, 1, 3), ' ', substr(x.d, 4, 3), ' ',
                                                  substr(x.d, 7, 2), ' ', substr(x.d, 9, 2))
                 when 'BMW' then concat(substr(x.d, 1, 2), ' ', substr(x.d, 3, 2), ' ', substr(x.d, 5, 1), ' ',
                                        substr(x.d, 6, 3), ' ', substr(x.d, 9, 3))
                 else substr(x.d, 1, 10)
             end as oem_no,
             x.marka
      from (select p.p, s.seq as sira, m.marka,
                   lpad(conv(substr(md5(concat('oem', p.p, '-', s.seq)), 1, 13), 16, 10), 16, '0') as d,
                   char(65 + conv(substr(md5(concat('oem', p.p, '-', s.seq)), 14, 2), 16, 10) mod 26) as h1,
                   char(65 + conv(substr(md5(concat('oem', p.p, '-', s.seq)), 16, 2), 16, 10) mod 26) as h2,
                   char(65 + conv(substr(md5(concat('oem', p.p, '-', s.seq)), 18, 2), 16, 10) mod 26) as h3
            from demo_parca p
            join demo_model m on m.model_artis = p.model_artis
            join seq_1_to_3 s on s.seq <= p.oem_sayisi) x) y;

insert into tb_kart_stok_oem(stok_artis, oem_no, oem_no_sade, marka)
select s.artis, o.oem_no, o.oem_no_sade, o.marka
from tb_kart_stok s
join demo_oem o on o.p = (s.artis + 2) div 3
order by s.artis, o.sira;

-- Old numbers: a quarter of the items had another code before.
insert into tb_kart_stok_eski_numara(stok_artis, eski_numara)
select s.artis, concat(t.kisa_kod, '.', lpad(crc32(concat('eski', s.artis)) mod 1000000, 6, '0'))
from tb_kart_stok s
join tb_kart_tedarikci t on t.tedarikci = s.tedarikci
where crc32(concat('e', s.artis)) mod 100 < 25;

-- Part criteria for a fifth of the items.
insert into tb_kart_stok_ozellik(stok_artis, ozellik, deger)
select s.artis, c.ozellik,
       concat(10 + crc32(concat(c.ozellik, s.artis)) mod 290, ',', crc32(concat('z', c.ozellik, s.artis)) mod 10)
from tb_kart_stok s
join (select 'Genişlik (mm)' as ozellik union all select 'Yükseklik (mm)' union all select 'Kalınlık (mm)') c
where crc32(concat('oz', s.artis)) mod 100 < 20;

-- Pictures: single-colour 8 x 8 JPEG and BMP files (server/db/tools/make_demo_pictures.py).
create table tmp_demo_resim (
    sira int not null primary key,
    uzantisi varchar(5) not null,
    resim blob not null
) engine=InnoDB;

-- Generated by server/db/tools/make_demo_pictures.py: single-colour 8 x 8 pictures.
insert into tmp_demo_resim(sira, uzantisi, resim) values
(0, 'jpg', x'FFD8FFE000104A46494600010100000100010000FFDB00430001010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101FFC00011080008000803011100021100031100FFC4001F0000010501010101010100000000000000000102030405060708090A0BFFC40014100100000000000000000000000000000000FFDA000C03010002000300003F00FC877C2EFEAA1FFFD9'),
(1, 'jpg', x'FFD8FFE000104A46494600010100000100010000FFDB00430001010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101FFC00011080008000803011100021100031100FFC4001F0000010501010101010100000000000000000102030405060708090A0BFFC40014100100000000000000000000000000000000FFDA000C03010002000300003F00F83DF2BBF1FDFFD9'),
(2, 'jpg', x'FFD8FFE000104A46494600010100000100010000FFDB00430001010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101FFC00011080008000803011100021100031100FFC4001F0000010501010101010100000000000000000102030405060708090A0BFFC40014100100000000000000000000000000000000FFDA000C03010002000300003F00FC3F7F430F83DFFFD9'),
(3, 'jpg', x'FFD8FFE000104A46494600010100000100010000FFDB00430001010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101FFC00011080008000803011100021100031100FFC4001F0000010501010101010100000000000000000102030405060708090A0BFFC40014100100000000000000000000000000000000FFDA000C03010002000300003F00FDF87F2AEFB81FFFD9'),
(4, 'jpg', x'FFD8FFE000104A46494600010100000100010000FFDB00430001010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101FFC00011080008000803011100021100031100FFC4001F0000010501010101010100000000000000000102030405060708090A0BFFC40014100100000000000000000000000000000000FFDA000C03010002000300003F00F3F01FFFD9'),
(5, 'jpg', x'FFD8FFE000104A46494600010100000100010000FFDB00430001010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101FFC00011080008000803011100021100031100FFC4001F0000010501010101010100000000000000000102030405060708090A0BFFC40014100100000000000000000000000000000000FFDA000C03010002000300003F00F85DFA80FD207FFFD9'),
(6, 'bmp', x'424DF600000000000000360000002800000008000000080000000100180000000000C0000000130B0000130B000000000000000000001E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC81E1EC8'),
(7, 'bmp', x'424DF600000000000000360000002800000008000000080000000100180000000000C0000000130B0000130B000000000000000000003C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E3C8C1E'),
(8, 'bmp', x'424DF600000000000000360000002800000008000000080000000100180000000000C0000000130B0000130B00000000000000000000BE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461EBE461E'),
(9, 'bmp', x'424DF600000000000000360000002800000008000000080000000100180000000000C0000000130B0000130B0000000000000000000028C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E628C8E6'),
(10, 'bmp', x'424DF600000000000000360000002800000008000000080000000100180000000000C0000000130B0000130B00000000000000000000787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878787878'),
(11, 'bmp', x'424DF600000000000000360000002800000008000000080000000100180000000000C0000000130B0000130B00000000000000000000AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96AA3C96');

insert into tb_kart_stok_resim_1(stok_artis, uzantisi, resim)
select s.artis, r.uzantisi, r.resim
from tb_kart_stok s
join tmp_demo_resim r on r.sira = crc32(concat('rs', s.artis)) mod 12
where s.resim_tablo_adi = 'tb_kart_stok_resim_1';

insert into tb_kart_stok_resim_2(stok_artis, uzantisi, resim)
select s.artis, r.uzantisi, r.resim
from tb_kart_stok s
join tmp_demo_resim r on r.sira = crc32(concat('rs', s.artis)) mod 12
where s.resim_tablo_adi = 'tb_kart_stok_resim_2';

-- Customer discounts (see server/db/PRICING.md).
insert into tb_kart_musteri_grup_iskonto(musteri_grup_kodu, grubu, iskonto) values
('A', '', 20.00), ('A', 'FREN SİSTEMİ', 25.00), ('A', 'MOTOR', 22.50),
('B', '', 15.00), ('B', 'FREN SİSTEMİ', 17.50),
('C', '', 10.00);

insert into tb_kart_ozel_kod_iskonto(ozel_kod, tedarikci, iskonto) values
('BAYI', '', 5.00), ('BAYI', 'BOSCH', 8.00), ('BAYI', 'ŞAHİN OTO', 3.00);

insert into tb_kart_cari_iskonto(cari_kodu, tedarikci, iskonto) values
('120.01.001', '', 2.00), ('120.01.001', 'VALEO', 4.00), ('120.01.004', 'TRW', 3.50);

-- One customer does not buy DELPHI parts.
insert into tb_kart_cari_pasif_tedarikci(cari_artis, tedarikci)
select artis, 'DELPHI' from cari where cari_kodu = '120.01.002';

drop table demo_tur, demo_motor_adi, demo_model, demo_parca, demo_oem, tmp_demo_resim;
set session unique_checks = @demo_tekil_denetimi, foreign_key_checks = @demo_dis_anahtar_denetimi;

call pr_kart_memory_stok_yenile();
