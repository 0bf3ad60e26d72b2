-- Stock pictures (pr_resim_ac, run with the catalogue's own rights) and the search log.
--
-- Literals in these routines take the database's collation, as their text variables do.
set names utf8mb4 collate utf8mb4_turkish_ci;

delimiter $$

-- A stock picture: its file extension (`uzantisi`, "jpg" or "bmp") and bytes (`resim`) from
-- the picture table the item names. A table that is not a registered picture table, or an
-- item without a picture there, gives no row.
create definer = 'dervani_katalog'@'localhost' procedure pr_resim_ac(in p_tablo varchar(100), in p_stok_artis int)
    sql security definer
    reads sql data
begin
    declare v_tablo varchar(64) default
        (select r.tablo_adi from tb_kart_resim_tablolari r where r.tablo_adi = trim(p_tablo) limit 1);
    if v_tablo is null then
        select cast('' as char(5)) as uzantisi, cast('' as binary) as resim from dual where 1 = 0;
    else
        execute immediate concat('select uzantisi, resim from `', v_tablo, '` where stok_artis = ?')
            using p_stok_artis;
    end if;
end$$

-- Search log: the search text, the number of rows found, the customer's package id, "E" for
-- a sales representative's search, and the client's address.
create procedure pr_arama_sonucu(in p_arama text, in p_sayi int, in p_paket_cari_id int, in p_plasiyer varchar(5))
    modifies sql data
begin
    insert into tb_kart_arama_gecmisi(arama, sonuc_sayisi, paket_cari_id, plasiyermi, ip_adres)
    values (left(trim(coalesce(p_arama, '')), 255), coalesce(p_sayi, 0), coalesce(p_paket_cari_id, 0),
            if(coalesce(p_plasiyer, '') = 'E', 'E', 'H'), left(ip_adres(), 60));
end$$

delimiter ;

set names utf8mb4;
