-- Proforma routines: the pricing of a proforma line (pr_proforma_stok for a stock that is
-- added, pr_proforma_duzeltme after one of a line's values was edited) and the guard that
-- keeps a customer's login to its own proformas. The arithmetic is in server/db/PROFORMA.md.
set names utf8mb4 collate utf8mb4_turkish_ci;

delimiter $$

-- A number argument sent as text ("12.5", "1E-6"): null when it is not a decimal number.
create function fn_proforma_sayi(p_metin varchar(60))
    returns decimal(24,6)
    deterministic no sql
begin
    if p_metin is null
       or trim(p_metin) not regexp '^[+-]?([0-9]+([.][0-9]*)?|[.][0-9]+)([eE][+-]?[0-9]+)?$' then
        return null;
    end if;
    return cast(cast(trim(p_metin) as double) as decimal(24,6));
end$$

-- The net unit price with VAT of a line, round(net / quantity × (100 + VAT) / 100, 2), with
-- the quotient taken exactly: a division of decimals keeps only a few more digits than its
-- operands, so 13.45 / 12 × 1.2 came out as 1.3449999… and was rounded down where the exact
-- 1.345 rounds up. Here the half is added to the exact numerator and the integer part taken
-- with a remainder (exact on decimals). 0 for a quantity of 0.
create function fn_proforma_birim_net_kdvli(p_net decimal(30,6), p_miktar decimal(24,6), p_kdv decimal(24,6))
    returns decimal(30,2)
    deterministic no sql
begin
    declare v_pay decimal(65,12);
    declare v_payda decimal(65,12);
    declare v_tam decimal(65,0);
    if p_miktar is null or p_miktar = 0 then
        return 0;
    end if;
    -- kuruş = net × (100 + VAT) / quantity, rounded half away from zero
    set v_pay = 2 * abs(p_net * (100 + p_kdv)) + abs(p_miktar);
    set v_payda = 2 * abs(p_miktar);
    set v_tam = (v_pay - mod(v_pay, v_payda)) / v_payda;
    return sign(p_net * (100 + p_kdv)) * sign(p_miktar) * v_tam / 100;
end$$

-- Refuses a quantity, discount, VAT rate or price the line cannot be priced with.
create procedure pr_proforma_denetle(
    in p_miktar decimal(24,6),
    in p_isk1 decimal(24,6), in p_isk2 decimal(24,6), in p_isk3 decimal(24,6), in p_isk4 decimal(24,6),
    in p_kdv decimal(24,6))
    deterministic no sql
begin
    if p_miktar is null or p_miktar < 0 then
        signal sqlstate '45000' set message_text = 'Proforma satırının miktarı geçersiz.';
    end if;
    if p_isk1 is null or p_isk2 is null or p_isk3 is null or p_isk4 is null
       or least(p_isk1, p_isk2, p_isk3, p_isk4) < 0 or greatest(p_isk1, p_isk2, p_isk3, p_isk4) > 100 then
        signal sqlstate '45000' set message_text = 'İskonto oranları 0 ile 100 arasında olmalıdır.';
    end if;
    if p_kdv is null or p_kdv < 0 or p_kdv > 100 then
        signal sqlstate '45000' set message_text = 'Kdv oranı 0 ile 100 arasında olmalıdır.';
    end if;
end$$

-- Prices the first stock the item query finds for a new proforma line.
--   p_secim        the select list: 'select distinct artis' (or 'select  artis')
--   p_sorgu        the rest of the item query: ' from vw_memory_stok where(stok_kodu="...")'
--   p_musteri_grup_kodu  the customer's group code (the default first discount)
--   p_ozel_kod     '0' from the client (no special-code discount on proformas)
--   p_miktar       the quantity, a decimal number with "."
--   p_isk1..4      the discounts typed in the quantity dialog, in per cent
-- When all four typed discounts are 0 the line gets the customer's group discount for the
-- item's product group as its first discount (as the catalogue gives it) and 0 for the
-- others; otherwise the four typed discounts as they are. Returns one row, or none when the
-- query finds no stock. The item query runs in pr_katalog_sorgusu (the catalogue's rights
-- only, under its time limit); the pricing here runs no text of the client.
create procedure pr_proforma_stok(
    in p_secim text,
    in p_sorgu longtext,
    in p_musteri_grup_kodu varchar(30),
    in p_ozel_kod varchar(30),
    in p_miktar varchar(60),
    in p_isk1 varchar(60),
    in p_isk2 varchar(60),
    in p_isk3 varchar(60),
    in p_isk4 varchar(60))
    sql security definer
    modifies sql data
begin
    declare v_miktar decimal(24,6) default fn_proforma_sayi(p_miktar);
    declare v_isk1 decimal(24,6) default fn_proforma_sayi(p_isk1);
    declare v_isk2 decimal(24,6) default fn_proforma_sayi(p_isk2);
    declare v_isk3 decimal(24,6) default fn_proforma_sayi(p_isk3);
    declare v_isk4 decimal(24,6) default fn_proforma_sayi(p_isk4);
    declare v_grup varchar(30) default coalesce(p_musteri_grup_kodu, '');
    declare v_artis int default null;
    -- no stock found: the row is simply not there
    declare continue handler for not found set v_artis = v_artis;

    call pr_katalog_sorgusu_denetle(p_secim, p_sorgu);
    call pr_proforma_denetle(v_miktar, v_isk1, v_isk2, v_isk3, v_isk4, 0);

    drop temporary table if exists tmp_proforma_stok;
    create temporary table tmp_proforma_stok (
        sira int not null auto_increment primary key,
        artis int not null
    ) engine=memory;
    call pr_katalog_sorgusu('tmp_proforma_stok', p_secim, p_sorgu);
    select t.artis into v_artis from tmp_proforma_stok t order by t.sira limit 1;
    drop temporary table tmp_proforma_stok;

    if v_isk1 = 0 and v_isk2 = 0 and v_isk3 = 0 and v_isk4 = 0 and v_grup <> '' then
        select coalesce(i1.iskonto, i1g.iskonto, 0) into v_isk1
        from tb_kart_stok s
        left join tb_kart_musteri_grup_iskonto i1 on i1.musteri_grup_kodu = v_grup and i1.grubu = s.grubu
        left join tb_kart_musteri_grup_iskonto i1g on i1g.musteri_grup_kodu = v_grup and i1g.grubu = ''
        where s.artis = v_artis;
    end if;

    select x.artis, x.stok_kodu, x.urun_adi, x.birimi, x.kdv, x.standart_liste_fiyati, x.kur,
           x.isk1 as musteri_iskontosu1, x.isk2 as musteri_iskontosu2,
           x.isk3 as musteri_iskontosu3, x.isk4 as musteri_iskontosu4,
           x.paket_stok_id, x.tedarikci,
           x.fiyat_tl as birim_liste_fiyati_tl,
           x.n1 as d_net_doviz_fiyati1, x.n2 as d_net_doviz_fiyati2,
           x.n3 as d_net_doviz_fiyati3, x.n4 as d_net_doviz_fiyati4,
           x.n4 + round(x.n4 * x.kdv / 100, 2) as d_net_doviz_fiyati_kdvli,
           x.resim_varmi,
           fn_proforma_birim_net_kdvli(x.n4, x.miktar, x.kdv) as grid_net_fiyat_kdvli,
           round(x.n4 * x.kdv / 100, 2) as kdv_tutar,
           x.resim_tablo_adi,
           x.c4 as doviz_tutar_kdvsiz,
           x.brut as tl_tutar
    from (
        select y.*,
               round(y.n3 * (100 - y.isk4) / 100, 2) as n4,
               round(y.c3 * (100 - y.isk4) / 100, 4) as c4
        from (
            select z.*,
                   round(z.n2 * (100 - z.isk3) / 100, 2) as n3,
                   round(z.c2 * (100 - z.isk3) / 100, 4) as c3
            from (
                select w.*,
                       round(w.n1 * (100 - w.isk2) / 100, 2) as n2,
                       round(w.c1 * (100 - w.isk2) / 100, 4) as c2
                from (
                    select v.*,
                           round(v.brut * (100 - v.isk1) / 100, 2) as n1,
                           round(v.c0 * (100 - v.isk1) / 100, 4) as c1
                    from (
                        select s.artis, s.stok_kodu, s.urun_adi, s.birimi, s.kdv,
                               s.fiyat1 as standart_liste_fiyati, coalesce(k.kur, 1) as kur,
                               s.paket_stok_id, s.tedarikci, m.resim_varmi, m.resim_tablo_adi,
                               v_miktar as miktar,
                               cast(v_isk1 as decimal(9,4)) as isk1, cast(v_isk2 as decimal(9,4)) as isk2,
                               cast(v_isk3 as decimal(9,4)) as isk3, cast(v_isk4 as decimal(9,4)) as isk4,
                               round(s.fiyat1 * coalesce(k.kur, 1), 2) as fiyat_tl,
                               round(round(s.fiyat1 * coalesce(k.kur, 1), 2) * v_miktar, 2) as brut,
                               round(s.fiyat1 * v_miktar, 4) as c0
                        from tb_kart_stok s
                        join tb_kart_memory_stok m on m.artis = s.artis
                        left join doviz_kurlari k on k.para_id = s.fiyat1_para_id
                        where s.artis = v_artis
                    ) v
                ) w
            ) z
        ) y
    ) x;
end$$

-- Prices a proforma line again after one of its values was edited. Arguments in order:
-- quantity, the four discounts (per cent, applied in turn), the list price in the item's
-- currency, the VAT rate (per cent) and the exchange rate (lira per unit; 0 or less counts
-- as 1, a line typed by hand in lira). Returns one row with the single net figure (after all
-- four discounts) in d_net_doviz_fiyati1.
create procedure pr_proforma_duzeltme(
    in p_miktar decimal(24,6),
    in p_isk1 decimal(24,6),
    in p_isk2 decimal(24,6),
    in p_isk3 decimal(24,6),
    in p_isk4 decimal(24,6),
    in p_fiyat decimal(24,6),
    in p_kdv decimal(24,6),
    in p_kur decimal(24,6))
    sql security invoker
    deterministic contains sql
begin
    declare v_kur decimal(24,6) default if(p_kur is null or p_kur <= 0, 1, p_kur);
    declare v_fiyat decimal(24,6) default coalesce(p_fiyat, 0);
    declare v_fiyat_tl decimal(24,6);
    declare v_brut decimal(24,6);
    declare v_net decimal(24,6);
    declare v_doviz decimal(24,6);
    declare v_kdv_tutar decimal(24,6);

    call pr_proforma_denetle(p_miktar, p_isk1, p_isk2, p_isk3, p_isk4, p_kdv);
    set v_fiyat_tl = round(v_fiyat * v_kur, 2);
    set v_brut = round(v_fiyat_tl * p_miktar, 2);
    set v_net = round(round(round(round(v_brut * (100 - p_isk1) / 100, 2) * (100 - p_isk2) / 100, 2)
                            * (100 - p_isk3) / 100, 2) * (100 - p_isk4) / 100, 2);
    set v_doviz = round(round(round(round(round(v_fiyat * p_miktar, 4) * (100 - p_isk1) / 100, 4)
                                    * (100 - p_isk2) / 100, 4) * (100 - p_isk3) / 100, 4) * (100 - p_isk4) / 100, 4);
    set v_kdv_tutar = round(v_net * p_kdv / 100, 2);

    select cast(v_fiyat_tl as decimal(18,2)) as birim_liste_fiyati_tl,
           cast(v_net as decimal(18,2)) as d_net_doviz_fiyati1,
           cast(v_net + v_kdv_tutar as decimal(18,2)) as d_net_doviz_fiyati_kdvli,
           cast(fn_proforma_birim_net_kdvli(v_net, p_miktar, p_kdv) as decimal(18,2)) as grid_net_fiyat_kdvli,
           cast(v_kdv_tutar as decimal(18,2)) as kdv_tutar,
           cast(v_doviz as decimal(18,4)) as doviz_tutar_kdvsiz,
           cast(v_brut as decimal(18,2)) as tl_tutar;
end$$

-- The package customer whose proformas the connected login may write: the customer's own for
-- a customer login; null (any) for a sales representative's login and for the server's own
-- accounts, which are not customers.
create function fn_proforma_yetkili_paket()
    returns int
    reads sql data
begin
    declare v_giris varchar(80) default substring_index(user(), '@', 1);
    return (select c.paket_cari_id from cari c where c.cari_kodu = v_giris
            and not exists (select 1 from plasiyer p where p.plasiyer_giris_kodu = v_giris)
            limit 1);
end$$

create procedure pr_proforma_sahibi_denetle(p_paket_cari_id int)
    reads sql data
begin
    declare v_yetkili int default fn_proforma_yetkili_paket();
    if v_yetkili is not null and v_yetkili <> coalesce(p_paket_cari_id, 0) then
        signal sqlstate '45000' set message_text = 'Bu proforma başka bir müşteriye ait.';
    end if;
end$$

create trigger tr_proforma_bi before insert on proforma for each row
begin
    call pr_proforma_sahibi_denetle(new.paket_cari_id);
end$$

create trigger tr_proforma_bu before update on proforma for each row
begin
    call pr_proforma_sahibi_denetle(old.paket_cari_id);
    call pr_proforma_sahibi_denetle(new.paket_cari_id);
end$$

create trigger tr_proforma_bd before delete on proforma for each row
begin
    call pr_proforma_sahibi_denetle(old.paket_cari_id);
end$$

-- Lines are written under a header of the login's own package customer.
create trigger tr_proforma_detay_bi before insert on proforma_detay for each row
begin
    call pr_proforma_sahibi_denetle(
        coalesce((select p.paket_cari_id from proforma p where p.artis = new.proforma_artis), -1));
end$$

-- A line that still has its header is removed only by the header's customer (the lines of a
-- removed header go with it).
create trigger tr_proforma_detay_bd before delete on proforma_detay for each row
begin
    declare v_paket int default (select p.paket_cari_id from proforma p where p.artis = old.proforma_artis);
    if v_paket is not null then
        call pr_proforma_sahibi_denetle(v_paket);
    end if;
end$$

delimiter ;
