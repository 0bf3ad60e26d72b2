-- Basket routines for lists: many new mirror rows in one call, for a parts list pasted into
-- the basket.

delimiter $$

-- The mirror rows of several new basket lines, in one transaction: each row of p_satirlar (a
-- JSON array of [stok_kodu, miktar] pairs) goes through pr_sepete_ekle with the same customer,
-- plasiyermi, terminal number and representative's login code, in array order, with cepteki 0.
-- Returns one row per pair: `sira` (0-based position in the array) and `artis` (the key of its
-- mirror row). Either every row is written or none is.
create procedure pr_sepete_liste_ekle(
    in p_cari_kodu varchar(30),
    in p_satirlar longtext,
    in p_plasiyermi varchar(1),
    in p_terminal_no int,
    in p_plasiyer_kodu varchar(30))
    modifies sql data
begin
    declare v_sira int default 0;
    declare v_adet int;
    declare v_stok_kodu varchar(30);
    declare v_miktar double;
    declare exit handler for sqlexception
    begin
        rollback;
        resignal;
    end;
    if p_satirlar is null or json_valid(p_satirlar) = 0 or json_type(p_satirlar) <> 'ARRAY' then
        signal sqlstate '45000' set message_text = 'Sepete eklenecek satır listesi geçersiz.';
    end if;
    set v_adet = json_length(p_satirlar);
    drop temporary table if exists tmp_sepete_liste;
    create temporary table tmp_sepete_liste (sira int not null primary key, artis int not null);
    start transaction;
    while v_sira < v_adet do
        set v_stok_kodu = json_value(p_satirlar, concat('$[', v_sira, '][0]'));
        set v_miktar = json_value(p_satirlar, concat('$[', v_sira, '][1]'));
        call pr_sepete_ekle(p_cari_kodu, v_stok_kodu, v_miktar, p_plasiyermi, p_terminal_no, 0, p_plasiyer_kodu);
        insert into tmp_sepete_liste(sira, artis)
        select v_sira, t.artis_no from trigger_artislar t
        where t.kaynak = 'Sepet' and t.terminal_no = coalesce(p_terminal_no, 0) and t.cari_kodu = p_cari_kodu
          and t.sunucu = fn_baglanti_sunucusu() and t.baglanti_no = connection_id();
        set v_sira = v_sira + 1;
    end while;
    commit;
    select sira, artis from tmp_sepete_liste order by sira;
    drop temporary table tmp_sepete_liste;
end$$

delimiter ;

-- Old numbers are looked up by equality when a list is pasted.
create index if not exists ix_eski_numara on tb_kart_stok_eski_numara (eski_numara);
