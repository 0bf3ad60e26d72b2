-- The owner of the client schema's views and routine wrappers. It never logs in (account
-- locked); its rights on the data schema bound what any view or wrapper can do: it reads the
-- tables the views show, writes the tables the client writes, and runs the routines the
-- client calls. Nothing else of the data schema is reachable from the client schema.

create user if not exists 'dervani_sahip'@'localhost' account lock;
alter user 'dervani_sahip'@'localhost' account lock;

-- read: the login → customers relation, settings, customers, the catalogue, messages
grant select on `{veri}`.erisim_cari to 'dervani_sahip'@'localhost';
grant select on `{veri}`.erisim_musteri to 'dervani_sahip'@'localhost';
grant select on `{veri}`.ayarlar to 'dervani_sahip'@'localhost';
grant select on `{veri}`.cari to 'dervani_sahip'@'localhost';
grant select on `{veri}`.plasiyer to 'dervani_sahip'@'localhost';
grant select on `{veri}`.musteriye_acilis_mesaji to 'dervani_sahip'@'localhost';
grant select on `{veri}`.tb_kart_sevkiyat_turleri to 'dervani_sahip'@'localhost';
grant select on `{veri}`.kivra_aciklama_listesi to 'dervani_sahip'@'localhost';
grant select on `{veri}`.hizli_acilis to 'dervani_sahip'@'localhost';
grant select on `{veri}`.tedarikciler to 'dervani_sahip'@'localhost';
grant select on `{veri}`.olusturulan_modeller to 'dervani_sahip'@'localhost';
grant select on `{veri}`.vw_memory_stok to 'dervani_sahip'@'localhost';
grant select on `{veri}`.vw_stok_arac_listesi to 'dervani_sahip'@'localhost';
grant select on `{veri}`.tb_kart_memory_stok to 'dervani_sahip'@'localhost';
grant select on `{veri}`.tb_kart_memory_stok_araclar to 'dervani_sahip'@'localhost';
grant select on `{veri}`.tb_kart_stok_oem to 'dervani_sahip'@'localhost';
grant select on `{veri}`.tb_kart_stok_eski_numara to 'dervani_sahip'@'localhost';
grant select on `{veri}`.tb_kart_mesaj to 'dervani_sahip'@'localhost';
grant select on `{veri}`.trigger_artislar to 'dervani_sahip'@'localhost';
grant select on `{veri}`.stok_bekleme_listesi to 'dervani_sahip'@'localhost';

-- read and write: the customer-owned tables the client changes
grant select, update, delete on `{veri}`.siparis_listesi to 'dervani_sahip'@'localhost';
grant select, delete on `{veri}`.tb_kart_sepet_islemi to 'dervani_sahip'@'localhost';
grant select, insert on `{veri}`.siparis to 'dervani_sahip'@'localhost';
grant select, insert on `{veri}`.siparis_detay to 'dervani_sahip'@'localhost';
grant select, insert, update, delete on `{veri}`.proforma to 'dervani_sahip'@'localhost';
grant select, insert, delete on `{veri}`.proforma_detay to 'dervani_sahip'@'localhost';
grant select, insert, delete on `{veri}`.haftalik to 'dervani_sahip'@'localhost';
grant select, insert on `{veri}`.beklemedekiler to 'dervani_sahip'@'localhost';
grant select, insert on `{veri}`.tb_kart_cari_bilgiler to 'dervani_sahip'@'localhost';
grant select, insert on `{veri}`.tb_kart_stok_bilgi_paylasimi to 'dervani_sahip'@'localhost';
grant select, insert on `{veri}`.tb_kart_mesaj_alindimi to 'dervani_sahip'@'localhost';
-- (a view is usable only when its definer may read what it selects; the logins only insert)
grant select, insert on `{veri}`.gecmis to 'dervani_sahip'@'localhost';

-- run: the routines behind the wrappers and the refusal checks
grant execute on procedure `{veri}`.pr_erisim_cari_kodu to 'dervani_sahip'@'localhost';
grant execute on procedure `{veri}`.pr_erisim_cari_artis to 'dervani_sahip'@'localhost';
grant execute on procedure `{veri}`.pr_erisim_paket to 'dervani_sahip'@'localhost';
grant execute on procedure `{veri}`.pr_erisim_plasiyer_kodu to 'dervani_sahip'@'localhost';
grant execute on procedure `{veri}`.pr_ayarlar_acilis to 'dervani_sahip'@'localhost';
grant execute on procedure `{veri}`.pr_cari_ac to 'dervani_sahip'@'localhost';
grant execute on procedure `{veri}`.pr_resim_ac to 'dervani_sahip'@'localhost';
grant execute on procedure `{veri}`.pr_arama_sonucu to 'dervani_sahip'@'localhost';
grant execute on procedure `{veri}`.pr_stok_sorgulama to 'dervani_sahip'@'localhost';
grant execute on procedure `{veri}`.pr_hzl to 'dervani_sahip'@'localhost';
grant execute on procedure `{veri}`.pr_sepete_ekle to 'dervani_sahip'@'localhost';
grant execute on procedure `{veri}`.pr_sepete_liste_ekle to 'dervani_sahip'@'localhost';
grant execute on procedure `{veri}`.pr_proforma_stok to 'dervani_sahip'@'localhost';
-- pr_proforma_duzeltme runs with its caller's rights (pure arithmetic and the checks of its
-- arguments)
grant execute on procedure `{veri}`.pr_proforma_duzeltme to 'dervani_sahip'@'localhost';
grant execute on procedure `{veri}`.pr_proforma_denetle to 'dervani_sahip'@'localhost';
grant execute on function `{veri}`.fn_web_cari_kod_sifrele to 'dervani_sahip'@'localhost';
grant execute on function `{veri}`.fn_ozel_karakterleri_kaldir to 'dervani_sahip'@'localhost';
grant execute on function `{veri}`.fn_arac_marka_grubu to 'dervani_sahip'@'localhost';
grant execute on function `{veri}`.fn_arac_marka_ortak_model_grubu to 'dervani_sahip'@'localhost';
grant execute on function `{veri}`.fn_stok_oem_grubu to 'dervani_sahip'@'localhost';
grant execute on function `{veri}`.fn_arac_marka_artis to 'dervani_sahip'@'localhost';
grant execute on function `{veri}`.fn_stok_grup_id to 'dervani_sahip'@'localhost';
grant execute on function `{veri}`.fn_sepet_stok_satiri to 'dervani_sahip'@'localhost';
grant execute on function `{veri}`.fn_sepette_urun_varmi to 'dervani_sahip'@'localhost';
grant execute on function `{veri}`.fn_cari_kodundan_musteri_adi to 'dervani_sahip'@'localhost';
grant execute on function `{veri}`.fn_fiyat_goruntu to 'dervani_sahip'@'localhost';
grant execute on function `{veri}`.pasif_tedarikci_listesi to 'dervani_sahip'@'localhost';
grant execute on function `{veri}`.fn_cari_pasif_tedarikci_listesi to 'dervani_sahip'@'localhost';
grant execute on function `{veri}`.fn_stok_adi to 'dervani_sahip'@'localhost';
grant execute on function `{veri}`.fn_siparis_dis_plasiyer_artis to 'dervani_sahip'@'localhost';
grant execute on function `{veri}`.ip_adres to 'dervani_sahip'@'localhost';
grant execute on function `{veri}`.fn_oem_sade to 'dervani_sahip'@'localhost';
