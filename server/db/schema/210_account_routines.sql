-- Account and order routines: the keys of inserted orders and proformas for the client's
-- last-key look-up, the server's fill-ins of order, weekly-list rows, the closing of stock
-- follow-ups by an order, and the small look-ups the client calls.

delimiter $$

-- An order names its customer by row key; the special orders of the timed messages leave the
-- package id out, so it is taken from the customer.
create trigger tr_siparis_bi before insert on siparis for each row
begin
    if new.paket_cari_id = 0 and new.cari_artis <> 0 then
        set new.paket_cari_id = coalesce((select c.paket_cari_id from cari c where c.artis = new.cari_artis), 0);
    end if;
end$$

-- The key of the order just written, for the client's look-up by source "Siparis" and the
-- customer's row key.
create trigger tr_siparis_ai after insert on siparis for each row
begin
    insert into trigger_artislar(kaynak, cari_artis, artis_no)
    values ('Siparis', new.cari_artis, new.artis)
    on duplicate key update artis_no = new.artis;
end$$

-- Ordering an item closes the customer's follow-ups of it.
create trigger tr_siparis_detay_ai after insert on siparis_detay for each row
begin
    update beklemedekiler b
    join siparis s on s.artis = new.siparis_artis
    set b.kapandi = 'E', b.kapanma_zamani = now()
    where b.cari_artis = s.cari_artis and b.stok_artis = new.stok_artis and b.kapandi = 'H';
end$$

-- The key of the proforma just written, for the look-up by source "Proforma" and the package
-- customer.
create trigger tr_proforma_ai after insert on proforma for each row
begin
    insert into trigger_artislar(kaynak, cari_artis, artis_no)
    values ('Proforma', new.paket_cari_id, new.artis)
    on duplicate key update artis_no = new.artis;
end$$

-- The client deletes only the header of a proforma; its lines go with it.
create trigger tr_proforma_ad after delete on proforma for each row
begin
    delete from proforma_detay where proforma_artis = old.artis;
end$$

-- A weekly-list row carries the customer's title.
create trigger tr_haftalik_bi before insert on haftalik for each row
begin
    if new.unvani = '' then
        set new.unvani = coalesce((select c.unvani from cari c where c.cari_kodu = new.cari_kodu limit 1), '');
    end if;
end$$

-- Product name of a stock code; empty when there is no such stock.
create function if not exists fn_stok_adi(p_stok_kodu varchar(30))
    returns varchar(255)
    reads sql data
begin
    return coalesce((select s.urun_adi from tb_kart_stok s where s.stok_kodu = trim(p_stok_kodu) limit 1), '');
end$$

-- Row key of the outside sales representative of an order's customer; 0 when unknown.
create function if not exists fn_siparis_dis_plasiyer_artis(p_siparis_artis int)
    returns int
    reads sql data
begin
    return coalesce((select s.dis_plasiyer_artis from siparis s where s.artis = p_siparis_artis), 0);
end$$

delimiter ;
