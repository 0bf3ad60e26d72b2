-- Demo rows of the main window's tables. 120.01.002 has no details row: it is asked for them
-- at its first login.

insert into musteriye_acilis_mesaji(cari_kodu, aciklama) values
('120.01.001', 'Değerli bayimiz, Ocak ayı kampanyamız başlamıştır. Fren ve süspansiyon ürünlerinde %10 ek iskonto fırsatını kaçırmayın.');

insert into tb_kart_sevkiyat_turleri(kod, sevkiyat_aciklamasi, siralama) values
('ARAC', 'Firma Aracı ile', 1),
('KARGO', 'Anlaşmalı Kargo ile', 2),
('AMBAR', 'Ambar ile', 3),
('GEL', 'Gel Al', 4);

insert into tb_kart_cari_bilgiler(cari_kodu, unvani, email, adres, tel, vergi_dairesi, vergi_numarasi, cep,
                                  ilgilendigi_arac, satin_alma_etkilii) values
('120.01.001', 'Güneş Oto Yedek Parça Ltd. Şti.', 'info@gunesoto.com.tr', 'OTO SANAYI SITESI 12. BLOK NO: 4 BAYRAMPASA',
 '0212 555 10 01', 'Bayrampaşa', '4110012345', '0532 555 10 01', 'Binek', 'Kemal Güneş'),
('120.01.004', 'Doğan Rulman Oto Yedek Parça', 'dogan@doganrulman.com.tr', 'DEMIRTAS OTO SANAYI NO: 15 OSMANGAZI',
 '0224 555 40 04', 'Osmangazi', '1770011223', '', 'Hafif Ticari', 'Serkan Doğan');
