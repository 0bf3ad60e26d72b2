-- Core routines: opening checks, opening a customer, the portal key encoding and the
-- client's address as the server sees it.

delimiter $$

create procedure pr_ayarlar_acilis()
    reads sql data
begin
    select versiyon, program_acilis_mesaji, sistem_girisi_durduruldumu, sistem_durdurma_mesaji
    from ayarlar order by artis limit 1;
end$$

create procedure pr_cari_ac(in p_cari_artis int)
    reads sql data
begin
    select c.artis, c.cari_kodu, c.unvani, c.paket_cari_id, c.ozel_kod5, c.musteri_grup_kodu1,
           c.ulke_kodu, c.aktif_pasif,
           c.dis_plasiyer_artis, coalesce(d.plasiyer_kodu, '') as dis_plasiyer_kodu,
           coalesce(d.plasiyer_adi, '') as dis_plasiyer_adi,
           c.ic_plasiyer_artis, coalesce(i.plasiyer_kodu, '') as ic_plasiyer_kodu,
           coalesce(i.plasiyer_adi, '') as ic_plasiyer_adi
    from cari c
    left join plasiyer d on d.artis = c.dis_plasiyer_artis
    left join plasiyer i on i.artis = c.ic_plasiyer_artis
    where c.artis = p_cari_artis;
end$$

-- Identity values in portal addresses: the value's cipher text followed by its check code.
--   cipher text  AES-128 (ECB, PKCS#7 padding) under the 16-byte key `ayarlar.web_anahtar` of
--                "D:{made}:{owner}:{value}" as lower-case hexadecimal digits (a multiple of 32):
--                {made} the time of the call in whole seconds since 1970-01-01 UTC, {owner} the
--                lower-case hexadecimal digits of the UTF-8 bytes of the session's login (the
--                user part of user(), which is the caller's also inside a definer routine),
--                {value} the value's UTF-8 bytes
--   check code   the first 16 hexadecimal digits of sha2(concat(web_anahtar, cipher text), 256)
-- The portal recomputes the check code and refuses a key whose code does not match before it
-- deciphers anything (ECB alone would let a changed or re-ordered block decipher to another
-- value); then it refuses a key that does not decipher to that form, one older than a day,
-- and one whose owner may not see what it names. Without a key setting (a database that has
-- not been through the loader) no key is made: the result is empty.
create function fn_web_cari_kod_sifrele(p_deger varchar(250))
    returns varchar(2100)
    reads sql data
begin
    declare v_anahtar varchar(16);
    declare v_duz varchar(700);
    declare v_sifreli varchar(2100);
    select web_anahtar into v_anahtar from ayarlar order by artis limit 1;
    if coalesce(v_anahtar, '') = '' then
        return '';
    end if;
    set v_duz = concat('D:', unix_timestamp(), ':',
                       lower(hex(convert(substring_index(user(), '@', 1) using utf8mb4))), ':',
                       convert(coalesce(p_deger, '') using utf8mb4));
    set v_sifreli = lower(hex(aes_encrypt(v_duz, v_anahtar)));
    return concat(v_sifreli, left(sha2(concat(v_anahtar, v_sifreli), 256), 16));
end$$

-- The client's address as the server sees it (the host part of the session's user).
create function ip_adres()
    returns varchar(60)
    no sql
begin
    return substring_index(user(), '@', -1);
end$$

delimiter ;
