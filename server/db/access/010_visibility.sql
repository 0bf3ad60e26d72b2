-- Who may see which customer. The one place that decides it, in the data schema: every
-- filtered view and every routine wrapper of the client schema asks this relation.
--
-- The login is the connected database user (`substring_index(user(), '@', 1)`): inside a
-- definer view or routine `current_user()` is the definer, `user()` stays the caller.
--   a customer login        its own customer, unless the customer is stopped (`aktif_pasif`
--                           "P") or the row is a representative's (`plasiyermi` "E"): such a
--                           login acts for nobody (the login window refuses it; the comparisons
--                           are exact, as there);
--   a sales representative  every customer when `tum_carileri_gorebilsinmi` is "E", otherwise
--                           the customers whose outside representative he is (the dealer list's
--                           own condition); nothing once his rights are revoked.
-- Every other account (the owner, root, the portal) sees no customer through it.
-- The portal judges the owner of an address key by the same rules in its own code
-- (server/portal/key_owner.h, which says where it is stricter): change both together.

create or replace sql security definer view `{veri}`.erisim_cari as
select c.artis, c.cari_kodu, c.paket_cari_id
from `{veri}`.cari c
where c.cari_kodu = substring_index(user(), '@', 1)
  and trim(c.aktif_pasif) <> binary 'P' and c.plasiyermi <> binary 'E'
union all
select c.artis, c.cari_kodu, c.paket_cari_id
from `{veri}`.plasiyer p
join `{veri}`.cari c on p.tum_carileri_gorebilsinmi = 'E' or c.dis_plasiyer_kodu = p.plasiyer_kodu
where p.plasiyer_giris_kodu = substring_index(user(), '@', 1)
  and trim(p.yetki_iptalmi) <> 'E';

-- The customer a customer login is, with the codes its prices go by (group code
-- `musteri_grup_kodu1`, special code `ozel_kod5`): one row for every customer login, a stopped
-- one's too (it may act for nobody, but its prices still go by its own codes), none for a
-- representative's login or any other account. A customer login prices with these
-- codes whatever codes a call names (the routine wrappers of pr_stok_sorgulama and
-- pr_proforma_stok): another group's discounts are not its to see.
create or replace sql security definer view `{veri}`.erisim_musteri as
select c.artis, c.cari_kodu, c.musteri_grup_kodu1, c.ozel_kod5
from `{veri}`.cari c
where c.cari_kodu = substring_index(user(), '@', 1)
  and not exists (select 1 from `{veri}`.plasiyer p where p.plasiyer_giris_kodu = substring_index(user(), '@', 1));

delimiter $$

-- What kind of login the connection is: "P" a sales representative's login code, "M" a
-- customer code, "" any other account (the administrator, the portal, the owner, the
-- catalogue reader). The server's own triggers fill in and check the rows a client login
-- writes (030_server_columns.sql); rows the administrator writes go in as written.
create or replace function `{veri}`.fn_istemci_girisi()
    returns char(1) character set ascii
    reads sql data
begin
    declare v_giris varchar(80) default substring_index(user(), '@', 1);
    if exists (select 1 from `{veri}`.plasiyer p where p.plasiyer_giris_kodu = v_giris) then
        return 'P';
    end if;
    if exists (select 1 from `{veri}`.cari c where c.cari_kodu = v_giris) then
        return 'M';
    end if;
    return '';
end$$

-- Refusals of the routine wrappers: a customer code, customer key or package id the login may
-- not act for.
create or replace procedure `{veri}`.pr_erisim_cari_kodu(in p_cari_kodu varchar(30))
    reads sql data
begin
    if not exists (select 1 from `{veri}`.erisim_cari e where e.cari_kodu = p_cari_kodu) then
        signal sqlstate '45000' set message_text = 'Bu müşteri için işlem yetkiniz yok.';
    end if;
end$$

create or replace procedure `{veri}`.pr_erisim_cari_artis(in p_cari_artis int)
    reads sql data
begin
    if not exists (select 1 from `{veri}`.erisim_cari e where e.artis = p_cari_artis) then
        signal sqlstate '45000' set message_text = 'Bu müşteri için işlem yetkiniz yok.';
    end if;
end$$

create or replace procedure `{veri}`.pr_erisim_paket(in p_paket_cari_id int)
    reads sql data
begin
    if not exists (select 1 from `{veri}`.erisim_cari e where e.paket_cari_id = p_paket_cari_id) then
        signal sqlstate '45000' set message_text = 'Bu müşteri için işlem yetkiniz yok.';
    end if;
end$$

-- A representative's basket rows carry his login code; nobody writes rows under another's.
create or replace procedure `{veri}`.pr_erisim_plasiyer_kodu(in p_plasiyer_kodu varchar(30))
    no sql
begin
    if coalesce(p_plasiyer_kodu, '') not in ('', substring_index(user(), '@', 1)) then
        signal sqlstate '45000' set message_text = 'Başka bir plasiyer adına işlem yapılamaz.';
    end if;
end$$

delimiter ;
