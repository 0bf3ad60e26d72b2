-- What the server fills in and checks on the rows a client login writes. The roles may insert
-- only the columns the client's own statements name (300_roles.sql): never a row key, an
-- approval, a shipped quantity or a time of record. The columns a client names but that are
-- the distributor's to know (the customer's title, package id, special code, representatives)
-- are taken from the customer card here, whatever the statement says, so a login cannot
-- write an order in another name or under another representative. Rows the administrator
-- writes (fn_istemci_girisi() empty) go in as written.

delimiter $$

-- An order: the customer's own names, who sent it, and the time of the insert; it waits for
-- approval.
create or replace trigger `{veri}`.tr_siparis_istemci_bi before insert on `{veri}`.siparis for each row
    follows tr_siparis_ozel_bi
begin
    declare v_tur char(1) default `{veri}`.fn_istemci_girisi();
    declare v_kod, v_ozel_kod, v_grup, v_dis_kod, v_ic_kod varchar(30) default '';
    declare v_unvan varchar(150) default '';
    declare v_dis_ad, v_ic_ad varchar(100) default '';
    declare v_paket, v_dis, v_ic int default 0;
    if v_tur <> '' then
        select c.cari_kodu, c.unvani, c.paket_cari_id, c.ozel_kod5, c.musteri_grup_kodu1,
               c.dis_plasiyer_artis, coalesce(d.plasiyer_kodu, ''), coalesce(d.plasiyer_adi, ''),
               c.ic_plasiyer_artis, coalesce(i.plasiyer_kodu, ''), coalesce(i.plasiyer_adi, '')
          into v_kod, v_unvan, v_paket, v_ozel_kod, v_grup, v_dis, v_dis_kod, v_dis_ad, v_ic, v_ic_kod, v_ic_ad
          from `{veri}`.cari c
          left join `{veri}`.plasiyer d on d.artis = c.dis_plasiyer_artis
          left join `{veri}`.plasiyer i on i.artis = c.ic_plasiyer_artis
         where c.artis = new.cari_artis;
        set new.cari_kodu = v_kod, new.unvani = v_unvan, new.paket_cari_id = v_paket, new.cari_ozel_kod5 = v_ozel_kod,
            new.odeme_tipi = if(new.odeme_tipi = '', '', v_grup),
            new.dis_plasiyer_artis = v_dis, new.dis_plasiyer_kodu = v_dis_kod, new.dis_plasiyer_adi = v_dis_ad,
            new.ic_plasiyer_artis = v_ic, new.ic_plasiyer_kodu = v_ic_kod, new.ic_plasiyer_adi = v_ic_ad;
        set new.plasiyermi_gonderdi = if(v_tur = 'P', 'E', 'H');
        set new.giris_plasiyer_kodu = if(v_tur = 'P', substring_index(user(), '@', 1), '');
        set new.tarih = now();
        set new.onay_durumu = 'B', new.onay_tarihi = null, new.onaylayan = '';
    end if;
end$$

-- An order line goes only under an order the login itself sent that still waits for
-- approval; a special order's line is the offer's item, quantity and price as its header is;
-- the approved quantity starts as the ordered one.
create or replace trigger `{veri}`.tr_siparis_detay_istemci_bi before insert on `{veri}`.siparis_detay
    for each row
begin
    declare v_tur char(1) default `{veri}`.fn_istemci_girisi();
    declare v_sahip int default 0;
    declare v_ozel char(1);
    declare v_stok varchar(30);
    declare v_fiyat decimal(18,4);
    declare v_miktar decimal(18,4);
    if v_tur <> '' then
        select count(*), max(s.ozel_siparismi), max(s.ozel_siparis_stok_kodu), max(s.ozel_siparis_fiyati),
               max(s.ozel_siparis_miktari)
          into v_sahip, v_ozel, v_stok, v_fiyat, v_miktar
          from `{veri}`.siparis s
         where s.artis = new.siparis_artis and s.onay_durumu = 'B'
           and s.plasiyermi_gonderdi = if(v_tur = 'P', 'E', 'H')
           and s.giris_plasiyer_kodu = if(v_tur = 'P', substring_index(user(), '@', 1), '');
        if v_sahip = 0 then
            signal sqlstate '45000' set message_text = 'Sipariş satırı yalnızca onay bekleyen kendi siparişinize eklenebilir.';
        end if;
        if v_ozel = 'E' and (new.stok_kodu <> v_stok or abs(new.fiyat - v_fiyat) > 0.00005 or new.miktar <> v_miktar
                             or exists (select 1 from `{veri}`.siparis_detay d where d.siparis_artis = new.siparis_artis)) then
            signal sqlstate '45000' set message_text = 'Özel sipariş reddedildi: fiyat teklifle uyuşmuyor.';
        end if;
        set new.onaylanan_miktar = new.miktar;
    end if;
end$$

-- A weekly-list row is listed under the customer's own outside representative.
create or replace trigger `{veri}`.tr_haftalik_istemci_bi before insert on `{veri}`.haftalik for each row
    follows tr_haftalik_bi
begin
    if `{veri}`.fn_istemci_girisi() <> '' then
        set new.dis_plasiyer_no = coalesce((select p.plasiyer_kodu from `{veri}`.cari c
                                            join `{veri}`.plasiyer p on p.artis = c.dis_plasiyer_artis
                                            where c.cari_kodu = new.cari_kodu limit 1), '');
        set new.unvani = coalesce((select c.unvani from `{veri}`.cari c where c.cari_kodu = new.cari_kodu limit 1), '');
    end if;
end$$

-- A product note waits for the distributor's review, whatever the insert says; its time of
-- publication is set when it is switched on. A picture larger than the portal's page shows
-- (2 MB) is refused.
create or replace trigger `{veri}`.tr_stok_bilgi_paylasimi_istemci_bi before insert on `{veri}`.tb_kart_stok_bilgi_paylasimi
    for each row
begin
    if `{veri}`.fn_istemci_girisi() <> '' then
        if length(new.resim) > 2097152 then
            signal sqlstate '45000' set message_text = 'Resim en fazla 2 MB olabilir.';
        end if;
        set new.aktif = 'H', new.kayit_zamani = now(), new.yayin_zamani = null;
    elseif new.aktif = 'E' and new.yayin_zamani is null then
        set new.yayin_zamani = new.kayit_zamani;
    end if;
end$$

create or replace trigger `{veri}`.tr_stok_bilgi_paylasimi_bu before update on `{veri}`.tb_kart_stok_bilgi_paylasimi
    for each row
begin
    if new.aktif = 'E' and not (old.aktif <=> 'E') and new.yayin_zamani <=> old.yayin_zamani then
        set new.yayin_zamani = now();
    end if;
end$$

-- A basket line is the login's own kind: a customer's client writes its lines with
-- plasiyermi "H", no representative's code and its terminal number (never -1); a
-- representative's client with "E", terminal -1 and his own login code. A line that changes
-- customer goes only to a customer the login may act for. (An update that leaves these
-- columns as they were passes: the send mark of any visible line.)
create or replace procedure `{veri}`.pr_sepet_satiri_denetle(
    in p_cari_kodu varchar(30), in p_plasiyermi char(1), in p_terminal_no int, in p_plasiyer_kodu varchar(30),
    in p_musteri_denetle tinyint)
    reads sql data
begin
    declare v_tur char(1) default `{veri}`.fn_istemci_girisi();
    if v_tur = 'M' and not (p_plasiyermi = binary 'H' and p_plasiyer_kodu = '' and p_terminal_no >= 0) then
        signal sqlstate '45000' set message_text = 'Başka bir plasiyer adına işlem yapılamaz.';
    end if;
    if v_tur = 'P' and not (p_plasiyermi = binary 'E' and p_terminal_no = -1
                            and p_plasiyer_kodu = binary substring_index(user(), '@', 1)) then
        signal sqlstate '45000' set message_text = 'Başka bir plasiyer adına işlem yapılamaz.';
    end if;
    if v_tur <> '' and p_musteri_denetle
       and not exists (select 1 from `{veri}`.erisim_cari e where e.cari_kodu = p_cari_kodu) then
        signal sqlstate '45000' set message_text = 'Bu müşteri için işlem yetkiniz yok.';
    end if;
end$$

create or replace trigger `{veri}`.tr_siparis_listesi_istemci_bi before insert on `{veri}`.siparis_listesi
    for each row
begin
    call `{veri}`.pr_sepet_satiri_denetle(new.cari_kodu, new.plasiyermi, new.terminal_no, new.plasiyer_kodu, 1);
end$$

create or replace trigger `{veri}`.tr_siparis_listesi_istemci_bu before update on `{veri}`.siparis_listesi
    for each row follows tr_siparis_listesi_bu
begin
    if not (new.cari_kodu <=> old.cari_kodu and new.plasiyermi <=> old.plasiyermi
            and new.terminal_no <=> old.terminal_no and new.plasiyer_kodu <=> old.plasiyer_kodu) then
        call `{veri}`.pr_sepet_satiri_denetle(new.cari_kodu, new.plasiyermi, new.terminal_no, new.plasiyer_kodu,
                                             not (new.cari_kodu <=> old.cari_kodu));
    end if;
end$$

delimiter ;
