-- Catalogue routines: the priced item query pr_stok_sorgulama, quick-search suggestions,
-- the group look-ups behind the OEM and vehicle searches, passive-supplier conditions,
-- pictures, the search log and the rebuild of the search tables.
--
-- Text sent by the client (the item query of pr_stok_sorgulama and pr_proforma_stok, the
-- conditions of pr_hzl, the table name of pr_resim_ac) runs only in procedures whose definer
-- is the locked account dervani_katalog: pr_katalog_sorgusu, pr_hzl, pr_stok_kod_adaylari and
-- pr_resim_ac. That account reads the search tables and views and the picture tables, nothing
-- else (its rights are granted object by object at the end of this file), so a condition
-- with a subquery or a union over customers, settings, discounts or orders is refused. The
-- pricing of pr_stok_sorgulama and pr_proforma_stok reads discounts and exchange rates as the
-- administrator who loaded the database, and runs no client text itself.
--
-- A client's catalogue query also runs under a time limit (tb_kart_katalog_ayar,
-- `sorgu_sure_siniri` seconds): the event ev_katalog_sure_siniri ends it when the time is up,
-- and the procedure reports "Katalog sorgusu N saniyede bitmedi; ..." (SQLSTATE 45000).

-- Literals in these routines take the database's collation, as their text variables do.
-- Texts the client combines with its own literals (select replace(pasif_tedarikci_listesi(),
-- ",", " and ")) are returned in the collation of the client's connection,
-- utf8mb4_general_ci, since two texts of one character set and different collations do not
-- combine.
set names utf8mb4 collate utf8mb4_turkish_ci;

create user if not exists 'dervani_katalog'@'localhost' account lock;

delimiter $$

-- Upper case with the Turkish letters written as plain Latin letters (ı, i, İ → I; ş → S;
-- ğ → G; ü → U; ö → O; ç → C; circumflexed vowels without the circumflex); everything else
-- unchanged. The form the client sends search words in.
create function fn_arama_metni(p_metin text)
    returns text
    deterministic no sql
begin
    return upper(
        replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(
        replace(replace(replace(replace(replace(replace(replace(replace(replace(
            p_metin,
            'ı', 'I'), 'i', 'I'), 'İ', 'I'), 'ş', 'S'), 'Ş', 'S'), 'ğ', 'G'), 'Ğ', 'G'),
            'ü', 'U'), 'Ü', 'U'), 'ö', 'O'), 'Ö', 'O'), 'ç', 'C'), 'Ç', 'C'),
            'â', 'A'), 'Â', 'A'), 'î', 'I'), 'Î', 'I'), 'û', 'U'), 'Û', 'U'));
end$$

-- fn_arama_metni without the symbols ? + - _ / * \ . (the ones the client strips from typed
-- search words), so that "AB-12.5" and "ab125" compare equal.
create function fn_ozel_karakterleri_kaldir(p_metin text)
    returns text character set utf8mb4 collate utf8mb4_general_ci
    deterministic no sql
begin
    return replace(replace(replace(replace(replace(replace(replace(replace(
        fn_arama_metni(p_metin),
        '?', ''), '+', ''), '-', ''), '_', ''), '/', ''), '*', ''), '\\', ''), '.', '');
end$$

-- An OEM number as the OEM search looks it up: fn_ozel_karakterleri_kaldir without blanks.
create function fn_oem_sade(p_oem text)
    returns varchar(100)
    deterministic no sql
begin
    declare v_sade text default fn_ozel_karakterleri_kaldir(trim(coalesce(p_oem, '')));
    return left(replace(v_sade, ' ', ''), 100);
end$$

-- 'E' when the text holds a statement separator ";" outside quoted literals and quoted
-- names (comments count as outside), else 'H'.
create function fn_komut_ayiraci_varmi(p_metin longtext)
    returns char(1)
    deterministic no sql
begin
    if p_metin is null or locate(';', p_metin) = 0 then
        return 'H';
    end if;
    if locate(';', regexp_replace(p_metin,
            '(?s)"(?:[^"\\\\]++|\\\\.|"")*+"|''(?:[^''\\\\]++|\\\\.|'''')*+''|`(?:[^`]++|``)*+`',
            '')) > 0 then
        return 'E';
    end if;
    return 'H';
end$$

-- Equivalence groups (search keys, see tb_kart_memory_stok.grup_id) of the items that carry
-- an OEM number, as a comma-separated list for "grup_id in(...)". The number is compared
-- without blanks and symbols. "9999999999" (no group) when no item carries it.
create function fn_stok_oem_grubu(p_oem varchar(100))
    returns longtext character set utf8mb4 collate utf8mb4_general_ci
    reads sql data
begin
    declare v_liste longtext;
    declare v_sade varchar(100) default fn_oem_sade(p_oem);
    declare v_uzunluk bigint default @@session.group_concat_max_len;
    set session group_concat_max_len = 67108864;
    select group_concat(distinct m.grup_id order by m.grup_id) into v_liste
    from tb_kart_stok_oem o
    join tb_kart_memory_stok m on m.artis = o.stok_artis
    where o.oem_no_sade = v_sade;
    set session group_concat_max_len = v_uzunluk;
    return coalesce(v_liste, '9999999999');
end$$

-- Equivalence groups of the items that fit a vehicle brand; "9999999999" when none. (The
-- look-up tables hold each group once per brand and per model, so a look-up reads only the
-- groups it returns.)
create function fn_arac_marka_grubu(p_marka varchar(50))
    returns longtext character set utf8mb4 collate utf8mb4_general_ci
    reads sql data
begin
    declare v_liste longtext;
    declare v_uzunluk bigint default @@session.group_concat_max_len;
    set session group_concat_max_len = 67108864;
    select group_concat(g.grup_id order by g.grup_id) into v_liste
    from tb_kart_memory_arac_marka_grup g
    where g.marka = trim(p_marka);
    set session group_concat_max_len = v_uzunluk;
    return coalesce(v_liste, '9999999999');
end$$

-- Equivalence groups of the items that fit a common model of a brand; "9999999999" when none.
create function fn_arac_marka_ortak_model_grubu(p_marka varchar(50), p_model varchar(100))
    returns longtext character set utf8mb4 collate utf8mb4_general_ci
    reads sql data
begin
    declare v_liste longtext;
    declare v_uzunluk bigint default @@session.group_concat_max_len;
    set session group_concat_max_len = 67108864;
    select group_concat(g.grup_id order by g.grup_id) into v_liste
    from tb_kart_memory_arac_model_grup g
    where g.marka = trim(p_marka) and g.ortak_model_adi = trim(p_model);
    set session group_concat_max_len = v_uzunluk;
    return coalesce(v_liste, '9999999999');
end$$

-- Row key of a vehicle brand; 0 when there is no such brand.
create function fn_arac_marka_artis(p_marka varchar(50))
    returns int
    reads sql data
begin
    return coalesce((select b.artis from tb_kart_arac_marka b where b.marka = trim(p_marka) limit 1), 0);
end$$

-- A supplier name as a double-quoted literal: a backslash doubled (it escapes under the
-- session's sql_mode) and an inner double quote doubled, so the literal reads back as the name
-- and also survives being carried inside a single-quoted procedure argument.
create function fn_tedarikci_literali(p_tedarikci varchar(30))
    returns varchar(100)
    deterministic no sql
begin
    return concat('"', replace(replace(p_tedarikci, '\\', '\\\\'), '"', '""'), '"');
end$$

-- The display text of a price in a field of 10 characters (the basket keeps no more): the
-- amount with two decimals and the currency's sign ("1.247,08 ₺", "9.999,99 €"); from where two
-- decimals would not fit (10.000 up) the amount in whole units ("10.106 €", "123.457 ₺"); the
-- blank before the sign goes last ("1.234.567₺"). The lira's sign stands for "TL".
create function fn_fiyat_goruntu(p_tutar decimal(20,4), p_sembol varchar(5))
    returns varchar(40) character set utf8mb4
    deterministic no sql
begin
    declare v_sembol varchar(5) character set utf8mb4 default if(p_sembol = 'TL', _utf8mb4 0xE282BA, p_sembol);
    declare v_metin varchar(40) character set utf8mb4 default format(p_tutar, 2, 'tr_TR');
    if char_length(v_metin) + 1 + char_length(v_sembol) > 10 then
        set v_metin = format(p_tutar, 0, 'tr_TR');
    end if;
    if char_length(v_metin) + 1 + char_length(v_sembol) > 10 then
        return concat(v_metin, v_sembol);
    end if;
    return concat(v_metin, ' ', v_sembol);
end$$

-- Conditions keeping out the suppliers that are passive for everybody, one
-- "(tedarikci<>"NAME")" per supplier, separated by "," (the client joins them with " and ").
-- Empty when no supplier is passive.
create function pasif_tedarikci_listesi()
    returns text character set utf8mb4 collate utf8mb4_general_ci
    reads sql data
begin
    return coalesce((select group_concat(concat('(tedarikci<>', fn_tedarikci_literali(t.tedarikci), ')')
                                         order by t.tedarikci separator ',')
                     from tb_kart_tedarikci t where t.aktif_pasif = 'P'), '');
end$$

-- Conditions keeping out the suppliers that are passive for one customer, joined by " and ".
-- A customer without such suppliers gets the condition "(1=1)", so that the text can always
-- be appended after " and ".
create function fn_cari_pasif_tedarikci_listesi(p_cari_artis int)
    returns text character set utf8mb4 collate utf8mb4_general_ci
    reads sql data
begin
    return coalesce((select group_concat(concat('(tedarikci<>', fn_tedarikci_literali(p.tedarikci), ')')
                                         order by p.tedarikci separator ' and ')
                     from tb_kart_cari_pasif_tedarikci p where p.cari_artis = p_cari_artis), '(1=1)');
end$$

-- The seconds a client's catalogue query may run (tb_kart_katalog_ayar); 10 without the row.
create function fn_katalog_sorgu_siniri()
    returns int
    reads sql data
begin
    return coalesce((select a.sorgu_sure_siniri from tb_kart_katalog_ayar a where a.artis = 1), 10);
end$$

-- The time limit of a client's catalogue query. MariaDB's max_statement_time does not reach
-- the statements inside a stored routine (its timer is armed for the client's top-level
-- statement only; neither "set statement max_statement_time = N for execute immediate" nor a
-- session value set inside the procedure ends them), and the client's own session value is
-- the client's to change. So the procedure that runs the text writes its deadline in front
-- of it, as the comment "/* katalog sorgusu, bitis UNIXTIME */" that the process list shows
-- as the statement's text, and the event ev_katalog_sure_siniri (at the end of this file),
-- running every second as the administrator, ends each statement past its deadline with
-- "kill query id" (the one statement, not the session, and never a later statement of the
-- same session). The procedure catches the interruption and reports the limit. A statement
-- ends between its deadline and a second later. Only statements whose text starts with the
-- comment are ever ended: such a text is written by these procedures, or by a client about
-- its own statement. Needs the event scheduler (event-scheduler = ON, server/db/server.cnf).
create function fn_katalog_sorgu_basi(p_bitis decimal(20,6))
    returns varchar(60)
    deterministic no sql
begin
    return concat('/* katalog sorgusu, bitis ', p_bitis, ' */ ');
end$$

create function fn_katalog_sure_mesaji(p_sinir int)
    returns varchar(128)
    deterministic no sql
begin
    return concat('Katalog sorgusu ', p_sinir,
                  ' saniyede bitmedi; arama koşullarını daraltıp yeniden deneyin.');
end$$

-- The shape every item query must have before it runs: the select list exactly
-- "select  artis" or "select distinct artis", and one statement (no ";" outside quoted
-- literals). pr_katalog_sorgusu checks it, and its callers check it first, before any work.
create definer = 'dervani_katalog'@'localhost' procedure pr_katalog_sorgusu_denetle(
    in p_secim text,
    in p_sorgu longtext)
    sql security definer
    no sql
begin
    if p_secim is null or (binary p_secim <> binary 'select  artis'
                           and binary p_secim <> binary 'select distinct artis') then
        signal sqlstate '45000' set message_text = 'Stok sorgusunun seçim listesi geçersiz.';
    end if;
    -- a text longer than any search writes is refused before anything reads it
    if char_length(p_sorgu) > coalesce((select a.sorgu_uzunluk_siniri from tb_kart_katalog_ayar a where a.artis = 1),
                                       524288) then
        signal sqlstate '45000' set message_text = 'Stok sorgusu çok uzun.';
    end if;
    if p_sorgu is null or fn_komut_ayiraci_varmi(p_sorgu) = 'E' then
        signal sqlstate '45000' set message_text = 'Stok sorgusu birden fazla komut içeremez.';
    end if;
end$$

-- Runs the item query a client sent (select list p_secim, "select  artis" or "select distinct
-- artis"; rest p_sorgu, one statement) and adds the keys it finds, in its order, to the
-- session's temporary table p_hedef (tmp_stok_sorgulama or tmp_proforma_stok, made by the
-- caller with a column `artis`). The text runs with the rights of dervani_katalog and under
-- the time limit of fn_katalog_sorgu_siniri; past it the call fails with
-- fn_katalog_sure_mesaji. Other errors of the text (a refused table, a mix of collations)
-- reach the caller as they are.
create definer = 'dervani_katalog'@'localhost' procedure pr_katalog_sorgusu(
    in p_hedef varchar(64),
    in p_secim text,
    in p_sorgu longtext)
    sql security definer
    modifies sql data
begin
    declare v_sinir int default fn_katalog_sorgu_siniri();
    -- a caller that put the whole call under the limit (pr_stok_sorgulama) registered its
    -- deadline already: the query keeps to it, and the caller takes the row out
    declare v_cagiranin decimal(20,6) default (select c.bitis from tb_kart_katalog_calisan c
                                               where c.baglanti = connection_id());
    declare v_bitis decimal(20,6) default coalesce(v_cagiranin, unix_timestamp(sysdate(6)) + v_sinir);
    declare v_mesaj varchar(128) default fn_katalog_sure_mesaji(v_sinir);
    declare v_bas varchar(60) default fn_katalog_sorgu_basi(v_bitis);
    -- ended by ev_katalog_sure_siniri at the deadline (an interruption before it is someone
    -- else's: passed on as it is)
    declare exit handler for 1317
    begin
        delete from tb_kart_katalog_calisan where baglanti = connection_id();
        if unix_timestamp(sysdate(6)) < v_bitis then
            resignal;
        end if;
        signal sqlstate '45000' set message_text = v_mesaj;
    end;
    declare exit handler for sqlexception
    begin
        delete from tb_kart_katalog_calisan where baglanti = connection_id();
        resignal;
    end;

    if p_hedef is null or (binary p_hedef <> binary 'tmp_stok_sorgulama'
                           and binary p_hedef <> binary 'tmp_proforma_stok') then
        signal sqlstate '45000' set message_text = 'Stok sorgusunun hedef tablosu geçersiz.';
    end if;
    call pr_katalog_sorgusu_denetle(p_secim, p_sorgu);
    replace into tb_kart_katalog_calisan(baglanti, bitis) values (connection_id(), v_bitis);
    execute immediate concat(v_bas, 'insert into ', p_hedef, '(artis) ', p_secim, ' ', p_sorgu);
    if v_cagiranin is null then
        delete from tb_kart_katalog_calisan where baglanti = connection_id();
    end if;
end$$

-- Quick-search suggestions: product names of active items whose searchable text meets the
-- conditions, the best `puan_orani` first, at most 25. `grup_id` is the equivalence group
-- shared by all matching items of that name, or -1 when the name has no single group.
--
-- The conditions the client sends are word starts, "(tex_text like "% WORD%")" joined by
-- "and". Conditions of that form are answered from the look-up tables of the rebuild instead
-- of reading every item:
--   - tb_kart_memory_hzl holds each product name and supplier pair of the active items with
--     the words their names and supplier give `tex_text`: where every word is met there,
--     every active item of the pair matches, and the pair's highest score and groups stand
--     for them;
--   - any other matching item holds a word that its name and supplier do not give, in its
--     codes, old numbers or OEM numbers: the items whose codes or OEM numbers have a word that
--     starts with the searched word (without symbols) are the candidates of that word
--     (tb_kart_memory_hzl_kod, tb_kart_memory_hzl_oem), when there are at most
--     `tb_kart_katalog_ayar`.`oneri_aday_siniri` of them;
--   - the items of a pair none of whose unmet words has such candidates (a word of one or two
--     letters, say) are candidates as well, read by name and supplier: all of them while they
--     are at most `oneri_aday_siniri`, otherwise only those of the pairs that can still change
--     the first 25 names found without them.
-- Every candidate is then checked against the conditions themselves, so the answer is the
-- one a reading of every item gives. Conditions of another form, and pairs that would still
-- leave more than `oneri_okuma_siniri` items to read, are met by a scan of the table, as
-- before.
create definer = 'dervani_katalog'@'localhost' procedure pr_hzl(in p_kosullar longtext)
    sql security definer
    modifies sql data
begin
    declare v_sinir int default fn_katalog_sorgu_siniri();
    declare v_bitis decimal(20,6) default unix_timestamp(sysdate(6)) + v_sinir;
    declare v_mesaj varchar(128) default fn_katalog_sure_mesaji(v_sinir);
    declare v_bas varchar(60) default fn_katalog_sorgu_basi(v_bitis);
    declare v_kosul_basi varchar(30) default '(tex_text like "% ';
    declare v_kosul_sonu varchar(10) default '%")';
    declare v_ayirac varchar(40) default '%") and (tex_text like "% ';
    declare v_aday_siniri int;
    declare v_okuma_siniri int;
    declare v_sayim_siniri int;
    declare v_kalan longtext;
    declare v_ham longtext;
    declare v_kelime longtext;
    declare v_sade varchar(1000) character set latin5 collate latin5_turkish_ci;
    declare v_i int;
    declare v_adet int;
    declare v_tum longtext default '';
    declare v_adayli longtext default '';
    declare v_hizli tinyint default 0;
    declare v_tam_ciftler longtext;
    declare v_adaylar longtext;
    declare v_esik decimal(9,2);
    declare v_okunacak bigint default 0;
    -- A word with a letter outside the single-byte search text matches nothing.
    declare exit handler for 1267
    begin
        delete from tb_kart_katalog_calisan where baglanti = connection_id();
        if convert(convert(p_kosullar using latin5) using utf8mb4) = binary p_kosullar then
            resignal;
        end if;
        select cast('' as char(255)) as urun_adi, cast(0 as signed) as grup_id from dual where 1 = 0;
    end;
    -- ended at the time limit (fn_katalog_sorgu_basi)
    declare exit handler for 1317
    begin
        delete from tb_kart_katalog_calisan where baglanti = connection_id();
        if unix_timestamp(sysdate(6)) < v_bitis then
            resignal;
        end if;
        signal sqlstate '45000' set message_text = v_mesaj;
    end;
    declare exit handler for sqlexception
    begin
        delete from tb_kart_katalog_calisan where baglanti = connection_id();
        resignal;
    end;
    if p_kosullar is null or trim(p_kosullar) = '' then
        signal sqlstate '45000' set message_text = 'Öneri sorgusunun koşulu boş.';
    end if;
    -- a text longer than any quick search writes is refused before anything reads it
    if char_length(p_kosullar) > coalesce((select a.sorgu_uzunluk_siniri from tb_kart_katalog_ayar a where a.artis = 1),
                                          524288) then
        signal sqlstate '45000' set message_text = 'Öneri sorgusu çok uzun.';
    end if;
    if fn_komut_ayiraci_varmi(p_kosullar) = 'E' then
        signal sqlstate '45000' set message_text = 'Öneri sorgusu birden fazla komut içeremez.';
    end if;
    replace into tb_kart_katalog_calisan(baglanti, bitis) values (connection_id(), v_bitis);
    select coalesce(max(a.oneri_aday_siniri), 20000), coalesce(max(a.oneri_okuma_siniri), 200000)
    into v_aday_siniri, v_okuma_siniri
    from tb_kart_katalog_ayar a where a.artis = 1;
    set v_sayim_siniri = v_aday_siniri + 1;

    -- Words without blanks, quotes, backslashes or wildcards; an escaped underscore (\\_) is
    -- a plain underscore.
    if binary p_kosullar regexp
       '^\\(tex_text like "% (?:[^ "''\\\\%_]|\\\\\\\\_)++%"\\)(?: and \\(tex_text like "% (?:[^ "''\\\\%_]|\\\\\\\\_)++%"\\)){0,29}$' then
        set v_hizli = 1;
        drop temporary table if exists tmp_hzl_aday;
        create temporary table tmp_hzl_aday (artis int not null primary key) engine=memory;
        set v_kalan = substr(p_kosullar, char_length(v_kosul_basi) + 1,
                             char_length(p_kosullar) - char_length(v_kosul_basi) - char_length(v_kosul_sonu));
        kelimeler: while v_kalan is not null do
            set v_i = locate(v_ayirac, v_kalan);
            if v_i = 0 then
                set v_ham = v_kalan, v_kalan = null;
            else
                set v_ham = left(v_kalan, v_i - 1), v_kalan = substr(v_kalan, v_i + char_length(v_ayirac));
            end if;
            set v_kelime = replace(v_ham, '\\\\_', '_');
            if binary convert(convert(v_kelime using latin5) using utf8mb4) <> binary v_kelime then
                set v_hizli = 0;
                leave kelimeler;
            end if;
            set v_tum = concat(v_tum, if(v_tum = '', '', ' and '), '(h.metin like "% ', v_ham, '%")');
            set v_sade = replace(replace(replace(replace(replace(replace(replace(replace(
                convert(v_kelime using latin5), '?', ''), '+', ''), '-', ''), '_', ''), '/', ''), '*', ''), '\\', ''), '.', '');
            if v_sade <> '' then
                select count(*) into v_adet
                from (select 1 from tb_kart_memory_hzl_kod k where k.kelime like concat(v_sade, '%')
                      limit v_sayim_siniri) x;
                if v_adet <= v_aday_siniri then
                    select v_adet + count(*) into v_adet
                    from (select 1 from tb_kart_memory_hzl_oem h
                          join tb_kart_stok_oem o on o.oem_no_sade = h.oem_no_sade
                          where h.kelime like concat(v_sade, '%')
                          limit v_sayim_siniri) x;
                end if;
                if v_adet <= v_aday_siniri then
                    insert ignore into tmp_hzl_aday(artis)
                    select k.artis from tb_kart_memory_hzl_kod k where k.kelime like concat(v_sade, '%');
                    insert ignore into tmp_hzl_aday(artis)
                    select o.stok_artis from tb_kart_memory_hzl_oem h
                    join tb_kart_stok_oem o on o.oem_no_sade = h.oem_no_sade
                    where h.kelime like concat(v_sade, '%');
                    set v_adayli = concat(v_adayli, ' and (h.metin like "% ', v_ham, '%")');
                end if;
            end if;
        end while;
    end if;
    -- the pairs that meet every word, and the candidates that meet the conditions (the
    -- conditions follow)
    set v_tam_ciftler = concat('select h.urun_adi, h.puan_orani, h.grup_en_kucuk, h.grup_en_buyuk ',
                               'from tb_kart_memory_hzl h where ', v_tum);
    set v_adaylar = concat('select m.urun_adi, m.puan_orani, m.grup_id, m.grup_id ',
                           'from tmp_hzl_aday a join tb_kart_memory_stok m on m.artis = a.artis ',
                           'where (m.aktif_pasif = "A") and (');
    if v_hizli = 1 then
        -- the pairs whose unmet words all lack candidates: their items are read
        set @hzl_okunacak = 0;
        execute immediate concat(v_bas, 'select coalesce(sum(h.adet), 0) into @hzl_okunacak ',
            'from tb_kart_memory_hzl h where not (', v_tum, ')', v_adayli);
        set v_okunacak = @hzl_okunacak;
    end if;
    if v_hizli = 1 and v_okunacak > 0 then
        drop temporary table if exists tmp_hzl_acik;
        create temporary table tmp_hzl_acik (
            urun_adi varchar(255) character set utf8mb4 collate utf8mb4_general_ci not null,
            tedarikci varchar(30) character set utf8mb4 collate utf8mb4_general_ci not null,
            adet int not null,
            puan_orani decimal(9,2) not null,
            grup_en_kucuk int not null,
            grup_en_buyuk int not null) engine=Aria;
        execute immediate concat(v_bas, 'insert into tmp_hzl_acik select h.urun_adi, h.tedarikci, h.adet, ',
            'h.puan_orani, h.grup_en_kucuk, h.grup_en_buyuk from tb_kart_memory_hzl h where not (', v_tum, ')', v_adayli);
        if v_okunacak > v_aday_siniri then
            -- Many items to read: first the suggestions without them, then only the pairs
            -- that can still change those: the pairs of a name with a pair whose highest score
            -- reaches the 25th suggestion's (it may bring the name in), a pair of a suggested
            -- name with a higher score than the name's (it may move it up) or with another
            -- group than the name's single one (its grup_id would become -1).
            drop temporary table if exists tmp_hzl_bilinen;
            create temporary table tmp_hzl_bilinen (
                urun_adi varchar(255) character set utf8mb4 collate utf8mb4_general_ci not null,
                puan_orani decimal(9,2) not null,
                grup_en_kucuk int not null,
                grup_en_buyuk int not null);
            execute immediate concat(v_bas, 'insert into tmp_hzl_bilinen ', v_tam_ciftler,
                ' union all ', v_adaylar, p_kosullar, ')');
            drop temporary table if exists tmp_hzl_ilk;
            create temporary table tmp_hzl_ilk (
                urun_adi varchar(255) character set utf8mb4 collate utf8mb4_general_ci not null primary key,
                puan_orani decimal(9,2) not null,
                grup_en_kucuk int not null,
                grup_en_buyuk int not null);
            insert into tmp_hzl_ilk
            select b.urun_adi, max(b.puan_orani), min(b.grup_en_kucuk), max(b.grup_en_buyuk)
            from tmp_hzl_bilinen b
            group by b.urun_adi order by max(b.puan_orani) desc, b.urun_adi limit 25;
            set v_esik = if((select count(*) from tmp_hzl_ilk) < 25, null, (select min(puan_orani) from tmp_hzl_ilk));
            -- (a name outside the 25 that one of its pairs may bring in needs all of them read,
            -- for its groups)
            drop temporary table if exists tmp_hzl_adlar;
            create temporary table tmp_hzl_adlar (
                urun_adi varchar(255) character set utf8mb4 collate utf8mb4_general_ci not null primary key);
            insert ignore into tmp_hzl_adlar(urun_adi)
            select c.urun_adi from tmp_hzl_acik c where v_esik is null or c.puan_orani >= v_esik;
            delete c from tmp_hzl_acik c
            left join tmp_hzl_ilk t on t.urun_adi = c.urun_adi
            left join tmp_hzl_adlar a on a.urun_adi = c.urun_adi
            where not if(t.urun_adi is null, a.urun_adi is not null,
                         c.puan_orani > t.puan_orani
                         or (t.grup_en_kucuk = t.grup_en_buyuk and t.grup_en_kucuk > 0
                             and not (c.grup_en_kucuk = t.grup_en_kucuk and c.grup_en_buyuk = t.grup_en_kucuk)));
            set v_okunacak = (select coalesce(sum(c.adet), 0) from tmp_hzl_acik c);
            if v_okunacak > v_okuma_siniri then
                set v_hizli = 0;
            else
                delete from tmp_hzl_aday;
                set v_tam_ciftler = 'select b.urun_adi, b.puan_orani, b.grup_en_kucuk, b.grup_en_buyuk from tmp_hzl_bilinen b';
            end if;
        end if;
        if v_hizli = 1 and v_okunacak > 0 then
            insert ignore into tmp_hzl_aday(artis)
            select m.artis from tmp_hzl_acik c
            join tb_kart_memory_stok m on m.urun_adi = c.urun_adi and m.tedarikci = c.tedarikci;
        end if;
    end if;
    if v_hizli = 1 then
        execute immediate concat(v_bas,
            'select s.urun_adi, ',
            'if(min(s.grup_en_kucuk) = max(s.grup_en_buyuk) and min(s.grup_en_kucuk) > 0, ',
            'min(s.grup_en_kucuk), -1) as grup_id ',
            'from (', v_tam_ciftler, ' union all ', v_adaylar, p_kosullar, ')) s ',
            'group by s.urun_adi order by max(s.puan_orani) desc, s.urun_adi limit 25');
    else
        -- (a scan of the table; walking the name index instead would visit every row in name
        -- order)
        execute immediate concat(v_bas,
            'select m.urun_adi, ',
            'if(count(distinct m.grup_id) = 1 and min(m.grup_id) > 0, min(m.grup_id), -1) as grup_id ',
            'from tb_kart_memory_stok m ignore index (ix_memory_urun_adi) ',
            'where (m.aktif_pasif = "A") and (', p_kosullar, ') ',
            'group by m.urun_adi order by max(m.puan_orani) desc, m.urun_adi limit 25');
    end if;
    drop temporary table if exists tmp_hzl_aday;
    drop temporary table if exists tmp_hzl_bilinen;
    drop temporary table if exists tmp_hzl_ilk;
    drop temporary table if exists tmp_hzl_adlar;
    drop temporary table if exists tmp_hzl_acik;
    delete from tb_kart_katalog_calisan where baglanti = connection_id();
end$$

-- Candidates for the word conditions on stok_kod_listesi of an item query, so that a search
-- by stock code reads the items whose codes hold the searched pieces instead of every item.
-- p_sorgu is the rest of an item query as pr_stok_sorgulama runs it. When its conditions are
-- parenthesized conditions joined by "and" and one or more of them is a word condition
-- (stok_kod_listesi like "%WORD%") with a word of at least four characters without symbols,
-- the procedure fills tmp_stok_aday with every item that holds the rarest pieces of those
-- words (tb_kart_memory_stok_kod_parca), in key order, and returns in p_aday_sorgu the same
-- query over those items only: all of its conditions still apply, so the rows are the ones
-- the query finds over all items, in key order. Otherwise (another form, only short words,
-- pieces too common to narrow the search) p_aday_sorgu is null and the query is run as it is.
create definer = 'dervani_katalog'@'localhost' procedure pr_stok_kod_adaylari(
    in p_sorgu longtext,
    out p_aday_sorgu longtext)
    sql security definer
    modifies sql data
govde: begin
    -- a parenthesized condition: literals and nested parentheses inside, nothing unquoted
    -- that could end it early
    declare v_kosul_tanimi text default
        '(?(DEFINE)(?<k>\\((?:[^()"''`\\\\]++|"(?:[^"\\\\]++|\\\\.|"")*+"|''(?:[^''\\\\]++|\\\\.|'''')*+''|`(?:[^`]++|``)*+`|(?&k))*+\\)))';
    declare v_kalan longtext;
    declare v_kosul longtext;
    declare v_kelime text;
    declare v_i int;
    declare v_adet int;
    declare v_en_az int;
    declare v_p1 char(4) character set latin5 collate latin5_turkish_ci;
    declare v_p2 char(4) character set latin5 collate latin5_turkish_ci;
    declare v_p3 char(4) character set latin5 collate latin5_turkish_ci;
    declare v_p4 char(4) character set latin5 collate latin5_turkish_ci;

    set p_aday_sorgu = null;
    -- a stock-code search is a few words: a longer text runs as it is (reading it condition
    -- by condition would take time growing with the square of its length)
    if p_sorgu is null or char_length(p_sorgu) > 2000 or locate('stok_kod_listesi', p_sorgu) = 0
       or not (p_sorgu regexp concat('(?is)', v_kosul_tanimi,
              '^\\s*from\\s+(?:vw_memory_stok|tb_kart_memory_stok)\\s+where\\s*(?&k)(?:\\s+and\\s*(?&k))*+',
              '(?:\\s+order\\s+by\\s+[a-z_]+(?:\\s+(?:asc|desc))?)?(?:\\s+limit\\s+[0-9]+)?\\s*$')) then
        leave govde;
    end if;

    drop temporary table if exists tmp_stok_kod_parca;
    create temporary table tmp_stok_kod_parca (
        parca char(4) character set latin5 collate latin5_turkish_ci not null primary key,
        sayi int not null
    ) engine=memory;

    -- Each condition in turn; the words of the stock-code conditions give their pieces with
    -- the number of items holding each (counted up to the limit).
    set v_kalan = regexp_replace(p_sorgu, '(?is)^\\s*from\\s+[a-z_]+\\s+where\\s*', '');
    kosullar: loop
        set v_kosul = regexp_substr(v_kalan, concat('(?s)', v_kosul_tanimi, '^(?&k)'));
        if v_kosul is null or v_kosul = '' then
            leave kosullar;
        end if;
        set v_kalan = regexp_replace(substring(v_kalan, char_length(v_kosul) + 1), '(?is)^\\s+and\\s*', '');
        -- the client's form: the word's "\\", "_" and "%" escaped for like, no quotes, no blanks
        if v_kosul regexp '(?is)^\\(stok_kod_listesi like "%(?:[^"''\\\\%_\\s]|\\\\\\\\_|\\\\\\\\\\\\\\\\)*+%"\\)$' then
            set v_kelime = regexp_replace(v_kosul, '(?is)^\\(stok_kod_listesi like "%(.*)%"\\)$', '\\1');
            -- without the symbols (the escapes are made of two of them)
            set v_kelime = replace(replace(replace(replace(replace(replace(replace(replace(
                v_kelime, '?', ''), '+', ''), '-', ''), '_', ''), '/', ''), '*', ''), '\\', ''), '.', '');
            if char_length(v_kelime) >= 4
               and binary convert(convert(v_kelime using latin5) using utf8mb4) = binary v_kelime then
                set v_i = 1;
                while v_i <= char_length(v_kelime) - 3 do
                    set v_p1 = convert(substr(v_kelime, v_i, 4) using latin5);
                    insert ignore into tmp_stok_kod_parca(parca, sayi)
                    select v_p1, count(*)
                    from (select 1 from tb_kart_memory_stok_kod_parca p where p.parca = v_p1 limit 20001) x;
                    set v_i = v_i + 1;
                end while;
            end if;
        end if;
    end loop;

    -- a piece held by more than 20000 items does not narrow the search enough
    select count(*), min(sayi) into v_adet, v_en_az from tmp_stok_kod_parca;
    if v_adet = 0 or v_en_az > 20000 then
        drop temporary table tmp_stok_kod_parca;
        leave govde;
    end if;

    -- The items holding the four rarest pieces.
    set v_p1 = (select parca from tmp_stok_kod_parca order by sayi, parca limit 1 offset 0);
    set v_p2 = (select parca from tmp_stok_kod_parca order by sayi, parca limit 1 offset 1);
    set v_p3 = (select parca from tmp_stok_kod_parca order by sayi, parca limit 1 offset 2);
    set v_p4 = (select parca from tmp_stok_kod_parca order by sayi, parca limit 1 offset 3);
    drop temporary table tmp_stok_kod_parca;

    drop temporary table if exists tmp_stok_aday;
    create temporary table tmp_stok_aday (aday_artis int not null primary key) engine=InnoDB;
    insert into tmp_stok_aday(aday_artis)
    select p.artis
    from tb_kart_memory_stok_kod_parca p
    where p.parca = v_p1
      and (v_p2 is null or exists (select 1 from tb_kart_memory_stok_kod_parca q
                                   where q.parca = v_p2 and q.artis = p.artis))
      and (v_p3 is null or exists (select 1 from tb_kart_memory_stok_kod_parca q
                                   where q.parca = v_p3 and q.artis = p.artis))
      and (v_p4 is null or exists (select 1 from tb_kart_memory_stok_kod_parca q
                                   where q.parca = v_p4 and q.artis = p.artis))
    order by p.artis;

    set p_aday_sorgu = regexp_replace(p_sorgu, '(?is)^\\s*from\\s+([a-z_]+)\\s+where',
        ' from tmp_stok_aday straight_join \\1 on \\1.artis = tmp_stok_aday.aday_artis where');
end$$

-- The catalogue item query, priced for a customer and a quantity.
--   p_secim        select list of the item query: exactly "select  artis" or
--                  "select distinct artis"
--   p_sorgu        the rest of the item query: source, conditions, order, limit; one
--                  statement (no ";" outside quoted literals)
--   p_musteri_grup_kodu, p_ozel_kod, p_cari_kodu   the customer's group code, special code
--                  and customer code (discounts 1, 2 and 3)
--   p_miktar       the quantity to price, a decimal number with "."
-- Returns one priced row per item found, in the order of the item query. The pricing rules
-- are in server/db/PRICING.md. The item query may name fn_ozel_karakterleri_kaldir(urun_adi);
-- it reads the precomputed column urun_adi_sade instead, which holds that value. The item
-- query runs in pr_katalog_sorgusu (the catalogue's rights only, under the time limit); the
-- pricing here, as the administrator, runs no text of the client.
create procedure pr_stok_sorgulama(
    in p_secim text,
    in p_sorgu longtext,
    in p_musteri_grup_kodu varchar(30),
    in p_ozel_kod varchar(30),
    in p_cari_kodu varchar(30),
    in p_miktar varchar(40))
    sql security definer
    modifies sql data
begin
    declare v_miktar decimal(24,6);
    declare v_sorgu longtext;
    declare v_grup varchar(30) default coalesce(p_musteri_grup_kodu, '');
    declare v_ozel_kod varchar(30) default coalesce(p_ozel_kod, '');
    declare v_cari_kodu varchar(30) default coalesce(p_cari_kodu, '');
    declare v_eslesmez tinyint default 0;
    declare v_aday_sorgu longtext;
    declare v_in_esigi bigint default @@session.in_predicate_conversion_threshold;
    declare v_isk1_genel decimal(5,2);
    declare v_isk2_genel decimal(5,2);
    declare v_isk3_genel decimal(5,2);
    -- The whole call runs under the catalogue time limit (registered for ev_katalog_sure_siniri
    -- below), prices at most fiyat_satir_siniri rows, and keeps its tables in memory within the
    -- server's own limits, whatever the session's values say.
    declare v_sinir int default fn_katalog_sorgu_siniri();
    declare v_bitis decimal(20,6) default unix_timestamp(sysdate(6)) + v_sinir;
    declare v_mesaj varchar(128) default fn_katalog_sure_mesaji(v_sinir);
    declare v_satir_siniri int default coalesce((select a.fiyat_satir_siniri from tb_kart_katalog_ayar a
                                                 where a.artis = 1), 100000);
    declare v_heap bigint unsigned default @@session.max_heap_table_size;
    declare v_tmp bigint unsigned default @@session.tmp_table_size;
    -- A word with a letter outside the single-byte search texts cannot occur in them: the
    -- query finds nothing (instead of failing on the mixed character sets).
    declare continue handler for 1267
    begin
        if convert(convert(v_sorgu using latin5) using utf8mb4) = binary v_sorgu then
            resignal;
        end if;
        set v_eslesmez = 1;
    end;
    declare exit handler for sqlexception
    begin
        declare v_kod int;
        get diagnostics condition 1 v_kod = mysql_errno;
        set session max_heap_table_size = v_heap, tmp_table_size = v_tmp;
        set session in_predicate_conversion_threshold = v_in_esigi;
        delete from tb_kart_katalog_calisan where baglanti = connection_id();
        drop temporary table if exists tmp_stok_aday;
        drop temporary table if exists tmp_iskonto_grup;
        drop temporary table if exists tmp_iskonto_tedarikci;
        drop temporary table if exists tmp_stok_sorgulama;
        -- a step ended at the deadline
        if v_kod = 1317 and unix_timestamp(sysdate(6)) >= v_bitis then
            signal sqlstate '45000' set message_text = v_mesaj;
        end if;
        -- more rows than the server's in-memory limit holds
        if v_kod = 1114 then
            signal sqlstate '45000' set message_text = 'Arama çok fazla ürün buldu; arama koşullarını daraltıp yeniden deneyin.';
        end if;
        resignal;
    end;

    call pr_katalog_sorgusu_denetle(p_secim, p_sorgu);
    if p_miktar is null
       or trim(p_miktar) not regexp '^[+-]?([0-9]+([.][0-9]*)?|[.][0-9]+)([eE][+-]?[0-9]+)?$' then
        signal sqlstate '45000' set message_text = 'Stok sorgusunun miktarı geçersiz.';
    end if;
    replace into tb_kart_katalog_calisan(baglanti, bitis) values (connection_id(), v_bitis);
    set session max_heap_table_size = @@global.max_heap_table_size, tmp_table_size = @@global.tmp_table_size;
    set v_miktar = cast(cast(trim(p_miktar) as double) as decimal(24,6));
    set v_sorgu = replace(p_sorgu, 'fn_ozel_karakterleri_kaldir(urun_adi)', 'urun_adi_sade');

    drop temporary table if exists tmp_stok_sorgulama;
    create temporary table tmp_stok_sorgulama (
        sira int not null auto_increment,
        artis int not null,
        fiyat1 decimal(18,4) not null default 0,
        kur decimal(12,4) not null default 1,
        kdv decimal(5,2) not null default 0,
        isk1 decimal(5,2) not null default 0,
        isk2 decimal(5,2) not null default 0,
        isk3 decimal(5,2) not null default 0,
        kmp decimal(5,2) not null default 0,
        d1 decimal(18,4) not null default 0,
        d2 decimal(18,4) not null default 0,
        d3 decimal(18,4) not null default 0,
        d4 decimal(18,4) not null default 0,
        fiyat_tl decimal(18,2) not null default 0,
        fiyat_tl_kdv decimal(18,2) not null default 0,
        birim_net_tl decimal(18,2) not null default 0,
        birim_net_tl_kdv decimal(18,2) not null default 0,
        brut_tutar decimal(18,2) not null default 0,
        net_tutar decimal(18,2) not null default 0,
        kdv_tutar decimal(18,2) not null default 0,
        kampanya_fiyati decimal(18,2) not null default 0,
        para_maske varchar(5) not null default 'TL',
        sembol varchar(5) not null default 'TL',
        primary key (sira) using btree
    ) engine=memory;

    -- A search by stock code reads only the items whose codes hold the searched word's pieces.
    call pr_stok_kod_adaylari(v_sorgu, v_aday_sorgu);
    if v_aday_sorgu is not null then
        set v_sorgu = v_aday_sorgu;
    end if;
    -- A long group list ("grup_id in(...)" of the OEM and vehicle searches) is read as ranges of
    -- the group index, in order, up to the row limit, rather than joined as a table of values.
    set session in_predicate_conversion_threshold = 0;
    call pr_katalog_sorgusu('tmp_stok_sorgulama', p_secim, v_sorgu);
    set session in_predicate_conversion_threshold = v_in_esigi;
    drop temporary table if exists tmp_stok_aday;
    if v_eslesmez = 1 then
        delete from tmp_stok_sorgulama;
    end if;
    if (select count(*) from tmp_stok_sorgulama) > v_satir_siniri then
        signal sqlstate '45000' set message_text = 'Arama çok fazla ürün buldu; arama koşullarını daraltıp yeniden deneyin.';
    end if;

    -- The customer's discounts by product group and by supplier, in tables in memory: each
    -- priced row looks its discounts up there (a search may price tens of thousands of rows).
    -- The rows without a group or supplier (the code's general discount) are read once.
    drop temporary table if exists tmp_iskonto_grup;
    create temporary table tmp_iskonto_grup (
        grubu varchar(100) not null,
        iskonto decimal(5,2) not null,
        primary key (grubu) using hash
    ) engine=memory;
    drop temporary table if exists tmp_iskonto_tedarikci;
    create temporary table tmp_iskonto_tedarikci (
        tedarikci varchar(30) not null,
        isk2 decimal(5,2),
        isk3 decimal(5,2),
        primary key (tedarikci) using hash
    ) engine=memory;
    if v_grup <> '' then
        insert into tmp_iskonto_grup(grubu, iskonto)
        select grubu, iskonto from tb_kart_musteri_grup_iskonto where musteri_grup_kodu = v_grup and grubu <> '';
        set v_isk1_genel = (select iskonto from tb_kart_musteri_grup_iskonto
                            where musteri_grup_kodu = v_grup and grubu = '');
    end if;
    if v_ozel_kod <> '' then
        insert into tmp_iskonto_tedarikci(tedarikci, isk2)
        select tedarikci, iskonto from tb_kart_ozel_kod_iskonto where ozel_kod = v_ozel_kod and tedarikci <> '';
        set v_isk2_genel = (select iskonto from tb_kart_ozel_kod_iskonto
                            where ozel_kod = v_ozel_kod and tedarikci = '');
    end if;
    if v_cari_kodu <> '' then
        insert into tmp_iskonto_tedarikci(tedarikci, isk3)
        select tedarikci, iskonto from tb_kart_cari_iskonto where cari_kodu = v_cari_kodu and tedarikci <> ''
        on duplicate key update isk3 = values(isk3);
        set v_isk3_genel = (select iskonto from tb_kart_cari_iskonto
                            where cari_kodu = v_cari_kodu and tedarikci = '');
    end if;

    -- Inputs of each row: list price, its rate and currency, VAT, the customer's three
    -- discounts and the campaign discount.
    update tmp_stok_sorgulama t
    join tb_kart_stok s on s.artis = t.artis
    left join doviz_kurlari k on k.para_id = s.fiyat1_para_id
    left join tmp_iskonto_grup i1 on i1.grubu = s.grubu
    left join tmp_iskonto_tedarikci i23 on i23.tedarikci = s.tedarikci
    set t.fiyat1 = s.fiyat1,
        t.kur = coalesce(k.kur, 1),
        t.para_maske = coalesce(k.para_maske, 'TL'),
        t.sembol = coalesce(k.sembol, 'TL'),
        t.kdv = s.kdv,
        t.isk1 = coalesce(i1.iskonto, v_isk1_genel, 0),
        t.isk2 = coalesce(i23.isk2, v_isk2_genel, 0),
        t.isk3 = coalesce(i23.isk3, v_isk3_genel, 0),
        t.kmp = if(s.kampanya = 'A', s.kampanya_iskontosu, 0);
    drop temporary table tmp_iskonto_grup;
    drop temporary table tmp_iskonto_tedarikci;

    -- The discount steps in the list currency (4 decimals each), then lira (2 decimals).
    -- Assignments run left to right, each seeing the ones before it.
    update tmp_stok_sorgulama
    set d1 = round(fiyat1 * (100 - isk1) / 100, 4),
        d2 = round(d1 * (100 - isk2) / 100, 4),
        d3 = round(d2 * (100 - isk3) / 100, 4),
        d4 = round(d3 * (100 - kmp) / 100, 4),
        fiyat_tl = round(fiyat1 * kur, 2),
        fiyat_tl_kdv = round(fiyat_tl * (100 + kdv) / 100, 2),
        birim_net_tl = round(d4 * kur, 2),
        birim_net_tl_kdv = round(birim_net_tl * (100 + kdv) / 100, 2),
        brut_tutar = round(fiyat_tl * v_miktar, 2),
        net_tutar = round(birim_net_tl * v_miktar, 2),
        kdv_tutar = round(net_tutar * kdv / 100, 2),
        kampanya_fiyati = if(kmp > 0, round(fiyat1 * (100 - kmp) / 100, 2), 0);

    select s.artis,
           s.stok_kodu,
           s.urun_adi,
           m.resim_varmi,
           m.resim_tablo_adi,
           s.tedarikci,
           s.birimi,
           s.grubu,
           s.ozel1,
           s.ozel2,
           s.kdv,
           s.fiyat1,
           s.fiyat1_para_id,
           t.para_maske as fiyat1_para_maske,
           t.kur,
           fn_fiyat_goruntu(s.fiyat1, t.sembol) as fiyat_goruntu,
           t.fiyat_tl,
           t.fiyat_tl_kdv,
           s.kampanya,
           t.kampanya_fiyati,
           if(t.kmp > 0, s.fiyat1_para_id, 0) as kampanya_doviz_id,
           if(t.kmp > 0, fn_fiyat_goruntu(t.kampanya_fiyati, t.sembol), '') as kampanya_goruntu,
           t.kmp as kampanya_iskontosu,
           t.isk1 as musteri_iskontosu1,
           t.isk2 as musteri_iskontosu2,
           t.isk3 as musteri_iskontosu3,
           cast(0 as decimal(5,2)) as musteri_iskontosu4,
           t.d1 as d_net_doviz_fiyati1,
           t.d2 as d_net_doviz_fiyati2,
           t.d3 as d_net_doviz_fiyati3,
           t.d4 as d_net_doviz_fiyati4,
           v_miktar as miktar,
           t.birim_net_tl as grid_net_fiyat,
           t.birim_net_tl_kdv as grid_net_fiyat_kdvli,
           t.brut_tutar,
           t.net_tutar as grid_tl_fiyati,
           t.kdv_tutar,
           t.net_tutar + t.kdv_tutar as grid_tl_fiyati_kdvli,
           case when coalesce(b.bakiye, 0) > 0 then 'Var'
                when coalesce(b.yoldaki, 0) > 0 then 'Yolda'
                when s.siparis_uzerine = 'E' then 'Sipariş Üzerine'
                else 'Yok' end as durum,
           coalesce(b.bakiye, 0) as stok_bakiye,
           s.raf_yeri,
           s.yeni_urun,
           s.aktif_pasif,
           greatest(s.grup_id, 0) as grup_id,
           s.paket_stok_id,
           s.minumum_siparis_adedi,
           s.puan_orani,
           m.teknik_resim_varmi,
           m.eski_numara_varmi,
           m.esdeger_varmi,
           m.oem_kod_varmi,
           m.arac_varmi,
           m.stok_ozellik_varmi,
           m.stok_bilgi_paylasimi_varmi
    from tmp_stok_sorgulama t
    join tb_kart_stok s on s.artis = t.artis
    join tb_kart_memory_stok m on m.artis = t.artis
    left join tb_kart_stok_bakiye b on b.stok_artis = t.artis
    order by t.sira;

    drop temporary table tmp_stok_sorgulama;
    set session max_heap_table_size = v_heap, tmp_table_size = v_tmp;
    delete from tb_kart_katalog_calisan where baglanti = connection_id();
end$$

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

-- Drops the ordinary (B-tree) secondary indexes of a table of this database and returns in
-- p_ekle the "add ..." clauses of an alter table that makes them again as they were (null when
-- it has none). For filling a large table in bulk: the indexes are then built once, sorted.
create procedure pr_ikincil_indeksleri_birak(in p_tablo varchar(64), out p_ekle longtext)
    modifies sql data
begin
    declare v_birak longtext;
    declare v_uzunluk bigint default @@session.group_concat_max_len;
    set session group_concat_max_len = 1048576;
    -- (the indexes are listed in the order InnoDB made them, the table's order, which they keep)
    select group_concat(concat('drop key `', replace(i.index_name, '`', '``'), '`') order by i.sira separator ', '),
           group_concat(i.tanim order by i.sira separator ', ')
    into v_birak, p_ekle
    from (select x.index_name, min(x.sira) as sira,
                 concat(if(max(x.non_unique) = 0, 'add unique key `', 'add key `'), replace(x.index_name, '`', '``'),
                        '` (', group_concat(concat('`', replace(x.column_name, '`', '``'), '`',
                                                   if(x.sub_part is null, '', concat('(', x.sub_part, ')')))
                                            order by x.seq_in_index separator ', '), ')') as tanim
          from (select y.*, coalesce(n.index_id, 0) as sira
                from information_schema.statistics y
                left join information_schema.innodb_sys_tables t on t.name = concat(database(), '/', p_tablo)
                left join information_schema.innodb_sys_indexes n on n.table_id = t.table_id and n.name = y.index_name
                where y.table_schema = database() and y.table_name = p_tablo) x
          where x.index_name <> 'PRIMARY' and x.index_type = 'BTREE'
          group by x.index_name) i;
    set session group_concat_max_len = v_uzunluk;
    if v_birak is not null then
        execute immediate concat('alter table `', replace(p_tablo, '`', '``'), '` ', v_birak);
    end if;
end$$

-- Rebuilds the search tables tb_kart_memory_stok and tb_kart_memory_stok_araclar and their
-- look-up tables (vehicle groups, stock-code pieces) from the stock cards. Run after the
-- catalogue changes.
create procedure pr_kart_memory_stok_yenile()
    modifies sql data
begin
    declare v_uzunluk bigint default @@session.group_concat_max_len;
    declare v_bellek_tablosu bigint default @@session.max_heap_table_size;
    declare v_gecici_tablo bigint default @@session.tmp_table_size;
    declare v_tekil_denetimi tinyint default @@session.unique_checks;
    declare v_dis_anahtar_denetimi tinyint default @@session.foreign_key_checks;
    declare v_kelime_sayisi int;
    declare v_liste_genisligi int;
    declare v_kelime_uzunlugu int;
    declare v_tablo varchar(64);
    declare v_bitti tinyint default 0;
    -- the secondary indexes of the two large tables while they are filled: the "add ..."
    -- clauses that make them again, set while they are dropped
    declare v_stok_indeksleri longtext;
    declare v_arac_indeksleri longtext;
    declare v_hzl_kod_indeksleri longtext;
    declare v_hzl_oem_indeksleri longtext;
    declare v_kilit_bekleme bigint default @@session.lock_wait_timeout;
    declare v_deneme int default 0;
    declare v_kilitli tinyint default 0;
    declare c_tablolar cursor for select tablo_adi from tb_kart_resim_tablolari;
    declare continue handler for not found set v_bitti = 1;
    -- A failed rebuild leaves the search tables as they were (the new ones are dropped) and
    -- the session as it was.
    declare exit handler for sqlexception
    begin
        begin
            declare continue handler for sqlexception begin end;
            drop table if exists tb_kart_memory_stok_yeni, tb_kart_memory_stok_araclar_yeni,
                tb_kart_memory_arac_model_grup_yeni, tb_kart_memory_arac_marka_grup_yeni,
                tb_kart_memory_stok_kod_parca_yeni, tb_kart_memory_hzl_kod_yeni, tb_kart_memory_hzl_oem_yeni,
                tb_kart_memory_hzl_yeni;
        end;
        set session max_heap_table_size = v_bellek_tablosu, tmp_table_size = v_gecici_tablo,
            group_concat_max_len = v_uzunluk, lock_wait_timeout = v_kilit_bekleme;
        set session unique_checks = v_tekil_denetimi, foreign_key_checks = v_dis_anahtar_denetimi;
        resignal;
    end;

    set session group_concat_max_len = 65536;
    -- The "insert ignore" statements below rely on the server finding duplicates as it goes:
    -- with unique_checks off, InnoDB fills an empty table in bulk and an ignored duplicate
    -- loses every row of the statement.
    set session unique_checks = 1, foreign_key_checks = 1;

    -- Searchable forms of the OEM and old numbers, one text per item.
    drop temporary table if exists tmp_memory_oem;
    create temporary table tmp_memory_oem (stok_artis int not null primary key, metin text not null);
    insert into tmp_memory_oem
    select o.stok_artis,
           group_concat(concat_ws(' ', upper(o.oem_no), nullif(o.oem_no_sade, upper(o.oem_no))) separator ' ')
    from tb_kart_stok_oem o group by o.stok_artis;

    drop temporary table if exists tmp_memory_eski;
    create temporary table tmp_memory_eski (stok_artis int not null primary key, metin text not null);
    insert into tmp_memory_eski
    -- (a number of printable ASCII without lower-case letters is its own fn_arama_metni form:
    -- only its symbols are taken out here, the function is called for the others)
    select e.stok_artis,
           group_concat(concat_ws(' ', upper(e.eski_numara),
                                  nullif(if(binary e.eski_numara regexp '^[ -`{-~]*$',
                                            replace(replace(replace(replace(replace(replace(replace(replace(
                                                e.eski_numara, '?', ''), '+', ''), '-', ''), '_', ''), '/', ''),
                                                '*', ''), '\\', ''), '.', '') collate utf8mb4_general_ci,
                                            fn_ozel_karakterleri_kaldir(e.eski_numara)),
                                         upper(e.eski_numara)))
                        separator ' ')
    from tb_kart_stok_eski_numara e group by e.stok_artis;

    -- Equivalence groups with more than one active item.
    drop temporary table if exists tmp_memory_grup;
    create temporary table tmp_memory_grup (grup_id int not null primary key, aktif_sayisi int not null);
    insert into tmp_memory_grup
    select grup_id, count(*) from tb_kart_stok where grup_id > 0 and aktif_pasif = 'A' group by grup_id;

    drop temporary table if exists tmp_memory_tedarikci;
    create temporary table tmp_memory_tedarikci (tedarikci varchar(30) not null primary key, metin varchar(100) not null);
    insert into tmp_memory_tedarikci
    select tedarikci, fn_arama_metni(tedarikci) from tb_kart_tedarikci;

    -- Searchable forms of the stock codes and of the product names (once per distinct name).
    -- The symbol-stripped form repeats the symbol list of fn_ozel_karakterleri_kaldir.
    drop temporary table if exists tmp_memory_kod;
    create temporary table tmp_memory_kod (artis int not null primary key, kod varchar(100) not null,
                                           kod_sade varchar(100) not null default '');
    -- (fn_arama_metni leaves a code of printable ASCII without lower-case letters as it is: the
    -- function is called only for the others, most codes do without a call)
    insert into tmp_memory_kod(artis, kod)
    select artis, if(binary stok_kodu regexp '^[ -`{-~]*$', stok_kodu, fn_arama_metni(stok_kodu)) from tb_kart_stok;
    update tmp_memory_kod
    set kod_sade = replace(replace(replace(replace(replace(replace(replace(replace(
        kod, '?', ''), '+', ''), '-', ''), '_', ''), '/', ''), '*', ''), '\\', ''), '.', '');

    drop temporary table if exists tmp_memory_ad;
    create temporary table tmp_memory_ad (anahtar char(32) not null primary key, ad varchar(1000) not null,
                                          ad_sade varchar(1000) not null default '');
    insert into tmp_memory_ad(anahtar, ad)
    select md5(u.urun_adi), fn_arama_metni(u.urun_adi)
    from (select distinct binary urun_adi as urun_adi from tb_kart_stok) u;
    update tmp_memory_ad
    set ad_sade = replace(replace(replace(replace(replace(replace(replace(replace(
        ad, '?', ''), '+', ''), '-', ''), '_', ''), '/', ''), '*', ''), '\\', ''), '.', '');

    create or replace table tb_kart_memory_stok_araclar_yeni like tb_kart_memory_stok_araclar;
    create or replace table tb_kart_memory_stok_yeni like tb_kart_memory_stok;
    -- Filled without their secondary indexes, which are then built once from the sorted
    -- rows: on a million items a third faster than keeping them up to date row by row.
    call pr_ikincil_indeksleri_birak('tb_kart_memory_stok_yeni', v_stok_indeksleri);
    call pr_ikincil_indeksleri_birak('tb_kart_memory_stok_araclar_yeni', v_arac_indeksleri);

    -- The two large tables are filled in bulk (with unique_checks off InnoDB sorts each index
    -- once instead of inserting row by row): their rows are unique by construction, one per
    -- stock card and one per fitment.
    set session unique_checks = 0, foreign_key_checks = 0;
    insert into tb_kart_memory_stok_yeni(artis, stok_kodu, urun_adi, tedarikci, grubu, ozel1, ozel2, kampanya,
        yeni_urun, aktif_pasif, grup_id, puan_orani, resim_varmi, resim_tablo_adi, teknik_resim_varmi,
        eski_numara_varmi, esdeger_varmi, oem_kod_varmi, arac_varmi, stok_ozellik_varmi,
        stok_bilgi_paylasimi_varmi, tex_text, stok_kod_listesi, urun_adi_sade)
    select s.artis, s.stok_kodu, s.urun_adi, s.tedarikci, s.grubu, s.ozel1, s.ozel2, s.kampanya,
           s.yeni_urun, s.aktif_pasif,
           if(s.grup_id > 0, s.grup_id, -s.artis),
           s.puan_orani,
           'H',
           s.resim_tablo_adi,
           s.teknik_resim_varmi,
           if(e.stok_artis is null, 'H', 'E'),
           if(s.grup_id > 0 and coalesce(g.aktif_sayisi, 0) - if(s.aktif_pasif = 'A', 1, 0) > 0, 'E', 'H'),
           if(o.stok_artis is null, 'H', 'E'),
           if(exists (select 1 from tb_kart_stok_arac a where a.stok_artis = s.artis), 'E', 'H'),
           if(exists (select 1 from tb_kart_stok_ozellik z where z.stok_artis = s.artis), 'E', 'H'),
           'H',
           convert(concat(' ', concat_ws(' ',
                   nullif(k.kod, ''), nullif(k.kod_sade, k.kod),
                   nullif(n.ad, ''), nullif(n.ad_sade, n.ad),
                   nullif(t.metin, ''),
                   o.metin, e.metin), ' ') using latin5),
           convert(concat(' ', concat_ws(' ', nullif(k.kod, ''), nullif(k.kod_sade, k.kod), e.metin), ' ') using latin5),
           convert(n.ad_sade using latin5)
    from tb_kart_stok s
    join tmp_memory_kod k on k.artis = s.artis
    join tmp_memory_ad n on n.anahtar = md5(s.urun_adi)
    left join tmp_memory_oem o on o.stok_artis = s.artis
    left join tmp_memory_eski e on e.stok_artis = s.artis
    left join tmp_memory_grup g on g.grup_id = s.grup_id
    left join tmp_memory_tedarikci t on t.tedarikci = s.tedarikci;
    set session unique_checks = 1, foreign_key_checks = 1;
    if v_stok_indeksleri is not null then
        execute immediate concat('alter table tb_kart_memory_stok_yeni ', v_stok_indeksleri);
        set v_stok_indeksleri = null;
    end if;

    -- Pictures: the item's picture table must hold its row.
    open c_tablolar;
    tablolar: loop
        fetch c_tablolar into v_tablo;
        if v_bitti = 1 then
            leave tablolar;
        end if;
        execute immediate concat('update tb_kart_memory_stok_yeni m join `', v_tablo,
                                 '` r on r.stok_artis = m.artis set m.resim_varmi = ''E'' where m.resim_tablo_adi = ?')
            using v_tablo;
    end loop;
    close c_tablolar;

    -- Product notes: an item with an activated note of customers (tb_kart_stok_bilgi_paylasimi,
    -- `aktif` "E") shows the notes tab. Whoever activates a note sets the flag as well.
    if exists (select 1 from information_schema.columns
               where table_schema = database() and table_name = 'tb_kart_stok_bilgi_paylasimi'
                 and column_name = 'aktif') then
        execute immediate 'update tb_kart_memory_stok_yeni m set m.stok_bilgi_paylasimi_varmi = ''E''
            where exists (select 1 from tb_kart_stok_bilgi_paylasimi b
                          where b.stok_kodu = m.stok_kodu and b.aktif = ''E'')';
    end if;

    set session unique_checks = 0, foreign_key_checks = 0;
    insert into tb_kart_memory_stok_araclar_yeni(stok_artis, grup_id, marka_artis, marka, model_artis,
                                            ortak_model_adi, motor_artis, motor_hacmi)
    -- (the fitments in their own order, so that the items are read in key order too: the
    -- statistics of a table just filled may lead the optimiser to read them by engine,
    -- one random item per fitment, three times slower on a million items)
    select straight_join sa.stok_artis, m.grup_id, b.artis, b.marka, om.artis, om.model, mo.artis, mo.motor_hacmi
    from tb_kart_stok_arac sa
    join tb_kart_memory_stok_yeni m on m.artis = sa.stok_artis
    join tb_kart_arac_motor mo on mo.artis = sa.motor_artis
    join olusturulan_modeller om on om.artis = mo.model_artis
    join tb_kart_arac_marka b on b.artis = om.marka_artis;
    set session unique_checks = 1, foreign_key_checks = 1;
    if v_arac_indeksleri is not null then
        execute immediate concat('alter table tb_kart_memory_stok_araclar_yeni ', v_arac_indeksleri);
        set v_arac_indeksleri = null;
    end if;

    -- The groups of each brand and of each brand's common model.
    create or replace table tb_kart_memory_arac_model_grup_yeni like tb_kart_memory_arac_model_grup;
    create or replace table tb_kart_memory_arac_marka_grup_yeni like tb_kart_memory_arac_marka_grup;
    insert ignore into tb_kart_memory_arac_model_grup_yeni(marka, ortak_model_adi, grup_id)
    select distinct marka, ortak_model_adi, grup_id from tb_kart_memory_stok_araclar_yeni
    order by marka, ortak_model_adi, grup_id;
    insert ignore into tb_kart_memory_arac_marka_grup_yeni(marka, grup_id)
    select distinct marka, grup_id from tb_kart_memory_arac_model_grup_yeni order by marka, grup_id;

    -- Pieces of the stock-code lists (tb_kart_memory_stok_kod_parca): first each item's words
    -- without symbols, once, with their lengths; then every run of four characters, added in
    -- key order. The words table stays in memory while the lists are short.
    create or replace table tb_kart_memory_stok_kod_parca_yeni like tb_kart_memory_stok_kod_parca;
    select coalesce(max(length(stok_kod_listesi) - length(replace(stok_kod_listesi, ' ', ''))), 0) + 1,
           greatest(coalesce(max(char_length(stok_kod_listesi)), 0), 4)
    into v_kelime_sayisi, v_liste_genisligi
    from tb_kart_memory_stok_yeni;
    set session max_heap_table_size = greatest(v_bellek_tablosu, 4294967296),
        tmp_table_size = greatest(v_gecici_tablo, 1073741824);
    drop temporary table if exists tmp_memory_kod_kelime;
    execute immediate concat(
        'create temporary table tmp_memory_kod_kelime (',
        'uzunluk int not null, artis int not null, ',
        'kelime varchar(', v_liste_genisligi, ') character set latin5 collate latin5_turkish_ci not null, ',
        'primary key (artis, kelime), key ix_kelime_uzunluk (uzunluk) using btree) engine=',
        if(v_liste_genisligi <= 255, 'memory', 'InnoDB'));
    insert ignore into tmp_memory_kod_kelime(uzunluk, artis, kelime)
    select char_length(w.kelime), w.artis, w.kelime
    from (select straight_join m.artis,
                 replace(replace(replace(replace(replace(replace(replace(replace(
                     substring_index(substring_index(m.stok_kod_listesi, ' ', n.seq), ' ', -1),
                     '?', ''), '+', ''), '-', ''), '_', ''), '/', ''), '*', ''), '\\', ''), '.', '') as kelime
          from tb_kart_memory_stok_yeni m
          join (select seq from seq_1_to_100000 where seq <= v_kelime_sayisi) n
            on n.seq <= length(m.stok_kod_listesi) - length(replace(m.stok_kod_listesi, ' ', '')) + 1) w
    where w.kelime <> '';
    select max(uzunluk) into v_kelime_uzunlugu from tmp_memory_kod_kelime;
    insert ignore into tb_kart_memory_stok_kod_parca_yeni(parca, artis)
    select straight_join substr(w.kelime, n.seq, 4), w.artis
    from (select seq from seq_1_to_100000 where seq <= v_kelime_uzunlugu - 3) n
    join tmp_memory_kod_kelime w on w.uzunluk >= n.seq + 3
    order by 1, 2;

    -- The look-ups of the quick-search suggestions (pr_hzl): the words of the stock-code lists
    -- (the ones above), the words of the OEM numbers, and the name and supplier pairs.
    create or replace table tb_kart_memory_hzl_kod_yeni like tb_kart_memory_hzl_kod;
    create or replace table tb_kart_memory_hzl_oem_yeni like tb_kart_memory_hzl_oem;
    create or replace table tb_kart_memory_hzl_yeni like tb_kart_memory_hzl;
    call pr_ikincil_indeksleri_birak('tb_kart_memory_hzl_kod_yeni', v_hzl_kod_indeksleri);
    call pr_ikincil_indeksleri_birak('tb_kart_memory_hzl_oem_yeni', v_hzl_oem_indeksleri);
    insert into tb_kart_memory_hzl_kod_yeni(kelime, artis) select kelime, artis from tmp_memory_kod_kelime;
    drop temporary table tmp_memory_kod_kelime;

    -- each OEM number once, its words without symbols (a blank is not one of them)
    select coalesce(max(length(oem_no) - length(replace(oem_no, ' ', ''))), 0) + 2
    into v_kelime_sayisi
    from tb_kart_stok_oem;
    drop temporary table if exists tmp_memory_hzl_oem;
    create temporary table tmp_memory_hzl_oem (
        metin varchar(210) character set latin5 collate latin5_turkish_ci not null,
        oem_no_sade varchar(50) character set utf8mb4 collate utf8mb4_turkish_ci not null) engine=memory;
    insert into tmp_memory_hzl_oem(metin, oem_no_sade)
    select distinct convert(concat_ws(' ', upper(oem_no), oem_no_sade) using latin5), oem_no_sade
    from tb_kart_stok_oem;
    update tmp_memory_hzl_oem
    set metin = replace(replace(replace(replace(replace(replace(replace(replace(
        metin, '?', ''), '+', ''), '-', ''), '_', ''), '/', ''), '*', ''), '\\', ''), '.', '');
    insert into tb_kart_memory_hzl_oem_yeni(kelime, oem_no_sade)
    select w.kelime, w.oem_no_sade
    from (select straight_join substring_index(substring_index(o.metin, ' ', n.seq), ' ', -1) as kelime,
                 o.oem_no_sade
          from tmp_memory_hzl_oem o
          join (select seq from seq_1_to_100000 where seq <= v_kelime_sayisi) n
            on n.seq <= length(o.metin) - length(replace(o.metin, ' ', '')) + 1) w
    where w.kelime <> '';
    drop temporary table tmp_memory_hzl_oem;
    if v_hzl_kod_indeksleri is not null then
        execute immediate concat('alter table tb_kart_memory_hzl_kod_yeni ', v_hzl_kod_indeksleri);
        set v_hzl_kod_indeksleri = null;
    end if;
    if v_hzl_oem_indeksleri is not null then
        execute immediate concat('alter table tb_kart_memory_hzl_oem_yeni ', v_hzl_oem_indeksleri);
        set v_hzl_oem_indeksleri = null;
    end if;

    -- the name and supplier pairs: the name's and the supplier's searchable words as the items'
    -- texts above have them
    drop temporary table if exists tmp_memory_hzl_cift;
    create temporary table tmp_memory_hzl_cift (
        urun_adi varchar(255) character set utf8mb4 collate utf8mb4_bin not null,
        tedarikci varchar(30) character set utf8mb4 collate utf8mb4_bin not null,
        adet int not null,
        puan_orani decimal(9,2) not null,
        grup_en_kucuk int not null,
        grup_en_buyuk int not null,
        primary key (urun_adi, tedarikci)) engine=memory;
    insert into tmp_memory_hzl_cift
    select m.urun_adi collate utf8mb4_bin, m.tedarikci collate utf8mb4_bin, count(*), max(m.puan_orani),
           min(m.grup_id), max(m.grup_id)
    from tb_kart_memory_stok_yeni m
    where m.aktif_pasif = 'A'
    group by 1, 2;
    insert into tb_kart_memory_hzl_yeni(urun_adi, tedarikci, metin, adet, puan_orani, grup_en_kucuk, grup_en_buyuk)
    select c.urun_adi, c.tedarikci,
           convert(concat(' ', concat_ws(' ', nullif(n.ad, ''), nullif(n.ad_sade, n.ad), nullif(t.metin, '')), ' ')
                   using latin5),
           c.adet, c.puan_orani, c.grup_en_kucuk, c.grup_en_buyuk
    from tmp_memory_hzl_cift c
    join tmp_memory_ad n on n.anahtar = md5(c.urun_adi)
    left join tmp_memory_tedarikci t on t.tedarikci = c.tedarikci collate utf8mb4_turkish_ci;
    drop temporary table tmp_memory_hzl_cift;

    -- The new tables take the places of the old ones in one step: a search sees the old tables
    -- or the new ones, never an empty or half-filled one. The step needs the tables to itself;
    -- it waits at most a second for the searches under way (and new ones wait behind it no
    -- longer than that), and is tried again while a search or a reader's open transaction
    -- holds them (ev_istemci_kilit_siniri ends a client's idle transaction within its limit),
    -- for a minute and a half at most.
    drop table if exists tb_kart_memory_stok_eski, tb_kart_memory_stok_araclar_eski,
        tb_kart_memory_arac_model_grup_eski, tb_kart_memory_arac_marka_grup_eski, tb_kart_memory_stok_kod_parca_eski,
        tb_kart_memory_hzl_kod_eski, tb_kart_memory_hzl_oem_eski, tb_kart_memory_hzl_eski;
    set session lock_wait_timeout = 1;
    degistir: loop
        begin
            declare continue handler for 1205 set v_kilitli = 1;
            set v_kilitli = 0;
            rename table tb_kart_memory_stok to tb_kart_memory_stok_eski,
                tb_kart_memory_stok_yeni to tb_kart_memory_stok,
                tb_kart_memory_stok_araclar to tb_kart_memory_stok_araclar_eski,
                tb_kart_memory_stok_araclar_yeni to tb_kart_memory_stok_araclar,
                tb_kart_memory_arac_model_grup to tb_kart_memory_arac_model_grup_eski,
                tb_kart_memory_arac_model_grup_yeni to tb_kart_memory_arac_model_grup,
                tb_kart_memory_arac_marka_grup to tb_kart_memory_arac_marka_grup_eski,
                tb_kart_memory_arac_marka_grup_yeni to tb_kart_memory_arac_marka_grup,
                tb_kart_memory_stok_kod_parca to tb_kart_memory_stok_kod_parca_eski,
                tb_kart_memory_stok_kod_parca_yeni to tb_kart_memory_stok_kod_parca,
                tb_kart_memory_hzl_kod to tb_kart_memory_hzl_kod_eski,
                tb_kart_memory_hzl_kod_yeni to tb_kart_memory_hzl_kod,
                tb_kart_memory_hzl_oem to tb_kart_memory_hzl_oem_eski,
                tb_kart_memory_hzl_oem_yeni to tb_kart_memory_hzl_oem,
                tb_kart_memory_hzl to tb_kart_memory_hzl_eski,
                tb_kart_memory_hzl_yeni to tb_kart_memory_hzl;
        end;
        if v_kilitli = 0 then
            leave degistir;
        end if;
        set v_deneme = v_deneme + 1;
        if v_deneme >= 60 then
            signal sqlstate '45000' set message_text = 'Arama tabloları kullanımda; yenileme daha sonra yeniden denenmeli.';
        end if;
        do sleep(0.5);
    end loop;
    set session lock_wait_timeout = v_kilit_bekleme;
    drop table tb_kart_memory_stok_eski, tb_kart_memory_stok_araclar_eski, tb_kart_memory_arac_model_grup_eski,
        tb_kart_memory_arac_marka_grup_eski, tb_kart_memory_stok_kod_parca_eski, tb_kart_memory_hzl_kod_eski,
        tb_kart_memory_hzl_oem_eski, tb_kart_memory_hzl_eski;

    set session max_heap_table_size = v_bellek_tablosu, tmp_table_size = v_gecici_tablo;
    set session unique_checks = v_tekil_denetimi, foreign_key_checks = v_dis_anahtar_denetimi;

    drop temporary table tmp_memory_oem;
    drop temporary table tmp_memory_eski;
    drop temporary table tmp_memory_grup;
    drop temporary table tmp_memory_tedarikci;
    drop temporary table tmp_memory_kod;
    drop temporary table tmp_memory_ad;
    set session group_concat_max_len = v_uzunluk;
end$$

-- Ends the client's catalogue queries that passed their deadline (see fn_katalog_sorgu_basi).
create event ev_katalog_sure_siniri
    on schedule every 1 second
    comment 'Ends catalogue queries of clients past their time limit'
do
begin
    declare v_sorgu bigint unsigned;
    declare v_bitti tinyint default 0;
    declare c_gecenler cursor for
        select p.query_id
        from information_schema.processlist p
        -- only this database's sessions (the process list is the server's: another database's
        -- event would end the same statement a second time, in the middle of its handler)
        where p.id in (select c.baglanti from tb_kart_katalog_calisan c where c.bitis <= unix_timestamp(sysdate(6)))
          and ((p.info like '/* katalog sorgusu, bitis %'
                and cast(nullif(regexp_substr(p.info, '^/\\* katalog sorgusu, bitis \\K[0-9]{1,12}(?:\\.[0-9]{1,6})?'), '')
                         as decimal(20,6)) <= unix_timestamp(sysdate(6)))
               -- a step of a priced search past the call's deadline (its own tables, or the call
               -- itself while a step of it shows no text of its own)
               or p.info regexp 'pr_stok_sorgulama|tmp_stok_sorgulama|tmp_iskonto_|tmp_stok_aday|tmp_stok_kod_parca');
    declare continue handler for not found set v_bitti = 1;
    -- a statement that ended meanwhile: nothing to do
    declare continue handler for sqlexception begin end;
    -- The process list is read only while a registered deadline has passed: a second's look
    -- at it in every database would keep the server busy, and an event killed by a server
    -- shutdown while it reads the process list can bring the server down (seen with 10.11).
    -- A session that ended without taking its row out leaves it for a minute.
    if exists (select 1 from tb_kart_katalog_calisan c where c.bitis <= unix_timestamp(sysdate(6))) then
        open c_gecenler;
        gecenler: loop
            fetch c_gecenler into v_sorgu;
            if v_bitti = 1 then
                leave gecenler;
            end if;
            kill query id v_sorgu;
        end loop;
        close c_gecenler;
        delete from tb_kart_katalog_calisan where bitis < unix_timestamp(sysdate(6)) - 60;
    end if;
end$$

-- The rights of dervani_katalog on this database: reading the search tables and views, the
-- look-ups of pr_stok_kod_adaylari and pr_hzl (with the OEM numbers), the catalogue's own
-- settings (tb_kart_katalog_ayar) and the picture tables; running the functions an item
-- query may name and its own procedures; temporary tables; its sessions' deadlines
-- (tb_kart_katalog_calisan). Nothing on customers, other settings, discounts, prices,
-- baskets, orders or proformas. A database loaded again under the same name keeps the rights
-- an earlier load gave, so the database-wide ones are taken back first. (A picture table
-- registered later in tb_kart_resim_tablolari needs its own "grant select".)
begin not atomic
    declare v_hesap varchar(40) default '''dervani_katalog''@''localhost''';
    declare v_vt varchar(70) default concat('`', database(), '`');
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
              union all select r.tablo_adi from tb_kart_resim_tablolari r) do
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

-- The time limit above needs the event scheduler; a server started without it gets it now
-- (one that was started with it disabled keeps it off: see server/db/README.md).
execute immediate if(@@global.event_scheduler = 'OFF', 'set global event_scheduler = on', 'do 0');

set names utf8mb4;
