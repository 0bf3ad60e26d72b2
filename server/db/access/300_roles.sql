-- The rights of the logins, carried by two roles of this deployment (`NAME_musteri` and
-- `NAME_plasiyer`, NAME the client schema): the loader gives every customer login the first and
-- every sales representative's login the second, through the login's default role, and applies
-- this file once for each role ({rol}). Both run the same program and name the same objects;
-- which rows each sees and changes is decided by the views' filters and the wrappers' checks
-- (the login → customers relation), not by the role. Neither role holds anything on the data
-- schema, on `mysql` or on another deployment's schemas loaded on the same server.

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
-- Inserts name only the columns the client's statements write: never a row key (the server
-- numbers every row), an approval, a shipped quantity or a time of record (030_server_columns.sql
-- fills in the rest).
grant select, insert (plasiyermi_gonderdi, sevkiyat_turu, sevkiyat_onemi, paket_cari_id, giris_plasiyer_kodu,
    cari_ozel_kod5, odeme_tipi, cari_artis, cari_kodu, unvani, aciklama, tarih, tutar, iskonto, kdv, ara_toplam,
    yekun, dis_plasiyer_kodu, dis_plasiyer_adi, dis_plasiyer_artis, ic_plasiyer_kodu, ic_plasiyer_adi,
    ic_plasiyer_artis, ozel_siparismi, ozel_siparis_kodu, ozel_siparis_stok_kodu, ozel_siparis_fiyati,
    ozel_siparis_miktari, ozel_siparis_urun_adi) on `{istemci}`.siparis to {rol};
grant select, insert (siparis_artis, fiyat, stok_paket_id, grid_kmp_fiyati, stok_artis, stok_kodu, puan_orani,
    urun_adi, birim, tedarikci, kdv, liste_fiyati, liste_fiyati_para_id, liste_fiyati_para_maskesi, doviz_kuru,
    doviz_tutar, liste_fiyati_tl, miktar, onaylanan_miktar, isk1, isk2, isk3, isk4, musteri_kampanya_iskontosu,
    isk_hesap1, isk_hesap2, isk_hesap3, isk_hesap4, isk_hesap5, isk_hesap6, isk_hesap7, iskonto_yapilmis_tutar,
    kdv_tutar, tutar, birim_net_fiyat, toplam_net_tutar_tl_kdv_dahil, musteri_liste_fiyati)
    on `{istemci}`.siparis_detay to {rol};
grant select, delete, insert (tarih, adres, cari_kodu, aciklama, vergi_dairesi, vergi_no, plaka_no, tutar, iskonto,
    kdv, ara_toplam, yekun, musteri_unvani, paket_cari_id),
    update (tarih, adres, cari_kodu, aciklama, vergi_dairesi, vergi_no, plaka_no, tutar, iskonto, kdv, ara_toplam,
    yekun, musteri_unvani, paket_cari_id, kayit_damgasi) on `{istemci}`.proforma to {rol};
grant select, delete, insert (proforma_artis, stok_artis, stok_kodu, urun_adi, miktar, birim, kdv,
    standart_liste_fiyati, kur, isk1, isk2, isk3, isk4, stok_paket_id, tedarikci, birim_liste_fiyati_tl,
    d_net_doviz_fiyati1, d_net_doviz_fiyati2, d_net_doviz_fiyati3, d_net_doviz_fiyati4, d_net_doviz_fiyati_kdvli,
    resim_varmi, grid_net_fiyat_kdvli, kdv_tutar, resim_tablo_adi, doviz_tutar_kdvsiz, tl_tutar)
    on `{istemci}`.proforma_detay to {rol};
grant select, delete, insert (cari_kodu, stok_kodu, miktar, dis_plasiyer_no) on `{istemci}`.haftalik to {rol};
grant select, insert (cari_artis, unvani, stok_artis, stok_adi, tarih, stok_kodu, miktar)
    on `{istemci}`.beklemedekiler to {rol};
grant select, insert (cari_kodu, unvani, email, adres, tel, vergi_dairesi, vergi_numarasi, cep, fax,
    ilgilendigi_arac, satin_alma_etkilii, skype_adresi, dogum_tarihi) on `{istemci}`.tb_kart_cari_bilgiler to {rol};
grant select, insert (kodu, cari_kodu, zaman) on `{istemci}`.tb_kart_mesaj_alindimi to {rol};
grant insert (aciklama, bayi_kodu, stok_kodu, resim) on `{istemci}`.tb_kart_stok_bilgi_paylasimi to {rol};
grant insert (kodu, unvani, evrak_no, aciklama, parca_no, parca_adi, grubu, kayit_zamani, ozel1, kayit_saati,
    ip_adres, program_versiyon) on `{istemci}`.gecmis to {rol};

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
