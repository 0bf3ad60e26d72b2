-- The rights of the logins, carried by two roles: the loader gives every customer login the
-- role dervani_musteri and every sales representative's login dervani_plasiyer, as their
-- default role, and applies this file once for each role ({rol}). Both run the same program
-- and name the same objects; which rows each sees and changes is decided by the views'
-- filters and the wrappers' checks (the login → customers relation), not by the role.
-- Neither role holds anything on the data schema or on `mysql`. Roles are server-wide: each
-- database loaded on a server adds its own client schema to them.

create role if not exists {rol};

-- read only
grant select on `{istemci}`.ayarlar to {rol};
grant select on `{istemci}`.cari to {rol};
grant select on `{istemci}`.plasiyer to {rol};
grant select on `{istemci}`.trigger_artislar to {rol};
grant select on `{istemci}`.stok_bekleme_listesi to {rol};
grant select on `{istemci}`.musteriye_acilis_mesaji to {rol};
grant select on `{istemci}`.tb_kart_mesaj to {rol};
grant select on `{istemci}`.tb_kart_sevkiyat_turleri to {rol};
grant select on `{istemci}`.kivra_aciklama_listesi to {rol};
grant select on `{istemci}`.hizli_acilis to {rol};
grant select on `{istemci}`.tedarikciler to {rol};
grant select on `{istemci}`.olusturulan_modeller to {rol};
grant select on `{istemci}`.vw_memory_stok to {rol};
grant select on `{istemci}`.vw_stok_arac_listesi to {rol};
grant select on `{istemci}`.tb_kart_memory_stok to {rol};
grant select on `{istemci}`.tb_kart_memory_stok_araclar to {rol};
grant select on `{istemci}`.tb_kart_stok_oem to {rol};
grant select on `{istemci}`.tb_kart_stok_eski_numara to {rol};

-- written by the client: only the statements and columns it writes
grant select, delete, update (cari_kodu, stok_kodu, miktar, plasiyermi, terminal_no, plasiyer_kodu, cepteki,
    gonderilsinmi) on `{istemci}`.siparis_listesi to {rol};
grant select, delete on `{istemci}`.tb_kart_sepet_islemi to {rol};
grant select, insert on `{istemci}`.siparis to {rol};
grant select, insert on `{istemci}`.siparis_detay to {rol};
grant select, insert, delete, update (tarih, adres, cari_kodu, aciklama, vergi_dairesi, vergi_no, plaka_no, tutar,
    iskonto, kdv, ara_toplam, yekun, musteri_unvani, paket_cari_id, kayit_damgasi) on `{istemci}`.proforma to {rol};
grant select, insert, delete on `{istemci}`.proforma_detay to {rol};
grant select, insert, delete on `{istemci}`.haftalik to {rol};
grant select, insert on `{istemci}`.beklemedekiler to {rol};
grant select, insert on `{istemci}`.tb_kart_cari_bilgiler to {rol};
grant select, insert on `{istemci}`.tb_kart_mesaj_alindimi to {rol};
grant insert on `{istemci}`.tb_kart_stok_bilgi_paylasimi to {rol};
grant insert on `{istemci}`.gecmis to {rol};

-- the routines (wrappers of 200_routines.sql)
grant execute on procedure `{istemci}`.pr_ayarlar_acilis to {rol};
grant execute on procedure `{istemci}`.pr_cari_ac to {rol};
grant execute on procedure `{istemci}`.pr_resim_ac to {rol};
grant execute on procedure `{istemci}`.pr_arama_sonucu to {rol};
grant execute on procedure `{istemci}`.pr_stok_sorgulama to {rol};
grant execute on procedure `{istemci}`.pr_hzl to {rol};
grant execute on procedure `{istemci}`.pr_sepete_ekle to {rol};
grant execute on procedure `{istemci}`.pr_sepete_liste_ekle to {rol};
grant execute on procedure `{istemci}`.pr_proforma_stok to {rol};
grant execute on procedure `{istemci}`.pr_proforma_duzeltme to {rol};
grant execute on function `{istemci}`.fn_web_cari_kod_sifrele to {rol};
grant execute on function `{istemci}`.fn_ozel_karakterleri_kaldir to {rol};
grant execute on function `{istemci}`.fn_arac_marka_grubu to {rol};
grant execute on function `{istemci}`.fn_arac_marka_ortak_model_grubu to {rol};
grant execute on function `{istemci}`.fn_stok_oem_grubu to {rol};
grant execute on function `{istemci}`.fn_arac_marka_artis to {rol};
grant execute on function `{istemci}`.fn_stok_grup_id to {rol};
grant execute on function `{istemci}`.fn_sepet_stok_satiri to {rol};
grant execute on function `{istemci}`.fn_sepette_urun_varmi to {rol};
grant execute on function `{istemci}`.fn_cari_kodundan_musteri_adi to {rol};
grant execute on function `{istemci}`.pasif_tedarikci_listesi to {rol};
grant execute on function `{istemci}`.fn_cari_pasif_tedarikci_listesi to {rol};
grant execute on function `{istemci}`.fn_stok_adi to {rol};
grant execute on function `{istemci}`.fn_siparis_dis_plasiyer_artis to {rol};
grant execute on function `{istemci}`.ip_adres to {rol};
grant execute on function `{istemci}`.fn_oem_sade to {rol};
