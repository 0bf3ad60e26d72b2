-- Demo messages: an announcement (information only) valid all day for a month, an offer
-- valid now with a special price on a front brake pad set (the item its page and text speak
-- of), and an offer valid today but outside the present daily window (it shows up in the
-- other half of the day). No customer has received any of them yet: each customer gets them
-- at the first poll after its login.

insert into tb_kart_mesaj(kodu, aciklama, baslangic_tarihi, bitis_tarihi, baslangic_saati, bitis_saati, islem_tipi,
                          web_url, sure_saat, sure_dakika, sure_saniye)
values ('DUYURU-01', 'Bayram tatili duyurusu', current_date - interval 3 day, current_date + interval 30 day,
        '00:00:00', '23:59:59', 2, 'duyuru.html', 0, 1, 30);

insert into tb_kart_mesaj(kodu, aciklama, baslangic_tarihi, bitis_tarihi, baslangic_saati, bitis_saati, islem_tipi,
                          web_url, stok_kodu, urun_adi, tedarikci, liste_fiyati, ozel_fiyat, kdv,
                          sure_saat, sure_dakika, sure_saniye)
select 'FIRSAT-FREN', 'Fren balatası fırsatı', current_date - interval 1 day, current_date + interval 14 day,
       '00:00:00', '23:59:59', 1, 'kampanya_fren.html', s.stok_kodu, s.urun_adi, s.tedarikci,
       1480.00, 1150.00, 20, 0, 5, 0
  from tb_kart_stok s where s.aktif_pasif = 'A' and s.ozel2 = 'ÖN FREN BALATASI' order by s.artis limit 1;

insert into tb_kart_mesaj(kodu, aciklama, baslangic_tarihi, bitis_tarihi, baslangic_saati, bitis_saati, islem_tipi,
                          web_url, stok_kodu, urun_adi, tedarikci, liste_fiyati, ozel_fiyat, kdv,
                          sure_saat, sure_dakika, sure_saniye)
select 'FIRSAT-SABAH', 'Yarım gün fırsatı', current_date, current_date + interval 7 day,
       if(current_time < '12:00:00', '13:00:00', '06:00:00'), if(current_time < '12:00:00', '17:00:00', '10:00:00'),
       1, 'kampanya.svg', s.stok_kodu, s.urun_adi, s.tedarikci, 320.00, 259.90, 20, 0, 10, 0
  from tb_kart_stok s where s.aktif_pasif = 'A' order by s.artis limit 1 offset 1;
