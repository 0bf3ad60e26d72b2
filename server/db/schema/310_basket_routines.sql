-- Basket routines: the insert of a mirror row with its key recorded for the client, the
-- change marks, and the equivalence group of a stock for the add dialog's panes.

delimiter $$

-- Equivalence group of a stock code (tb_kart_stok.grup_id); 0 when the stock has none or
-- does not exist.
create function fn_stok_grup_id(p_stok_kodu varchar(30))
    returns int
    reads sql data
begin
    return coalesce((select s.grup_id from tb_kart_stok s where s.stok_kodu = trim(p_stok_kodu) limit 1), 0);
end$$

-- The server a connection is on (host and port: the nodes of a cluster differ), for the basket
-- keys of trigger_artislar.
create function fn_baglanti_sunucusu()
    returns varchar(80)
    not deterministic no sql
begin
    return concat(@@hostname, ':', @@port);
end$$

-- Inserts a basket mirror row and records its key in trigger_artislar under kaynak "Sepet",
-- the terminal number, the customer code and the connection, where the client reads it back
-- with
--   select artis_no from trigger_artislar where(kaynak="Sepet") and (terminal_no=T) and (cari_kodu="C")
-- through the client schema's view, which shows a basket key only to the connection that
-- wrote it. There is one such row per customer code, terminal number and connection: each
-- insert replaces its connection's key. The rows of connections of this server that have
-- ended are removed here (each by its key, so no live client's row is locked).
-- Either the row and its key both stay, or neither: called alone (autocommit), each statement
-- commits on its own, so when the key's insert fails (a deadlock, or a cluster's certification
-- conflict on the key row, which every add of the customer and terminal writes) the row, already
-- committed, is deleted again before the failure goes on, and the caller may run the call again.
-- Should that delete fail too, the failure that goes on is not a conflict (the row may be there:
-- the client then rebuilds its basket from the mirror rather than add the line again). Called
-- inside the caller's transaction (pr_sepete_liste_ekle) the caller's rollback undoes the row.
-- The clean-up of ended connections' keys is housekeeping: called alone, its failure fails
-- nothing (the next add cleans up). One transaction around the three steps was measured on a
-- Galera cluster: its commit from inside the procedure stalled other dealers' adds up to the
-- lock wait timeout.
-- Arguments: customer code, stock code, quantity, "E" for a sales representative or "H" for a
-- customer, terminal number (-1 for a sales representative), the pocket value, and the
-- representative's login code (empty for a customer).
create procedure pr_sepete_ekle(
    in p_cari_kodu varchar(30),
    in p_stok_kodu varchar(30),
    in p_miktar double,
    in p_plasiyermi varchar(1),
    in p_terminal_no int,
    in p_cepteki double,
    in p_plasiyer_kodu varchar(30))
    modifies sql data
begin
    declare v_cari_artis int default (select c.artis from cari c where c.cari_kodu = p_cari_kodu limit 1);
    declare v_artis int default null;
    declare v_kendi_islemi boolean default (@@in_transaction = 0);
    declare exit handler for sqlexception
    begin
        if v_artis is not null and v_kendi_islemi then
            begin
                declare exit handler for sqlexception
                    signal sqlstate '45000'
                        set message_text = 'Sepet satırı yazıldı, anahtarı kaydedilemedi; sepet yeniden okunmalı.';
                delete from siparis_listesi where artis = v_artis;
            end;
        end if;
        resignal;
    end;
    if v_cari_artis is null then
        signal sqlstate '45000' set message_text = 'Sepete eklenecek cari bulunamadı.';
    end if;
    if trim(coalesce(p_stok_kodu, '')) = '' then
        signal sqlstate '45000' set message_text = 'Sepete eklenecek stok kodu boş.';
    end if;
    insert into siparis_listesi(cari_kodu, stok_kodu, miktar, plasiyermi, terminal_no, plasiyer_kodu, cepteki,
                                gonderilsinmi)
    values (p_cari_kodu, trim(p_stok_kodu), coalesce(p_miktar, 0), if(p_plasiyermi = 'E', 'E', 'H'),
            coalesce(p_terminal_no, 0), coalesce(p_plasiyer_kodu, ''), coalesce(p_cepteki, 0), 'E');
    set v_artis = last_insert_id();
    insert into trigger_artislar(kaynak, cari_artis, terminal_no, cari_kodu, artis_no, sunucu, baglanti_no)
    values ('Sepet', v_cari_artis, coalesce(p_terminal_no, 0), p_cari_kodu, v_artis, fn_baglanti_sunucusu(),
            connection_id())
    on duplicate key update artis_no = v_artis;
    begin
        declare continue handler for sqlexception
        begin
            -- in the caller's transaction a failure here may have ended that transaction
            if not v_kendi_islemi then
                resignal;
            end if;
        end;
        call pr_sepet_anahtarlari_temizle(v_cari_artis, coalesce(p_terminal_no, 0), p_cari_kodu);
    end;
end$$

-- Removes the basket keys of a customer and terminal that connections of this server wrote
-- and that have ended. Found with a plain read, removed one by one by their keys. The
-- definer (the administrator who loaded the database) sees every connection with the PROCESS
-- right; without it a live client's key could go too, and that client would then read no key
-- and rebuild its basket from the mirror.
create procedure pr_sepet_anahtarlari_temizle(in p_cari_artis int, in p_terminal_no int, in p_cari_kodu varchar(30))
    modifies sql data
begin
    declare v_bitti int default 0;
    declare v_artis int;
    declare c_eski cursor for
        select t.artis from trigger_artislar t
        where t.kaynak = 'Sepet' and t.cari_artis = p_cari_artis and t.terminal_no = p_terminal_no
          and t.cari_kodu = p_cari_kodu and t.sunucu = fn_baglanti_sunucusu() and t.baglanti_no <> connection_id()
          and t.baglanti_no not in (select p.id from information_schema.processlist p);
    declare continue handler for not found set v_bitti = 1;
    open c_eski;
    temizle: loop
        fetch c_eski into v_artis;
        if v_bitti then
            leave temizle;
        end if;
        delete from trigger_artislar where artis = v_artis;
    end loop;
    close c_eski;
end$$

-- Marks a changed basket for the clients that did not make the change. The connected login
-- (the part of user() before the "@") is the one who changed it: a customer's login is its
-- customer code, a representative's its login code. The customer is marked (kod = customer
-- code, plasiyermi "H") unless the customer changed it; every representative who keeps lines
-- in that basket (terminal -1), and the one the changed row names, is marked (kod = login
-- code, plasiyermi "E") unless that representative changed it.
create procedure pr_sepet_degisikligi_isaretle(in p_cari_kodu varchar(30), in p_plasiyer_kodu varchar(30))
    modifies sql data
begin
    declare v_giris varchar(80) default substring_index(user(), '@', 1);
    if v_giris <> p_cari_kodu then
        insert into tb_kart_sepet_islemi(kod, plasiyermi)
        select p_cari_kodu, 'H' from dual
        where not exists (select 1 from tb_kart_sepet_islemi m where m.kod = p_cari_kodu and m.plasiyermi = 'H');
    end if;
    insert into tb_kart_sepet_islemi(kod, plasiyermi)
    select distinct p.plasiyer_giris_kodu, 'E'
    from plasiyer p
    where (p.plasiyer_giris_kodu = p_plasiyer_kodu
           or p.plasiyer_giris_kodu in (select l.plasiyer_kodu from siparis_listesi l
                                        where l.cari_kodu = p_cari_kodu and l.terminal_no = -1))
      and p.plasiyer_giris_kodu <> v_giris
      and not exists (select 1 from tb_kart_sepet_islemi m
                      where m.kod = p.plasiyer_giris_kodu and m.plasiyermi = 'E');
end$$

create trigger tr_siparis_listesi_ai after insert on siparis_listesi for each row
begin
    call pr_sepet_degisikligi_isaretle(new.cari_kodu, if(new.terminal_no = -1, new.plasiyer_kodu, ''));
end$$

-- A representative's line stays the line of the representative who put it: the re-price
-- statement writes the customer's outside representative's code into plasiyer_kodu, where the
-- insert wrote the login code by which the representative's baskets are listed.
create trigger tr_siparis_listesi_bu before update on siparis_listesi for each row
begin
    if old.terminal_no = -1 and new.terminal_no = -1 and new.plasiyer_kodu <> old.plasiyer_kodu
       and exists (select 1 from plasiyer p where p.plasiyer_giris_kodu = old.plasiyer_kodu) then
        set new.plasiyer_kodu = old.plasiyer_kodu;
    end if;
end$$

create trigger tr_siparis_listesi_au after update on siparis_listesi for each row
begin
    call pr_sepet_degisikligi_isaretle(new.cari_kodu, if(new.terminal_no = -1, new.plasiyer_kodu, ''));
    if new.cari_kodu <> old.cari_kodu then
        call pr_sepet_degisikligi_isaretle(old.cari_kodu, if(old.terminal_no = -1, old.plasiyer_kodu, ''));
    end if;
end$$

create trigger tr_siparis_listesi_ad after delete on siparis_listesi for each row
begin
    call pr_sepet_degisikligi_isaretle(old.cari_kodu, if(old.terminal_no = -1, old.plasiyer_kodu, ''));
end$$

delimiter ;
