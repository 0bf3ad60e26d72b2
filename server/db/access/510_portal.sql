-- The portal's account `dervani_portal`: reads the tables its pages show (server/portal: the
-- statements of its pages; a page that reads another table needs it added here), of `cari` and
-- `plasiyer` every column but the password digests; runs the catalogue procedure and the
-- functions its pages call; checks and changes a password only through the password form's
-- routine. Nothing else of the data schema, nothing of the client schema.
--
-- Its password is the session's @dervani_portal_sifresi (server/db/load sets it from
-- --portal-password, through standard input). Rights an earlier load gave on this data schema
-- go first.

delimiter $$

begin not atomic
    declare v_hesap varchar(40) default '''dervani_portal''@''%''';
    if @dervani_portal_sifresi is null then
        signal sqlstate '45000' set message_text = 'set @dervani_portal_sifresi to the portal''s password first';
    end if;
    execute immediate concat('create user if not exists ', v_hesap, ' identified by ', quote(@dervani_portal_sifresi));
    execute immediate concat('alter user ', v_hesap, ' identified by ', quote(@dervani_portal_sifresi));
    -- (a cursor reads its rows before the first revoke changes these tables)
    for r in (select concat('revoke all privileges on `', Db, '`.* from ', v_hesap) as komut
              from mysql.db where Db = '{veri}' and User = 'dervani_portal'
              union
              select distinct concat('revoke all privileges on `', Db, '`.`', Table_name, '` from ', v_hesap)
              from mysql.tables_priv where Db = '{veri}' and User = 'dervani_portal'
              union
              select distinct concat('revoke all privileges on `', Db, '`.`', Table_name, '` from ', v_hesap)
              from mysql.columns_priv where Db = '{veri}' and User = 'dervani_portal'
              union
              select distinct concat('revoke execute on ', lower(Routine_type), ' `', Db, '`.`', Routine_name, '` from ',
                                     v_hesap)
              from mysql.procs_priv where Db = '{veri}' and User = 'dervani_portal') do
        execute immediate r.komut;
    end for;
end$$

delimiter ;

grant select on `{veri}`.`ayarlar` to 'dervani_portal'@'%';
grant select on `{veri}`.`banka_hesaplari` to 'dervani_portal'@'%';
grant select on `{veri}`.`beklemedekiler` to 'dervani_portal'@'%';
grant select on `{veri}`.`cari_hareket` to 'dervani_portal'@'%';
grant select on `{veri}`.`cek_senet` to 'dervani_portal'@'%';
grant select on `{veri}`.`doviz_kurlari` to 'dervani_portal'@'%';
grant select on `{veri}`.`fatura` to 'dervani_portal'@'%';
grant select on `{veri}`.`fatura_detay` to 'dervani_portal'@'%';
grant select on `{veri}`.`haftalik` to 'dervani_portal'@'%';
grant select on `{veri}`.`merkez_bankasi_kurlari` to 'dervani_portal'@'%';
grant select on `{veri}`.`proforma` to 'dervani_portal'@'%';
grant select on `{veri}`.`proforma_detay` to 'dervani_portal'@'%';
grant select on `{veri}`.`siparis` to 'dervani_portal'@'%';
grant select on `{veri}`.`siparis_detay` to 'dervani_portal'@'%';
grant select on `{veri}`.`stok_bekleme_listesi` to 'dervani_portal'@'%';
grant select on `{veri}`.`tb_kart_arac_motor` to 'dervani_portal'@'%';
grant select on `{veri}`.`tb_kart_arama_gecmisi` to 'dervani_portal'@'%';
grant select on `{veri}`.`tb_kart_cari_iskonto` to 'dervani_portal'@'%';
grant select on `{veri}`.`tb_kart_cari_pasif_tedarikci` to 'dervani_portal'@'%';
grant select on `{veri}`.`tb_kart_fiyat_degisiklik` to 'dervani_portal'@'%';
grant select on `{veri}`.`tb_kart_memory_stok` to 'dervani_portal'@'%';
grant select on `{veri}`.`tb_kart_memory_stok_araclar` to 'dervani_portal'@'%';
grant select on `{veri}`.`tb_kart_musteri_grup_iskonto` to 'dervani_portal'@'%';
grant select on `{veri}`.`tb_kart_ozel_kod_iskonto` to 'dervani_portal'@'%';
grant select on `{veri}`.`tb_kart_stok` to 'dervani_portal'@'%';
grant select on `{veri}`.`tb_kart_stok_arac` to 'dervani_portal'@'%';
grant select on `{veri}`.`tb_kart_stok_bakiye` to 'dervani_portal'@'%';
grant select on `{veri}`.`tb_kart_stok_bilgi_paylasimi` to 'dervani_portal'@'%';
grant select on `{veri}`.`tb_kart_stok_eski_numara` to 'dervani_portal'@'%';
grant select on `{veri}`.`tb_kart_stok_oem` to 'dervani_portal'@'%';
grant select on `{veri}`.`tb_kart_stok_ozellik` to 'dervani_portal'@'%';
grant select on `{veri}`.`tb_kart_tedarikci` to 'dervani_portal'@'%';
grant select on `{veri}`.`vw_sevk_edilemeyenler` to 'dervani_portal'@'%';

-- `cari` and `plasiyer`: every column but the password digests (`sifre`, `sifre2`, ...)
delimiter $$

begin not atomic
    for t in (select table_name as ad,
                     group_concat(concat('`', column_name, '`') order by ordinal_position) as kolonlar
              from information_schema.columns
              where table_schema = '{veri}' and table_name in ('cari', 'plasiyer')
                and column_name not regexp '^sifre[0-9]*$'
              group by table_name) do
        execute immediate concat('grant select (', t.kolonlar, ') on `{veri}`.`', t.ad, '` to ''dervani_portal''@''%''');
    end for;
end$$

delimiter ;

grant execute on procedure `{veri}`.`pr_stok_sorgulama` to 'dervani_portal'@'%';
grant execute on function `{veri}`.`pasif_tedarikci_listesi` to 'dervani_portal'@'%';
grant execute on function `{veri}`.`fn_cari_pasif_tedarikci_listesi` to 'dervani_portal'@'%';
grant execute on function `{veri}`.`fn_oem_sade` to 'dervani_portal'@'%';
grant execute on function `{veri}`.`fn_portal_sifre_terminali` to 'dervani_portal'@'%';
grant execute on procedure `{veri}`.`pr_portal_sifre_degistir` to 'dervani_portal'@'%';
