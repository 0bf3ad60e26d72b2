-- The client's item query: the shape it must have, its run under the catalogue's own rights and
-- a time limit, and the candidates that narrow a search by stock code.
--
-- Text sent by the client (the item query of pr_stok_sorgulama and pr_proforma_stok, the
-- conditions of pr_hzl, the table name of pr_resim_ac) runs only in procedures whose definer
-- is the locked account dervani_katalog: pr_katalog_sorgusu, pr_hzl, pr_stok_kod_adaylari and
-- pr_resim_ac. That account reads the search tables and views and the picture tables, nothing
-- else (its account and its rights, object by object: server/db/access/500_catalogue_reader.sql),
-- so a condition with a subquery or a union over customers, settings, discounts or orders is
-- refused. The pricing of pr_stok_sorgulama and pr_proforma_stok reads discounts and exchange
-- rates as the administrator who loaded the database, and runs no client text itself.
--
-- A client's catalogue query also runs under a time limit (tb_kart_katalog_ayar,
-- `sorgu_sure_siniri` seconds): the event ev_katalog_sure_siniri ends it when the time is up,
-- and the procedure reports "Katalog sorgusu N saniyede bitmedi; ..." (SQLSTATE 45000).
--
-- Literals in these routines take the database's collation, as their text variables do.
set names utf8mb4 collate utf8mb4_turkish_ci;

delimiter $$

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

delimiter ;

-- The time limit above needs the event scheduler; a server started without it gets it now
-- (one that was started with it disabled keeps it off: see server/db/README.md).
execute immediate if(@@global.event_scheduler = 'OFF', 'set global event_scheduler = on', 'do 0');

set names utf8mb4;
