-- Catalogue pricing: the priced item query pr_stok_sorgulama (rules in server/db/PRICING.md) and
-- the display text of a price. The pricing reads discounts and exchange rates as the
-- administrator who loaded the database, and runs no client text itself: the item query runs
-- in pr_katalog_sorgusu (130_catalogue_query_routines.sql).
--
-- Literals in these routines take the database's collation, as their text variables do.
set names utf8mb4 collate utf8mb4_turkish_ci;

delimiter $$

-- The display text of a price in a field of 10 characters (the basket keeps no more): the
-- amount with two decimals and the currency's sign ("1.247,08 ₺", "9.999,99 €"); from where two
-- decimals would not fit (10.000 up) the amount in whole units ("10.106 €", "123.457 ₺"); the
-- blank before the sign goes last ("1.234.567₺"). The lira's sign stands for "TL".
create function fn_fiyat_goruntu(p_tutar decimal(20,4), p_sembol varchar(5))
    returns varchar(40) character set utf8mb4
    deterministic no sql
begin
    declare v_sembol varchar(5) character set utf8mb4 default if(p_sembol = 'TL', _utf8mb4 0xE282BA, p_sembol);
    declare v_metin varchar(40) character set utf8mb4 default format(p_tutar, 2, 'tr_TR');
    if char_length(v_metin) + 1 + char_length(v_sembol) > 10 then
        set v_metin = format(p_tutar, 0, 'tr_TR');
    end if;
    if char_length(v_metin) + 1 + char_length(v_sembol) > 10 then
        return concat(v_metin, v_sembol);
    end if;
    return concat(v_metin, ' ', v_sembol);
end$$

-- The catalogue item query, priced for a customer and a quantity.
--   p_secim        select list of the item query: exactly "select  artis" or
--                  "select distinct artis"
--   p_sorgu        the rest of the item query: source, conditions, order, limit; one
--                  statement (no ";" outside quoted literals)
--   p_musteri_grup_kodu, p_ozel_kod, p_cari_kodu   the customer's group code, special code
--                  and customer code (discounts 1, 2 and 3)
--   p_miktar       the quantity to price, a decimal number with "."
-- Returns one priced row per item found, in the order of the item query. The pricing rules
-- are in server/db/PRICING.md. The item query may name fn_ozel_karakterleri_kaldir(urun_adi);
-- it reads the precomputed column urun_adi_sade instead, which holds that value. The item
-- query runs in pr_katalog_sorgusu (the catalogue's rights only, under the time limit); the
-- pricing here, as the administrator, runs no text of the client.
create procedure pr_stok_sorgulama(
    in p_secim text,
    in p_sorgu longtext,
    in p_musteri_grup_kodu varchar(30),
    in p_ozel_kod varchar(30),
    in p_cari_kodu varchar(30),
    in p_miktar varchar(40))
    sql security definer
    modifies sql data
begin
    declare v_miktar decimal(24,6);
    declare v_sorgu longtext;
    declare v_grup varchar(30) default coalesce(p_musteri_grup_kodu, '');
    declare v_ozel_kod varchar(30) default coalesce(p_ozel_kod, '');
    declare v_cari_kodu varchar(30) default coalesce(p_cari_kodu, '');
    declare v_eslesmez tinyint default 0;
    declare v_aday_sorgu longtext;
    declare v_in_esigi bigint default @@session.in_predicate_conversion_threshold;
    declare v_isk1_genel decimal(5,2);
    declare v_isk2_genel decimal(5,2);
    declare v_isk3_genel decimal(5,2);
    -- The whole call runs under the catalogue time limit (registered for ev_katalog_sure_siniri
    -- below), prices at most fiyat_satir_siniri rows, and keeps its tables in memory within the
    -- server's own limits, whatever the session's values say.
    declare v_sinir int default fn_katalog_sorgu_siniri();
    declare v_bitis decimal(20,6) default unix_timestamp(sysdate(6)) + v_sinir;
    declare v_mesaj varchar(128) default fn_katalog_sure_mesaji(v_sinir);
    declare v_satir_siniri int default coalesce((select a.fiyat_satir_siniri from tb_kart_katalog_ayar a
                                                 where a.artis = 1), 100000);
    declare v_heap bigint unsigned default @@session.max_heap_table_size;
    declare v_tmp bigint unsigned default @@session.tmp_table_size;
    -- A word with a letter outside the single-byte search texts cannot occur in them: the
    -- query finds nothing (instead of failing on the mixed character sets).
    declare continue handler for 1267
    begin
        if convert(convert(v_sorgu using latin5) using utf8mb4) = binary v_sorgu then
            resignal;
        end if;
        set v_eslesmez = 1;
    end;
    declare exit handler for sqlexception
    begin
        declare v_kod int;
        get diagnostics condition 1 v_kod = mysql_errno;
        set session max_heap_table_size = v_heap, tmp_table_size = v_tmp;
        set session in_predicate_conversion_threshold = v_in_esigi;
        delete from tb_kart_katalog_calisan where baglanti = connection_id();
        drop temporary table if exists tmp_stok_aday;
        drop temporary table if exists tmp_iskonto_grup;
        drop temporary table if exists tmp_iskonto_tedarikci;
        drop temporary table if exists tmp_stok_sorgulama;
        -- a step ended at the deadline
        if v_kod = 1317 and unix_timestamp(sysdate(6)) >= v_bitis then
            signal sqlstate '45000' set message_text = v_mesaj;
        end if;
        -- more rows than the server's in-memory limit holds
        if v_kod = 1114 then
            signal sqlstate '45000' set message_text = 'Arama çok fazla ürün buldu; arama koşullarını daraltıp yeniden deneyin.';
        end if;
        resignal;
    end;

    call pr_katalog_sorgusu_denetle(p_secim, p_sorgu);
    if p_miktar is null
       or trim(p_miktar) not regexp '^[+-]?([0-9]+([.][0-9]*)?|[.][0-9]+)([eE][+-]?[0-9]+)?$' then
        signal sqlstate '45000' set message_text = 'Stok sorgusunun miktarı geçersiz.';
    end if;
    replace into tb_kart_katalog_calisan(baglanti, bitis) values (connection_id(), v_bitis);
    set session max_heap_table_size = @@global.max_heap_table_size, tmp_table_size = @@global.tmp_table_size;
    set v_miktar = cast(cast(trim(p_miktar) as double) as decimal(24,6));
    set v_sorgu = replace(p_sorgu, 'fn_ozel_karakterleri_kaldir(urun_adi)', 'urun_adi_sade');

    drop temporary table if exists tmp_stok_sorgulama;
    create temporary table tmp_stok_sorgulama (
        sira int not null auto_increment,
        artis int not null,
        fiyat1 decimal(18,4) not null default 0,
        kur decimal(12,4) not null default 1,
        kdv decimal(5,2) not null default 0,
        isk1 decimal(5,2) not null default 0,
        isk2 decimal(5,2) not null default 0,
        isk3 decimal(5,2) not null default 0,
        kmp decimal(5,2) not null default 0,
        d1 decimal(18,4) not null default 0,
        d2 decimal(18,4) not null default 0,
        d3 decimal(18,4) not null default 0,
        d4 decimal(18,4) not null default 0,
        fiyat_tl decimal(18,2) not null default 0,
        fiyat_tl_kdv decimal(18,2) not null default 0,
        birim_net_tl decimal(18,2) not null default 0,
        birim_net_tl_kdv decimal(18,2) not null default 0,
        brut_tutar decimal(18,2) not null default 0,
        net_tutar decimal(18,2) not null default 0,
        kdv_tutar decimal(18,2) not null default 0,
        kampanya_fiyati decimal(18,2) not null default 0,
        para_maske varchar(5) not null default 'TL',
        sembol varchar(5) not null default 'TL',
        primary key (sira) using btree
    ) engine=memory;

    -- A search by stock code reads only the items whose codes hold the searched word's pieces.
    call pr_stok_kod_adaylari(v_sorgu, v_aday_sorgu);
    if v_aday_sorgu is not null then
        set v_sorgu = v_aday_sorgu;
    end if;
    -- A long group list ("grup_id in(...)" of the OEM and vehicle searches) is read as ranges of
    -- the group index, in order, up to the row limit, rather than joined as a table of values.
    set session in_predicate_conversion_threshold = 0;
    call pr_katalog_sorgusu('tmp_stok_sorgulama', p_secim, v_sorgu);
    set session in_predicate_conversion_threshold = v_in_esigi;
    drop temporary table if exists tmp_stok_aday;
    if v_eslesmez = 1 then
        delete from tmp_stok_sorgulama;
    end if;
    if (select count(*) from tmp_stok_sorgulama) > v_satir_siniri then
        signal sqlstate '45000' set message_text = 'Arama çok fazla ürün buldu; arama koşullarını daraltıp yeniden deneyin.';
    end if;

    -- The customer's discounts by product group and by supplier, in tables in memory: each
    -- priced row looks its discounts up there (a search may price tens of thousands of rows).
    -- The rows without a group or supplier (the code's general discount) are read once.
    drop temporary table if exists tmp_iskonto_grup;
    create temporary table tmp_iskonto_grup (
        grubu varchar(100) not null,
        iskonto decimal(5,2) not null,
        primary key (grubu) using hash
    ) engine=memory;
    drop temporary table if exists tmp_iskonto_tedarikci;
    create temporary table tmp_iskonto_tedarikci (
        tedarikci varchar(30) not null,
        isk2 decimal(5,2),
        isk3 decimal(5,2),
        primary key (tedarikci) using hash
    ) engine=memory;
    if v_grup <> '' then
        insert into tmp_iskonto_grup(grubu, iskonto)
        select grubu, iskonto from tb_kart_musteri_grup_iskonto where musteri_grup_kodu = v_grup and grubu <> '';
        set v_isk1_genel = (select iskonto from tb_kart_musteri_grup_iskonto
                            where musteri_grup_kodu = v_grup and grubu = '');
    end if;
    if v_ozel_kod <> '' then
        insert into tmp_iskonto_tedarikci(tedarikci, isk2)
        select tedarikci, iskonto from tb_kart_ozel_kod_iskonto where ozel_kod = v_ozel_kod and tedarikci <> '';
        set v_isk2_genel = (select iskonto from tb_kart_ozel_kod_iskonto
                            where ozel_kod = v_ozel_kod and tedarikci = '');
    end if;
    if v_cari_kodu <> '' then
        insert into tmp_iskonto_tedarikci(tedarikci, isk3)
        select tedarikci, iskonto from tb_kart_cari_iskonto where cari_kodu = v_cari_kodu and tedarikci <> ''
        on duplicate key update isk3 = values(isk3);
        set v_isk3_genel = (select iskonto from tb_kart_cari_iskonto
                            where cari_kodu = v_cari_kodu and tedarikci = '');
    end if;

    -- Inputs of each row: list price, its rate and currency, VAT, the customer's three
    -- discounts and the campaign discount.
    update tmp_stok_sorgulama t
    join tb_kart_stok s on s.artis = t.artis
    left join doviz_kurlari k on k.para_id = s.fiyat1_para_id
    left join tmp_iskonto_grup i1 on i1.grubu = s.grubu
    left join tmp_iskonto_tedarikci i23 on i23.tedarikci = s.tedarikci
    set t.fiyat1 = s.fiyat1,
        t.kur = coalesce(k.kur, 1),
        t.para_maske = coalesce(k.para_maske, 'TL'),
        t.sembol = coalesce(k.sembol, 'TL'),
        t.kdv = s.kdv,
        t.isk1 = coalesce(i1.iskonto, v_isk1_genel, 0),
        t.isk2 = coalesce(i23.isk2, v_isk2_genel, 0),
        t.isk3 = coalesce(i23.isk3, v_isk3_genel, 0),
        t.kmp = if(s.kampanya = 'A', s.kampanya_iskontosu, 0);
    drop temporary table tmp_iskonto_grup;
    drop temporary table tmp_iskonto_tedarikci;

    -- The discount steps in the list currency (4 decimals each), then lira (2 decimals).
    -- Assignments run left to right, each seeing the ones before it.
    update tmp_stok_sorgulama
    set d1 = round(fiyat1 * (100 - isk1) / 100, 4),
        d2 = round(d1 * (100 - isk2) / 100, 4),
        d3 = round(d2 * (100 - isk3) / 100, 4),
        d4 = round(d3 * (100 - kmp) / 100, 4),
        fiyat_tl = round(fiyat1 * kur, 2),
        fiyat_tl_kdv = round(fiyat_tl * (100 + kdv) / 100, 2),
        birim_net_tl = round(d4 * kur, 2),
        birim_net_tl_kdv = round(birim_net_tl * (100 + kdv) / 100, 2),
        brut_tutar = round(fiyat_tl * v_miktar, 2),
        net_tutar = round(birim_net_tl * v_miktar, 2),
        kdv_tutar = round(net_tutar * kdv / 100, 2),
        kampanya_fiyati = if(kmp > 0, round(fiyat1 * (100 - kmp) / 100, 2), 0);

    select s.artis,
           s.stok_kodu,
           s.urun_adi,
           m.resim_varmi,
           m.resim_tablo_adi,
           s.tedarikci,
           s.birimi,
           s.grubu,
           s.ozel1,
           s.ozel2,
           s.kdv,
           s.fiyat1,
           s.fiyat1_para_id,
           t.para_maske as fiyat1_para_maske,
           t.kur,
           fn_fiyat_goruntu(s.fiyat1, t.sembol) as fiyat_goruntu,
           t.fiyat_tl,
           t.fiyat_tl_kdv,
           s.kampanya,
           t.kampanya_fiyati,
           if(t.kmp > 0, s.fiyat1_para_id, 0) as kampanya_doviz_id,
           if(t.kmp > 0, fn_fiyat_goruntu(t.kampanya_fiyati, t.sembol), '') as kampanya_goruntu,
           t.kmp as kampanya_iskontosu,
           t.isk1 as musteri_iskontosu1,
           t.isk2 as musteri_iskontosu2,
           t.isk3 as musteri_iskontosu3,
           cast(0 as decimal(5,2)) as musteri_iskontosu4,
           t.d1 as d_net_doviz_fiyati1,
           t.d2 as d_net_doviz_fiyati2,
           t.d3 as d_net_doviz_fiyati3,
           t.d4 as d_net_doviz_fiyati4,
           v_miktar as miktar,
           t.birim_net_tl as grid_net_fiyat,
           t.birim_net_tl_kdv as grid_net_fiyat_kdvli,
           t.brut_tutar,
           t.net_tutar as grid_tl_fiyati,
           t.kdv_tutar,
           t.net_tutar + t.kdv_tutar as grid_tl_fiyati_kdvli,
           case when coalesce(b.bakiye, 0) > 0 then 'Var'
                when coalesce(b.yoldaki, 0) > 0 then 'Yolda'
                when s.siparis_uzerine = 'E' then 'Sipariş Üzerine'
                else 'Yok' end as durum,
           coalesce(b.bakiye, 0) as stok_bakiye,
           s.raf_yeri,
           s.yeni_urun,
           s.aktif_pasif,
           greatest(s.grup_id, 0) as grup_id,
           s.paket_stok_id,
           s.minumum_siparis_adedi,
           s.puan_orani,
           m.teknik_resim_varmi,
           m.eski_numara_varmi,
           m.esdeger_varmi,
           m.oem_kod_varmi,
           m.arac_varmi,
           m.stok_ozellik_varmi,
           m.stok_bilgi_paylasimi_varmi
    from tmp_stok_sorgulama t
    join tb_kart_stok s on s.artis = t.artis
    join tb_kart_memory_stok m on m.artis = t.artis
    left join tb_kart_stok_bakiye b on b.stok_artis = t.artis
    order by t.sira;

    drop temporary table tmp_stok_sorgulama;
    set session max_heap_table_size = v_heap, tmp_table_size = v_tmp;
    delete from tb_kart_katalog_calisan where baglanti = connection_id();
end$$

delimiter ;

set names utf8mb4;
