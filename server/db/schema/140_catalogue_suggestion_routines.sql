-- Quick-search suggestions (pr_hzl), answered from the look-up tables of the rebuild where the
-- conditions allow it.
--
-- Literals in these routines take the database's collation, as their text variables do.
set names utf8mb4 collate utf8mb4_turkish_ci;

delimiter $$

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

delimiter ;

set names utf8mb4;
