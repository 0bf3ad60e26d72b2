-- Routines of the sales representative's customer choice: the outside representative copied
-- onto the customer card, and the three look-ups of the dealer list and of the list of
-- customers whose basket a representative fills.

delimiter $$

-- A customer card names its outside representative by row key; code and name follow it.
create trigger tr_cari_dis_plasiyer_bi before insert on cari for each row
begin
    set new.dis_plasiyer_kodu = coalesce((select p.plasiyer_kodu from plasiyer p where p.artis = new.dis_plasiyer_artis), '');
    set new.dis_plasiyer_adi = coalesce((select p.plasiyer_adi from plasiyer p where p.artis = new.dis_plasiyer_artis), '');
end$$

create trigger tr_cari_dis_plasiyer_bu before update on cari for each row
begin
    if not (new.dis_plasiyer_artis <=> old.dis_plasiyer_artis) then
        set new.dis_plasiyer_kodu = coalesce((select p.plasiyer_kodu from plasiyer p where p.artis = new.dis_plasiyer_artis), '');
        set new.dis_plasiyer_adi = coalesce((select p.plasiyer_adi from plasiyer p where p.artis = new.dis_plasiyer_artis), '');
    end if;
end$$

-- A representative written after the cards that name it, or renamed: the cards follow.
create trigger tr_plasiyer_cari_ai after insert on plasiyer for each row
begin
    update cari set dis_plasiyer_kodu = new.plasiyer_kodu, dis_plasiyer_adi = new.plasiyer_adi
    where dis_plasiyer_artis = new.artis;
end$$

create trigger tr_plasiyer_cari_au after update on plasiyer for each row
begin
    if not (new.plasiyer_kodu <=> old.plasiyer_kodu and new.plasiyer_adi <=> old.plasiyer_adi
            and new.artis <=> old.artis) then
        update cari set dis_plasiyer_kodu = '', dis_plasiyer_adi = '' where dis_plasiyer_artis = old.artis;
        update cari set dis_plasiyer_kodu = new.plasiyer_kodu, dis_plasiyer_adi = new.plasiyer_adi
        where dis_plasiyer_artis = new.artis;
    end if;
end$$

create trigger tr_plasiyer_cari_ad after delete on plasiyer for each row
begin
    update cari set dis_plasiyer_kodu = '', dis_plasiyer_adi = '' where dis_plasiyer_artis = old.artis;
end$$

-- The number of lines in a customer's basket (its mirror rows, whoever put them).
create function fn_sepet_stok_satiri(p_cari_kodu varchar(30))
    returns int
    reads sql data
begin
    return (select count(*) from siparis_listesi l where l.cari_kodu = p_cari_kodu);
end$$

-- "E" when the customer's basket holds at least one line, else "H".
create function fn_sepette_urun_varmi(p_cari_kodu varchar(30))
    returns char(1)
    reads sql data
begin
    return if(exists (select 1 from siparis_listesi l where l.cari_kodu = p_cari_kodu), 'E', 'H');
end$$

-- The title of the customer with that code; empty when there is none.
create function fn_cari_kodundan_musteri_adi(p_cari_kodu varchar(30))
    returns varchar(150)
    reads sql data
begin
    return coalesce((select c.unvani from cari c where c.cari_kodu = p_cari_kodu limit 1), '');
end$$

delimiter ;
