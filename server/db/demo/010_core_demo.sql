-- Demo rows of the core tables. Passwords are stored as MD5 digests of the upper-case text
-- the login window sends (letters are forced to upper case while typing).

insert into ayarlar(versiyon, program_acilis_mesaji, sistem_girisi_durduruldumu, sistem_durdurma_mesaji)
values ('1.0', '', 'H', 'Sistem bakımdadır. Lütfen daha sonra tekrar deneyiniz.');

insert into plasiyer(plasiyer_kodu, plasiyer_adi, plasiyer_giris_kodu, sifre, carilerini_gorebilsinmi,
                     tum_carileri_gorebilsinmi, yetki_iptalmi, ic_dis, eposta, telefon) values
('P01', 'Ahmet Yıldırım', 'PLS01', md5('1234'), 'E', 'E', 'H', 'D', 'ahmet.yildirim@ornek-dagitim.com.tr', '0532 111 22 33'),
('P02', 'Elif Korkmaz',   'PLS02', md5('1234'), 'E', 'H', 'H', 'D', 'elif.korkmaz@ornek-dagitim.com.tr', '0533 222 33 44'),
('P03', 'Murat Şahin',    'PLS03', md5('1234'), 'E', 'H', 'E', 'D', 'murat.sahin@ornek-dagitim.com.tr', '0534 333 44 55'),
('I01', 'Zeynep Aydın',   'ICP01', md5('1234'), 'H', 'H', 'H', 'I', 'zeynep.aydin@ornek-dagitim.com.tr', '0212 444 55 66');

insert into cari(cari_kodu, unvani, sifre1, sifre999, plasiyermi, aktif_pasif, paket_cari_id, ozel_kod5,
                 musteri_grup_kodu1, ulke_kodu, dis_plasiyer_artis, ic_plasiyer_artis, il, ilce, adres,
                 telefon, eposta, vergi_dairesi, vergi_no) values
('120.01.001', 'Güneş Oto Yedek Parça Ltd. Şti.', md5('1111'), md5('1234'), 'H', 'A', 1001, 'BAYI', 'A', 'TR', 1, 4,
 'İstanbul', 'Bayrampaşa', 'Oto Sanayi Sitesi 12. Blok No: 4', '0212 555 10 01', 'info@gunesoto.com.tr', 'Bayrampaşa', '4110012345'),
('120.01.002', 'Çelik Otomotiv San. ve Tic. A.Ş.', md5('2222'), md5('1234'), 'H', 'A', 1002, 'BAYI', 'B', 'TR', 2, 4,
 'Ankara', 'Yenimahalle', 'Ostim Sanayi 1234. Sokak No: 7', '0312 555 20 02', 'satis@celikotomotiv.com.tr', 'Ostim', '2330045678'),
('120.01.003', 'Öztürk Kardeşler Oto', '', md5('1234'), 'H', 'P', 1003, 'BAYI', 'C', 'TR', 1, 4,
 'İzmir', 'Bornova', 'Işıkkent Sanayi Sitesi No: 22', '0232 555 30 03', 'ozturk@ozturkoto.com.tr', 'Bornova', '6010098765'),
('120.01.004', 'Doğan Rulman Oto Yedek Parça', '', md5('1234'), 'H', 'A', 1004, '', 'A', 'TR', 2, 4,
 'Bursa', 'Osmangazi', 'Demirtaş Oto Sanayi No: 15', '0224 555 40 04', 'dogan@doganrulman.com.tr', 'Osmangazi', '1770011223'),
('PLS01', 'Ahmet Yıldırım (Plasiyer)', '', md5('1234'), 'E', 'A', 0, '', '', 'TR', 1, 0,
 'İstanbul', 'Kadıköy', '', '', '', '', '');

insert into kivra_aciklama_listesi(kodu, aciklama) values
('K005', 'Dosya Oluşturulamadı. Dosya Başka Bir Program Tarafından Kullanılıyor Olabilir !');
