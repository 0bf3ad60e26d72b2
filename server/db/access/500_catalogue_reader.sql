-- The catalogue reader dervani_katalog: the locked account that is the definer of the procedures
-- running text a client sent (pr_katalog_sorgusu, pr_katalog_sorgusu_denetle, pr_hzl,
-- pr_stok_kod_adaylari, pr_resim_ac: schema/130, 140 and 160), so that such text can read the
-- catalogue and nothing else. One account per server; its rights are given per data schema.
--
-- The routines of the data schema name it as their definer before this file makes it on a new
-- server; nothing calls them before the load ends.

create user if not exists 'dervani_katalog'@'localhost' account lock;

delimiter $$

-- The rights of dervani_katalog on the data schema: reading the search tables and views, the
-- look-ups of pr_stok_kod_adaylari and pr_hzl (with the OEM numbers), the catalogue's own
-- settings (tb_kart_katalog_ayar) and the picture tables; running the functions an item
-- query may name and its own procedures; temporary tables; its sessions' deadlines
-- (tb_kart_katalog_calisan). Nothing on customers, other settings, discounts, prices,
-- baskets, orders or proformas. A database loaded again under the same name keeps the rights
-- an earlier load gave, so the database-wide ones are taken back first. (A picture table
-- registered later in tb_kart_resim_tablolari needs its own "grant select", or this file
-- applied again: server/db/load --access-only.)
begin not atomic
    declare v_hesap varchar(40) default '''dervani_katalog''@''localhost''';
    declare v_vt varchar(70) default '`{veri}`';
    execute immediate concat('grant select on ', v_vt, '.* to ', v_hesap);
    execute immediate concat('revoke all privileges on ', v_vt, '.* from ', v_hesap);
    execute immediate concat('grant create temporary tables on ', v_vt, '.* to ', v_hesap);
    execute immediate concat('grant select, insert, delete on ', v_vt, '.`tb_kart_katalog_calisan` to ', v_hesap);
    for t in (select 'tb_kart_memory_stok' as ad
              union all select 'vw_memory_stok'
              union all select 'tb_kart_memory_stok_araclar'
              union all select 'vw_stok_arac_listesi'
              union all select 'tb_kart_memory_stok_kod_parca'
              union all select 'tb_kart_memory_hzl'
              union all select 'tb_kart_memory_hzl_kod'
              union all select 'tb_kart_memory_hzl_oem'
              union all select 'tb_kart_stok_oem'
              union all select 'tb_kart_katalog_ayar'
              union all select 'tb_kart_resim_tablolari'
              union all select r.tablo_adi from `{veri}`.tb_kart_resim_tablolari r) do
        execute immediate concat('grant select on ', v_vt, '.`', replace(t.ad, '`', '``'), '` to ', v_hesap);
    end for;
    for f in (select 'fn_arama_metni' as ad
              union all select 'fn_ozel_karakterleri_kaldir'
              union all select 'fn_komut_ayiraci_varmi'
              union all select 'fn_katalog_sorgu_siniri'
              union all select 'fn_katalog_sorgu_basi'
              union all select 'fn_katalog_sure_mesaji') do
        execute immediate concat('grant execute on function ', v_vt, '.`', f.ad, '` to ', v_hesap);
    end for;
    for r in (select 'pr_katalog_sorgusu' as ad
              union all select 'pr_katalog_sorgusu_denetle'
              union all select 'pr_hzl'
              union all select 'pr_stok_kod_adaylari'
              union all select 'pr_resim_ac') do
        execute immediate concat('grant execute on procedure ', v_vt, '.`', r.ad, '` to ', v_hesap);
    end for;
end$$

delimiter ;
