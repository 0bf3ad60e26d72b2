-- The client schema's routines: a wrapper of the same name and parameters for every routine
-- the client calls, owned by dervani_sahip, calling the routine of the data schema. A wrapper
-- whose arguments name a customer (code, key, package id) or a representative refuses with a
-- clear error when the login may not act for it (the checks of 010_visibility.sql). A read
-- that names no customer at all (an unknown key) goes through and finds nothing, as before;
-- a write for an unknown customer is refused.
--
-- What the routines behind them read and write with their own definer's rights:
--   pr_ayarlar_acilis            reads the opening settings row (no secrets)
--   pr_cari_ac                   reads one customer and its representatives      checked
--   pr_resim_ac                  reads a picture table of the catalogue
--   pr_arama_sonucu              writes the search log under a package id        checked
--   pr_stok_sorgulama            reads the catalogue, prices for a customer      checked (1)
--   pr_hzl                       reads the catalogue (the catalogue account's rights)
--   pr_proforma_stok             reads the catalogue, prices one item            (1)
--   pr_proforma_duzeltme         arithmetic only
--   pr_sepete_ekle,              write basket lines and their keys for a         checked
--   pr_sepete_liste_ekle         customer, under a representative's login code
--   fn_sepet_stok_satiri,        count a customer's basket lines                 checked
--   fn_sepette_urun_varmi
--   fn_cari_kodundan_musteri_adi a customer's title: empty for other customers
--   fn_cari_pasif_tedarikci_listesi  a customer's passive suppliers              checked
--   fn_siparis_dis_plasiyer_artis    an order's outside representative           checked
--   fn_web_cari_kod_sifrele      the opaque code of a portal address
--   the other functions          read the catalogue only
-- (1) a customer login prices with its own group and special codes (erisim_musteri), whatever
--     codes the call names; a representative with the codes he names.

delimiter $$

create or replace definer = 'dervani_sahip'@'localhost' procedure `{istemci}`.pr_ayarlar_acilis()
    sql security definer reads sql data
begin
    call `{veri}`.pr_ayarlar_acilis();
end$$

create or replace definer = 'dervani_sahip'@'localhost' procedure `{istemci}`.pr_cari_ac(in p_cari_artis int)
    sql security definer reads sql data
begin
    if exists (select 1 from `{veri}`.cari c where c.artis = p_cari_artis) then
        call `{veri}`.pr_erisim_cari_artis(p_cari_artis);
    end if;
    call `{veri}`.pr_cari_ac(p_cari_artis);
end$$

create or replace definer = 'dervani_sahip'@'localhost' procedure `{istemci}`.pr_resim_ac(
    in p_tablo varchar(100), in p_stok_artis int)
    sql security definer reads sql data
begin
    call `{veri}`.pr_resim_ac(p_tablo, p_stok_artis);
end$$

create or replace definer = 'dervani_sahip'@'localhost' procedure `{istemci}`.pr_arama_sonucu(
    in p_arama text, in p_sayi int, in p_paket_cari_id int, in p_plasiyer varchar(5))
    sql security definer modifies sql data
begin
    -- a representative who has not chosen a customer yet searches under package id 0
    if exists (select 1 from `{veri}`.cari c where c.paket_cari_id = p_paket_cari_id) and p_paket_cari_id <> 0 then
        call `{veri}`.pr_erisim_paket(p_paket_cari_id);
    end if;
    call `{veri}`.pr_arama_sonucu(p_arama, p_sayi, p_paket_cari_id, p_plasiyer);
end$$

create or replace definer = 'dervani_sahip'@'localhost' procedure `{istemci}`.pr_stok_sorgulama(
    in p_secim text, in p_sorgu longtext, in p_musteri_grup_kodu varchar(30), in p_ozel_kod varchar(30),
    in p_cari_kodu varchar(30), in p_miktar varchar(40))
    sql security definer modifies sql data
begin
    declare v_grup varchar(30);
    declare v_ozel_kod varchar(30);
    -- a customer login prices with its own codes (erisim_musteri), a representative with the
    -- codes he names (one row either way: the view is read once)
    select if(m.artis is null, p_musteri_grup_kodu, m.musteri_grup_kodu1),
           if(m.artis is null, p_ozel_kod, m.ozel_kod5)
    into v_grup, v_ozel_kod
    from (select 1) d left join `{veri}`.erisim_musteri m on true
    limit 1;
    -- prices for no customer (an empty or unknown code) use the group and special codes alone
    if exists (select 1 from `{veri}`.cari c where c.cari_kodu = p_cari_kodu) then
        call `{veri}`.pr_erisim_cari_kodu(p_cari_kodu);
    end if;
    call `{veri}`.pr_stok_sorgulama(p_secim, p_sorgu, v_grup, v_ozel_kod, p_cari_kodu, p_miktar);
end$$

create or replace definer = 'dervani_sahip'@'localhost' procedure `{istemci}`.pr_hzl(in p_kosullar longtext)
    sql security definer modifies sql data
begin
    call `{veri}`.pr_hzl(p_kosullar);
end$$

create or replace definer = 'dervani_sahip'@'localhost' procedure `{istemci}`.pr_sepete_ekle(
    in p_cari_kodu varchar(30), in p_stok_kodu varchar(30), in p_miktar double, in p_plasiyermi varchar(1),
    in p_terminal_no int, in p_cepteki double, in p_plasiyer_kodu varchar(30))
    sql security definer modifies sql data
begin
    call `{veri}`.pr_erisim_cari_kodu(p_cari_kodu);
    call `{veri}`.pr_erisim_plasiyer_kodu(p_plasiyer_kodu);
    call `{veri}`.pr_sepete_ekle(p_cari_kodu, p_stok_kodu, p_miktar, p_plasiyermi, p_terminal_no, p_cepteki,
                                 p_plasiyer_kodu);
end$$

create or replace definer = 'dervani_sahip'@'localhost' procedure `{istemci}`.pr_sepete_liste_ekle(
    in p_cari_kodu varchar(30), in p_satirlar longtext, in p_plasiyermi varchar(1), in p_terminal_no int,
    in p_plasiyer_kodu varchar(30))
    sql security definer modifies sql data
begin
    call `{veri}`.pr_erisim_cari_kodu(p_cari_kodu);
    call `{veri}`.pr_erisim_plasiyer_kodu(p_plasiyer_kodu);
    call `{veri}`.pr_sepete_liste_ekle(p_cari_kodu, p_satirlar, p_plasiyermi, p_terminal_no, p_plasiyer_kodu);
end$$

create or replace definer = 'dervani_sahip'@'localhost' procedure `{istemci}`.pr_proforma_stok(
    in p_secim text, in p_sorgu longtext, in p_musteri_grup_kodu varchar(30), in p_ozel_kod varchar(30),
    in p_miktar varchar(60), in p_isk1 varchar(60), in p_isk2 varchar(60), in p_isk3 varchar(60),
    in p_isk4 varchar(60))
    sql security definer modifies sql data
begin
    -- a customer login prices with its own group code (erisim_musteri)
    declare v_grup varchar(30) default coalesce(
        (select m.musteri_grup_kodu1 from `{veri}`.erisim_musteri m limit 1), p_musteri_grup_kodu);
    call `{veri}`.pr_proforma_stok(p_secim, p_sorgu, v_grup, p_ozel_kod, p_miktar,
                                   p_isk1, p_isk2, p_isk3, p_isk4);
end$$

create or replace definer = 'dervani_sahip'@'localhost' procedure `{istemci}`.pr_proforma_duzeltme(
    in p_miktar decimal(24,6), in p_isk1 decimal(24,6), in p_isk2 decimal(24,6), in p_isk3 decimal(24,6),
    in p_isk4 decimal(24,6), in p_fiyat decimal(24,6), in p_kdv decimal(24,6), in p_kur decimal(24,6))
    sql security definer contains sql
begin
    call `{veri}`.pr_proforma_duzeltme(p_miktar, p_isk1, p_isk2, p_isk3, p_isk4, p_fiyat, p_kdv, p_kur);
end$$

create or replace definer = 'dervani_sahip'@'localhost' function `{istemci}`.fn_web_cari_kod_sifrele(p_deger varchar(250))
    returns varchar(2100)
    sql security definer reads sql data
begin
    return `{veri}`.fn_web_cari_kod_sifrele(p_deger);
end$$

create or replace definer = 'dervani_sahip'@'localhost' function `{istemci}`.fn_ozel_karakterleri_kaldir(p_metin text)
    returns text character set utf8mb4 collate utf8mb4_general_ci
    sql security definer deterministic no sql
begin
    return `{veri}`.fn_ozel_karakterleri_kaldir(p_metin);
end$$

create or replace definer = 'dervani_sahip'@'localhost' function `{istemci}`.fn_arac_marka_grubu(p_marka varchar(50))
    returns longtext character set utf8mb4 collate utf8mb4_general_ci
    sql security definer reads sql data
begin
    return `{veri}`.fn_arac_marka_grubu(p_marka);
end$$

create or replace definer = 'dervani_sahip'@'localhost' function `{istemci}`.fn_arac_marka_ortak_model_grubu(
    p_marka varchar(50), p_model varchar(100))
    returns longtext character set utf8mb4 collate utf8mb4_general_ci
    sql security definer reads sql data
begin
    return `{veri}`.fn_arac_marka_ortak_model_grubu(p_marka, p_model);
end$$

create or replace definer = 'dervani_sahip'@'localhost' function `{istemci}`.fn_stok_oem_grubu(p_oem varchar(100))
    returns longtext character set utf8mb4 collate utf8mb4_general_ci
    sql security definer reads sql data
begin
    return `{veri}`.fn_stok_oem_grubu(p_oem);
end$$

create or replace definer = 'dervani_sahip'@'localhost' function `{istemci}`.fn_arac_marka_artis(p_marka varchar(50))
    returns int
    sql security definer reads sql data
begin
    return `{veri}`.fn_arac_marka_artis(p_marka);
end$$

create or replace definer = 'dervani_sahip'@'localhost' function `{istemci}`.fn_stok_grup_id(p_stok_kodu varchar(30))
    returns int
    sql security definer reads sql data
begin
    return `{veri}`.fn_stok_grup_id(p_stok_kodu);
end$$

create or replace definer = 'dervani_sahip'@'localhost' function `{istemci}`.fn_sepet_stok_satiri(p_cari_kodu varchar(30))
    returns int
    sql security definer reads sql data
begin
    if exists (select 1 from `{veri}`.cari c where c.cari_kodu = p_cari_kodu) then
        call `{veri}`.pr_erisim_cari_kodu(p_cari_kodu);
    end if;
    return `{veri}`.fn_sepet_stok_satiri(p_cari_kodu);
end$$

create or replace definer = 'dervani_sahip'@'localhost' function `{istemci}`.fn_sepette_urun_varmi(p_cari_kodu varchar(30))
    returns char(1)
    sql security definer reads sql data
begin
    if exists (select 1 from `{veri}`.cari c where c.cari_kodu = p_cari_kodu) then
        call `{veri}`.pr_erisim_cari_kodu(p_cari_kodu);
    end if;
    return `{veri}`.fn_sepette_urun_varmi(p_cari_kodu);
end$$

-- read over the representative's own basket rows: a customer he no longer sees keeps its
-- row there, with an empty title
create or replace definer = 'dervani_sahip'@'localhost' function `{istemci}`.fn_cari_kodundan_musteri_adi(
    p_cari_kodu varchar(30))
    returns varchar(150)
    sql security definer reads sql data
begin
    if not exists (select 1 from `{veri}`.erisim_cari e where e.cari_kodu = p_cari_kodu) then
        return '';
    end if;
    return `{veri}`.fn_cari_kodundan_musteri_adi(p_cari_kodu);
end$$

create or replace definer = 'dervani_sahip'@'localhost' function `{istemci}`.pasif_tedarikci_listesi()
    returns text character set utf8mb4 collate utf8mb4_general_ci
    sql security definer reads sql data
begin
    return `{veri}`.pasif_tedarikci_listesi();
end$$

create or replace definer = 'dervani_sahip'@'localhost' function `{istemci}`.fn_cari_pasif_tedarikci_listesi(p_cari_artis int)
    returns text character set utf8mb4 collate utf8mb4_general_ci
    sql security definer reads sql data
begin
    if exists (select 1 from `{veri}`.cari c where c.artis = p_cari_artis) then
        call `{veri}`.pr_erisim_cari_artis(p_cari_artis);
    end if;
    return `{veri}`.fn_cari_pasif_tedarikci_listesi(p_cari_artis);
end$$

create or replace definer = 'dervani_sahip'@'localhost' function `{istemci}`.fn_stok_adi(p_stok_kodu varchar(30))
    returns varchar(255)
    sql security definer reads sql data
begin
    return `{veri}`.fn_stok_adi(p_stok_kodu);
end$$

create or replace definer = 'dervani_sahip'@'localhost' function `{istemci}`.fn_siparis_dis_plasiyer_artis(p_siparis_artis int)
    returns int
    sql security definer reads sql data
begin
    if exists (select 1 from `{veri}`.siparis s where s.artis = p_siparis_artis) then
        call `{veri}`.pr_erisim_cari_artis((select s.cari_artis from `{veri}`.siparis s where s.artis = p_siparis_artis));
    end if;
    return `{veri}`.fn_siparis_dis_plasiyer_artis(p_siparis_artis);
end$$

create or replace definer = 'dervani_sahip'@'localhost' function `{istemci}`.ip_adres()
    returns varchar(60)
    sql security definer no sql
begin
    return `{veri}`.ip_adres();
end$$

create or replace definer = 'dervani_sahip'@'localhost' function `{istemci}`.fn_oem_sade(p_oem text)
    returns varchar(100)
    sql security definer deterministic no sql
begin
    return `{veri}`.fn_oem_sade(p_oem);
end$$

delimiter ;

-- a definer routine runs only when its definer may run it
grant execute on `{istemci}`.* to 'dervani_sahip'@'localhost';
