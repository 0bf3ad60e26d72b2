-- The database accounts of customers and sales representatives, bound to their owners.
--
-- A login opens only with a secret derived from its owner's own password:
--
--   secret = hex(HMAC-SHA256(key, digest ":" terminal ":" login code))
--
-- where key is the deployment's database password (the one every copy of the program carries),
-- digest the lower-case MD5 hex digest of the password as stored (`cari.sifre{terminal}`,
-- `plasiyer.sifre`), terminal the workstation number of the password column (-1 for a sales
-- representative) and the login code is the database user name, all as UTF-8. The program
-- derives the same from what is typed (src/data/login_secret.h). A customer's account carries
-- one such secret per password column that holds a digest (a chain of mysql_native_password
-- authentications), a representative's one.
--
-- The server keeps the key only as the two HMAC pads (`hesap_anahtari`), readable by the locked
-- account `dervani_hesap` alone. `pr_hesaplari_uzlastir` makes the accounts agree with the
-- tables: it creates the accounts of new customers and representatives, changes the passwords
-- of those whose digests changed, locks stopped customers (`aktif_pasif` "P") and
-- representatives whose rights were taken (`yetki_iptalmi` "E") and unlocks them again, and
-- drops the accounts of rows that were deleted. The event `ev_hesaplar` runs it every ten
-- seconds; it touches only the accounts whose rows changed since they were last made, and the
-- accounts changed by other hands since (`hesap_durumu` holds a fingerprint of what each
-- account was made from and of the account as made).
--
-- It never touches an account that is not a customer's or representative's: an existing
-- account of the same name that does not hold one of the two client roles, and any name of the
-- server's own accounts, are left alone and noted in `hesap_uyarilari`.
--
-- Online guessing: the server's `max_password_errors` (server.cnf) blocks an account after that
-- many wrong passwords in a row; `ev_hesap_bloklari` ends every such block within
-- `hesap_ayarlari.blok_suresi` seconds (a minute) of the first wrong password after the last
-- unblocking, so a guesser gets at most that many guesses per account per minute and the real
-- dealer waits at most a minute.
--
-- On a Galera cluster every node runs these events (server/db/load enables them on each node:
-- an event made through one node is disabled on the others). The accounts are the cluster's
-- (account statements replicate), so `ev_hesaplar` makes them on one node only, the first of
-- the primary component (`fn_hesap_dugumu`); when that node leaves, the others number
-- themselves again and the new first one goes on. Wrong-password counts and their blocks are
-- each node's own, so `ev_hesap_bloklari` ends them on every node, with the state of each node
-- in a row of its own (`hesap_blok_durumu`); a guesser who reaches all three nodes gets that
-- many guesses per node.

create user if not exists 'dervani_hesap'@'localhost' account lock;
alter user 'dervani_hesap'@'localhost' account lock;
create user if not exists 'dervani_blok'@'localhost' account lock;
alter user 'dervani_blok'@'localhost' account lock;
create user if not exists 'dervani_sifre'@'localhost' account lock;
alter user 'dervani_sifre'@'localhost' account lock;

create table if not exists `{veri}`.hesap_anahtari (
    artis int not null primary key,
    ic_ped binary(64) not null,
    dis_ped binary(64) not null
) engine=InnoDB;

create table if not exists `{veri}`.hesap_durumu (
    kullanici varchar(80) character set utf8mb4 collate utf8mb4_bin not null primary key,
    tur char(1) not null,
    kilitli char(1) not null,
    parmak_izi char(64) character set ascii collate ascii_bin not null,
    -- the account as it was made (a digest of its row in mysql.global_priv): an account changed,
    -- unlocked or dropped by hand is made again
    hesap_izi char(64) character set ascii collate ascii_bin not null default '',
    yapildi datetime not null default current_timestamp
) engine=InnoDB;
alter table `{veri}`.hesap_durumu
    add column if not exists hesap_izi char(64) character set ascii collate ascii_bin not null default '' after parmak_izi;

create table if not exists `{veri}`.hesap_uyarilari (
    kullanici varchar(80) character set utf8mb4 collate utf8mb4_bin not null primary key,
    mesaj varchar(512) not null,
    zaman datetime not null default current_timestamp
) engine=InnoDB;

create table if not exists `{veri}`.hesap_ayarlari (
    artis int not null primary key,
    blok_suresi int not null default 60,
    son_acma datetime null,
    son_red bigint null
) engine=InnoDB;
insert ignore into `{veri}`.hesap_ayarlari(artis) values (1);

-- the unblocking's state of each server of the deployment (a cluster node's host and port)
create table if not exists `{veri}`.hesap_blok_durumu (
    sunucu varchar(80) not null primary key,
    son_acma datetime null,
    son_red bigint null
) engine=InnoDB;

delimiter $$

-- The 8-byte words of p_deger each XOR-ed with p_bayt repeated (the pads of an HMAC key);
-- p_deger's length is a multiple of 8.
create or replace definer = 'dervani_hesap'@'localhost' function `{veri}`.fn_hesap_xor(p_deger varbinary(64),
                                                                                     p_bayt tinyint unsigned)
    returns varbinary(64) deterministic no sql sql security definer
begin
    declare v_sonuc varbinary(64) default '';
    declare v_i int default 0;
    declare v_maske bigint unsigned default p_bayt * 0x0101010101010101;
    while v_i < length(p_deger) div 8 do
        set v_sonuc = concat(v_sonuc, unhex(lpad(hex(cast(conv(hex(substr(p_deger, v_i * 8 + 1, 8)), 16, 10) as unsigned)
                                                     ^ v_maske), 16, '0')));
        set v_i = v_i + 1;
    end while;
    return v_sonuc;
end$$

-- Sets the key (the deployment's database password): run by the administrator once per
-- deployment, and again when the program's password changes (every account is then made again
-- by the next reconciliation). A key longer than a block is hashed first, as HMAC does it.
create or replace procedure `{veri}`.pr_hesap_anahtari_ayarla(in p_anahtar varchar(255))
    modifies sql data sql security invoker
begin
    declare v_blok binary(64);
    if p_anahtar is null or p_anahtar = '' then
        signal sqlstate '45000' set message_text = 'Hesap anahtarı boş olamaz.';
    end if;
    set v_blok = if(length(convert(p_anahtar using utf8mb4)) > 64, rpad(unhex(sha2(convert(p_anahtar using utf8mb4), 256)), 64, 0x00),
                    rpad(cast(convert(p_anahtar using utf8mb4) as binary), 64, 0x00));
    replace into hesap_anahtari(artis, ic_ped, dis_ped)
    values (1, fn_hesap_xor(v_blok, 0x36), fn_hesap_xor(v_blok, 0x5c));
end$$

-- The mysql_native_password hash ("*" and 40 hex digits) of a login's secret, for the digest of
-- one password column, with the key's two pads given (a run over every account reads them once).
create or replace definer = 'dervani_hesap'@'localhost' function `{veri}`.fn_hesap_sifre_ozeti_pedli(
    p_ic binary(64), p_dis binary(64), p_kullanici varchar(80), p_terminal int, p_ozet char(32))
    returns char(41) deterministic no sql sql security definer
begin
    declare v_gizli char(64) default sha2(concat(p_dis, unhex(sha2(concat(p_ic, cast(convert(concat(lower(p_ozet), ':', p_terminal, ':', p_kullanici)
                                                                                  using utf8mb4) as binary)), 256))), 256);
    return concat('*', upper(sha1(unhex(sha1(v_gizli)))));
end$$

-- The same with the deployment's key.
create or replace definer = 'dervani_hesap'@'localhost' function `{veri}`.fn_hesap_sifre_ozeti(
    p_kullanici varchar(80), p_terminal int, p_ozet char(32))
    returns char(41) reads sql data sql security definer
begin
    declare v_ic binary(64);
    declare v_dis binary(64);
    select ic_ped, dis_ped into v_ic, v_dis from hesap_anahtari where artis = 1;
    return fn_hesap_sifre_ozeti_pedli(v_ic, v_dis, p_kullanici, p_terminal, p_ozet);
end$$

-- Makes the accounts agree with the customer and representative rows: every login, or only
-- p_kullanici (the password form's change takes effect at once that way).
create or replace definer = 'dervani_hesap'@'localhost' procedure `{veri}`.pr_hesaplari_uzlastir(
    in p_kullanici varchar(80) character set utf8mb4 collate utf8mb4_bin)
    modifies sql data sql security definer
begin
    declare v_anahtar char(64);
    declare v_ic binary(64);
    declare v_dis binary(64);
    declare v_kullanici varchar(80) character set utf8mb4 collate utf8mb4_bin;
    declare v_tur char(1);
    declare v_kilitli char(1);
    declare v_iz char(64);
    declare v_bitti tinyint default 0;
    declare v_runda int default 0;
    declare v_yapilan int default 0;
    declare c_degisen cursor for select kullanici, tur, kilitli, parmak_izi from tmp_hesap_degisen;
    declare c_silinen cursor for select kullanici from tmp_hesap_silinen;
    declare continue handler for not found set v_bitti = 1;

    select sha2(concat(ic_ped, dis_ped), 256), ic_ped, dis_ped into v_anahtar, v_ic, v_dis
    from hesap_anahtari where artis = 1;
    if v_anahtar is null then
        signal sqlstate '45000' set message_text = 'Hesap anahtarı tanımlı değil (pr_hesap_anahtari_ayarla).';
    end if;

    -- Rounds until a round finds nothing to make. A row changed (by the password form, on
    -- this server or another node) after this round read it may have been made before this
    -- round's older making of the same account; the next round makes it again from the row.
    -- Bounded: rows that keep changing are left to the next run.
    set v_runda = 0;
    runda: repeat
        set v_runda = v_runda + 1;
        drop temporary table if exists tmp_hesap_istenen, tmp_hesap_ozet, tmp_hesap_degisen, tmp_hesap_silinen;
        create temporary table tmp_hesap_istenen (
            kullanici varchar(80) character set utf8mb4 collate utf8mb4_bin not null primary key,
            tur char(1) not null,
            kilitli char(1) not null,
            parmak_izi char(64) not null default '') engine=memory;
        create temporary table tmp_hesap_ozet (
            kullanici varchar(80) character set utf8mb4 collate utf8mb4_bin not null,
            terminal int not null,
            ozet char(32) not null,
            -- the hash the account holds for it (filled once the digests are read)
            hash char(41) character set ascii collate ascii_bin not null default '',
            primary key (kullanici, terminal),
            -- the look-ups by login alone (a hash key serves no part of itself)
            key (kullanici)) engine=memory;

        -- representatives first: a code that is both keeps the representative's account
        insert into tmp_hesap_istenen(kullanici, tur, kilitli)
        select p.plasiyer_giris_kodu, 'P', if(trim(p.yetki_iptalmi) = binary 'E', 'E', 'H')
        from plasiyer p
        where p.plasiyer_giris_kodu <> '' and (p_kullanici is null or p.plasiyer_giris_kodu = binary p_kullanici);
        insert ignore into tmp_hesap_ozet(kullanici, terminal, ozet)
        select p.plasiyer_giris_kodu, -1, lower(p.sifre)
        from plasiyer p
        where p.plasiyer_giris_kodu <> '' and (p_kullanici is null or p.plasiyer_giris_kodu = binary p_kullanici)
          and p.sifre regexp '^[0-9a-fA-F]{32}$';
        insert ignore into tmp_hesap_istenen(kullanici, tur, kilitli)
        select c.cari_kodu, 'M', if(trim(c.aktif_pasif) = binary 'P', 'E', 'H')
        from cari c
        where c.cari_kodu <> '' and (p_kullanici is null or c.cari_kodu = binary p_kullanici);
        -- one digest per password column ("sifre" and the terminal number); the customer row of a
        -- representative's own code adds a column only where it holds his own password, so that
        -- he is told he logs in as a customer (and nobody else's password opens his account)
        for s in (select column_name as ad, cast(substr(column_name, 6) as unsigned) as terminal
                  from information_schema.columns
                  where table_schema = database() and table_name = 'cari' and column_name regexp '^sifre[0-9]{1,4}$') do
            execute immediate concat(
                'insert ignore into tmp_hesap_ozet(kullanici, terminal, ozet) ',
                'select c.cari_kodu, ', s.terminal, ', lower(c.`', s.ad, '`) from cari c ',
                'join tmp_hesap_istenen i on i.kullanici = c.cari_kodu collate utf8mb4_bin ',
                'where c.`', s.ad, '` regexp ''^[0-9a-fA-F]{32}$'' ',
                'and (i.tur = ''M'' or exists (select 1 from plasiyer p where p.plasiyer_giris_kodu = c.cari_kodu ',
                'and lower(p.sifre) = lower(c.`', s.ad, '`)))');
        end for;
        update tmp_hesap_ozet o set o.hash = fn_hesap_sifre_ozeti_pedli(v_ic, v_dis, o.kullanici, o.terminal, o.ozet);
        -- an account without any password never opens
        update tmp_hesap_istenen i
        set i.kilitli = 'E'
        where not exists (select 1 from tmp_hesap_ozet o where o.kullanici = i.kullanici);

        create temporary table tmp_hesap_degisen (
            kullanici varchar(80) character set utf8mb4 collate utf8mb4_bin not null primary key,
            tur char(1) not null,
            kilitli char(1) not null,
            parmak_izi char(64) character set ascii collate ascii_bin not null) engine=memory;
        insert into tmp_hesap_degisen(kullanici, tur, kilitli, parmak_izi)
        select i.kullanici, i.tur, i.kilitli,
               sha2(concat_ws('|', v_anahtar, i.tur, i.kilitli,
                              (select group_concat(concat(o.terminal, ':', o.ozet) order by o.terminal separator ',')
                               from tmp_hesap_ozet o where o.kullanici = i.kullanici)), 256)
        from tmp_hesap_istenen i;
        -- unchanged: the row's fingerprint is the one the account was made from, the account is as
        -- it was made, and it holds the hash of every password of the row. The last is checked
        -- apart: two makings of one account on two nodes of a cluster (the event on one, the
        -- password form on another) may leave the newer fingerprint beside the older account.
        delete d
        from tmp_hesap_degisen d
        join hesap_durumu h on h.kullanici = d.kullanici and h.parmak_izi = d.parmak_izi
        join mysql.global_priv g on g.User = d.kullanici and g.Host = '%' and convert(sha2(g.Priv, 256) using ascii) collate ascii_bin = h.hesap_izi
        where not exists (select 1 from tmp_hesap_ozet o
                          where o.kullanici = d.kullanici
                            and instr(g.Priv, o.hash) = 0);

        create temporary table tmp_hesap_silinen (
            kullanici varchar(80) character set utf8mb4 collate utf8mb4_bin not null primary key) engine=memory;
        insert into tmp_hesap_silinen(kullanici)
        select h.kullanici from hesap_durumu h
        where (p_kullanici is null or h.kullanici = p_kullanici)
          and not exists (select 1 from tmp_hesap_istenen i where i.kullanici = h.kullanici);

        set v_bitti = 0;
        open c_degisen;
        degisen: loop
            fetch c_degisen into v_kullanici, v_tur, v_kilitli, v_iz;
            if v_bitti = 1 then
                leave degisen;
            end if;
            call pr_hesap_yap(v_kullanici, v_tur, v_kilitli, v_iz);
        end loop;
        close c_degisen;

        set v_bitti = 0;
        open c_silinen;
        silinen: loop
            fetch c_silinen into v_kullanici;
            if v_bitti = 1 then
                leave silinen;
            end if;
            call pr_hesap_sil(v_kullanici);
        end loop;
        close c_silinen;
        -- accounts this round made (one that could not be made has its warning instead)
        set v_yapilan = (select count(*) from tmp_hesap_degisen d
                         where not exists (select 1 from hesap_uyarilari u where u.kullanici = d.kullanici));
    until v_yapilan = 0 or v_runda >= 3 end repeat runda;

    drop temporary table tmp_hesap_istenen, tmp_hesap_ozet, tmp_hesap_degisen, tmp_hesap_silinen;
end$$

-- Whether an account name may be managed here: none of the server's own accounts, and an
-- existing account only when it is a customer's or representative's (holds a client role or
-- names one as its default) or was made here.
create or replace definer = 'dervani_hesap'@'localhost' function `{veri}`.fn_hesap_bizimmi(
    p_kullanici varchar(80) character set utf8mb4 collate utf8mb4_bin)
    returns tinyint reads sql data sql security definer
begin
    if p_kullanici is null or p_kullanici = '' or length(p_kullanici) > 80
       or p_kullanici in ('root', 'mysql', 'mariadb.sys', 'PUBLIC') or p_kullanici like 'dervani\_%'
       -- codes an account name cannot hold safely (the loader names them): "@" (the views take
       -- the login as the part of user() before the first "@"), quotes, the backslash, control
       -- characters, leading or trailing blanks (codes compare without trailing blanks)
       or p_kullanici regexp '[@\'"`\\\\[:cntrl:]]'
       or char_length(p_kullanici) <> char_length(trim(p_kullanici)) then
        return 0;
    end if;
    if not exists (select 1 from mysql.global_priv g where g.User = p_kullanici and g.Host = '%') then
        return 1;
    end if;
    return exists (select 1 from mysql.roles_mapping r
                   where r.User = p_kullanici and r.Host = '%' and r.Role in (concat('dervani_giris_', p_kullanici),
                                                                    -- the server-wide roles of servers not moved yet
                                                                    'dervani_musteri', 'dervani_plasiyer'))
        or exists (select 1 from hesap_durumu h where h.kullanici = p_kullanici)
        -- an account whose role went while it was not in use (another deployment's load dropped
        -- the old server-wide roles) still names it as its default role
        or exists (select 1 from mysql.global_priv g
                   where g.User = p_kullanici and g.Host = '%'
                     and json_value(g.Priv, '$.default_role') in (concat('dervani_giris_', p_kullanici),
                                                                 'dervani_musteri', 'dervani_plasiyer'));
end$$

-- Creates or changes one account (from tmp_hesap_ozet of pr_hesaplari_uzlastir) and records
-- what it was made from. A failure is noted and the account is tried again at the next run.
create or replace definer = 'dervani_hesap'@'localhost' procedure `{veri}`.pr_hesap_yap(
    in p_kullanici varchar(80) character set utf8mb4 collate utf8mb4_bin, in p_tur char(1), in p_kilitli char(1),
    in p_iz char(64))
    modifies sql data sql security definer
begin
    declare v_hesap varchar(200) default concat(quote(p_kullanici), '@''%''');
    declare v_dogrulama text;
    -- the deployment's role of the login's kind, given through the login's own default role,
    -- which holds the roles of every deployment on this server the code is a login of
    declare v_rol varchar(80) default quote(if(p_tur = 'P', '{istemci}_plasiyer', '{istemci}_musteri'));
    declare v_diger varchar(80) default if(p_tur = 'P', '{istemci}_musteri', '{istemci}_plasiyer');
    declare v_giris_adi varchar(100) default concat('dervani_giris_', p_kullanici);
    declare v_giris varchar(210) default quote(concat('dervani_giris_', p_kullanici));
    declare v_mesaj varchar(512);
    declare v_hesap_izi char(64);
    -- one account is made by one session at a time: the databases of one server share the
    -- accounts, and a second load's check of an account half made by the first would take it
    -- for a foreign one
    declare v_kilit varchar(64) default left(concat('dervani_hesap:', p_kullanici), 64);
    declare exit handler for sqlexception
    begin
        get diagnostics condition 1 v_mesaj = message_text;
        replace into hesap_uyarilari(kullanici, mesaj) values (p_kullanici, v_mesaj);
        do release_lock(v_kilit);
    end;

    do get_lock(v_kilit, 30);
    if not fn_hesap_bizimmi(p_kullanici) then
        replace into hesap_uyarilari(kullanici, mesaj)
        values (p_kullanici, 'Bu adda bir veritabanı hesabı zaten var ve bir müşteri ya da plasiyer hesabı değil: '
                             'dokunulmadı.');
    else
        select group_concat(concat('mysql_native_password using ', quote(o.hash)) order by o.terminal separator ' or ')
        into v_dogrulama
        from tmp_hesap_ozet o where o.kullanici = p_kullanici;
        -- no password: a hash nobody knows the secret of, and the account stays locked
        set v_dogrulama = coalesce(v_dogrulama,
                                   concat('mysql_native_password using ''*', upper(sha1(random_bytes(32))), ''''));
        execute immediate concat('create user if not exists ', v_hesap, ' account lock');
        execute immediate concat('alter user ', v_hesap, ' identified via ', v_dogrulama,
                                 if(p_kilitli = 'E', ' account lock', ' account unlock'));
        execute immediate concat('create role if not exists ', v_giris);
        execute immediate concat('grant ', v_rol, ' to ', v_giris);
        if exists (select 1 from mysql.roles_mapping r where r.User = v_giris_adi and r.Host = '' and r.Role = v_diger) then
            execute immediate concat('revoke ', quote(v_diger), ' from ', v_giris);
        end if;
        execute immediate concat('grant ', v_giris, ' to ', v_hesap);
        execute immediate concat('set default role ', v_giris, ' for ', v_hesap);
        -- the account's fingerprint read first, in a statement of its own: a write that reads
        -- the server's own account tables (not transactional) holds their table lock until it
        -- is committed, and on a Galera node the next account statement of another session
        -- (ordered before that commit) would wait for that lock for ever
        set v_hesap_izi = (select sha2(g.Priv, 256) from mysql.global_priv g
                           where g.User = p_kullanici and g.Host = '%');
        if v_hesap_izi is not null then
            replace into hesap_durumu(kullanici, tur, kilitli, parmak_izi, hesap_izi)
            values (p_kullanici, p_tur, p_kilitli, p_iz, v_hesap_izi);
        end if;
        delete from hesap_uyarilari where kullanici = p_kullanici;
    end if;
    do release_lock(v_kilit);
end$$

-- Drops the account of a row that was deleted.
create or replace definer = 'dervani_hesap'@'localhost' procedure `{veri}`.pr_hesap_sil(
    in p_kullanici varchar(80) character set utf8mb4 collate utf8mb4_bin)
    modifies sql data sql security definer
begin
    declare v_mesaj varchar(512);
    declare exit handler for sqlexception
    begin
        get diagnostics condition 1 v_mesaj = message_text;
        replace into hesap_uyarilari(kullanici, mesaj) values (p_kullanici, v_mesaj);
    end;
    if fn_hesap_bizimmi(p_kullanici) then
        execute immediate concat('drop user if exists ', quote(p_kullanici), '@''%''');
    end if;
    delete from hesap_durumu where kullanici = p_kullanici;
end$$

-- Ends the blocks of max_password_errors: when logins were refused since the last time, and
-- the last unblocking is at least `blok_suresi` seconds ago, every block ends (the server has
-- no way to end one account's block but to change its password).
create or replace definer = 'dervani_blok'@'localhost' procedure `{veri}`.pr_hesap_bloklarini_ac()
    modifies sql data sql security definer
begin
    declare v_red bigint;
    -- the counts and blocks are this server's own
    declare v_sunucu varchar(80) default concat(@@hostname, ':', @@port);
    declare v_son_red bigint default (select d.son_red from hesap_blok_durumu d where d.sunucu = v_sunucu);
    declare v_son_acma datetime default (select d.son_acma from hesap_blok_durumu d where d.sunucu = v_sunucu);
    select cast(variable_value as signed) into v_red
    from information_schema.global_status where variable_name = 'ACCESS_DENIED_ERRORS';
    if (v_son_red is null or v_son_red <> v_red)
       and (v_son_acma is null
            or v_son_acma <= now() - interval coalesce((select a.blok_suresi from hesap_ayarlari a where a.artis = 1), 60)
                                     second) then
        flush privileges;
        insert into hesap_blok_durumu(sunucu, son_red, son_acma) values (v_sunucu, v_red, now())
        on duplicate key update son_red = v_red, son_acma = now();
    end if;
end$$

-- Whether this server makes the accounts in the event's rounds: a single server always; a
-- Galera node while it is the first (index 0) of the primary component.
create or replace definer = 'dervani_hesap'@'localhost' function `{veri}`.fn_hesap_dugumu()
    returns tinyint not deterministic reads sql data sql security definer
begin
    if not @@wsrep_on then
        return 1;
    end if;
    return exists (select 1 from information_schema.global_status s
                   where s.variable_name = 'WSREP_CLUSTER_STATUS' and s.variable_value = 'Primary')
           and exists (select 1 from information_schema.global_status s
                       where s.variable_name = 'WSREP_LOCAL_INDEX' and s.variable_value = '0');
end$$

-- The event's round: every account, on the server that makes them.
create or replace definer = 'dervani_hesap'@'localhost' procedure `{veri}`.pr_hesaplar_zamanli()
    modifies sql data sql security definer
begin
    -- One run at a time: a run that takes longer than the event's period (many accounts, a
    -- busy cluster ordering every account statement) is not joined by the next one, which would
    -- make the same accounts at the same time. The lock ends with the event's session.
    declare v_kilit varchar(64) default left(concat('dervani_hesaplar:', database()), 64);
    if fn_hesap_dugumu() and get_lock(v_kilit, 0) = 1 then
        call pr_hesaplari_uzlastir(null);
        do release_lock(v_kilit);
    end if;
end$$

-- The portal's password form: whether a workstation number has a password column.
create or replace definer = 'dervani_sifre'@'localhost' function `{veri}`.fn_portal_sifre_terminali(p_terminal int)
    returns char(1) reads sql data sql security definer
begin
    return if(p_terminal between 0 and 9999
              and exists (select 1 from information_schema.columns
                          where table_schema = database() and table_name = 'cari'
                            and column_name = concat('sifre', p_terminal)), 'E', 'H');
end$$

-- The portal's password form: changes a customer's password of one workstation when the old
-- digest is right, and makes the customer's account again at once. One row, `sonuc`: "E"
-- changed, "H" the old password is wrong, "T" no such workstation column.
create or replace definer = 'dervani_sifre'@'localhost' procedure `{veri}`.pr_portal_sifre_degistir(
    in p_cari_artis int, in p_terminal int, in p_eski_ozet char(32), in p_yeni_ozet char(32))
    modifies sql data sql security definer
begin
    declare v_kodu varchar(30);
    declare v_sutun varchar(20) default concat('sifre', p_terminal);
    declare v_var char(1) default fn_portal_sifre_terminali(p_terminal);
    if v_var <> 'E' then
        select 'T' as sonuc;
    elseif p_eski_ozet is null or p_yeni_ozet is null or p_yeni_ozet not regexp '^[0-9a-f]{32}$' then
        signal sqlstate '45000' set message_text = 'Şifre özeti geçersiz.';
    else
        execute immediate concat('update cari set `', v_sutun, '` = ? where artis = ? and `', v_sutun, '` = ?')
            using p_yeni_ozet, p_cari_artis, p_eski_ozet;
        if row_count() = 1 then
            select cari_kodu into v_kodu from cari where artis = p_cari_artis;
            call pr_hesaplari_uzlastir(v_kodu);
            select 'E' as sonuc;
        else
            select 'H' as sonuc;
        end if;
    end if;
end$$

-- the password columns for the password form's routines
begin not atomic
    declare v_sutunlar text;
    select group_concat(concat('`', column_name, '`') order by ordinal_position)
    into v_sutunlar
    from information_schema.columns
    where table_schema = '{veri}' and table_name = 'cari' and column_name regexp '^sifre[0-9]{1,4}$';
    execute immediate concat('grant select (artis, cari_kodu, ', v_sutunlar, '), update (', v_sutunlar,
                             ') on `{veri}`.cari to ''dervani_sifre''@''localhost''');
end$$

delimiter ;

-- The account manager: accounts (CREATE USER; SET DEFAULT ROLE for another account needs
-- UPDATE on the mysql schema, which MariaDB offers no narrower right for), the deployment's two
-- client roles to give, the names of the existing accounts, the rows the accounts are made from, its own
-- tables, its routines and event.
grant create user on *.* to 'dervani_hesap'@'localhost';
grant update on mysql.* to 'dervani_hesap'@'localhost';
grant select on mysql.global_priv to 'dervani_hesap'@'localhost';
grant select on mysql.roles_mapping to 'dervani_hesap'@'localhost';
grant `{istemci}_musteri` to 'dervani_hesap'@'localhost' with admin option;
grant `{istemci}_plasiyer` to 'dervani_hesap'@'localhost' with admin option;
grant select on `{veri}`.cari to 'dervani_hesap'@'localhost';
grant select on `{veri}`.plasiyer to 'dervani_hesap'@'localhost';
grant select on `{veri}`.hesap_anahtari to 'dervani_hesap'@'localhost';
grant select, insert, update, delete on `{veri}`.hesap_durumu to 'dervani_hesap'@'localhost';
grant select, insert, update, delete on `{veri}`.hesap_uyarilari to 'dervani_hesap'@'localhost';
grant event, create temporary tables on `{veri}`.* to 'dervani_hesap'@'localhost';
grant execute on function `{veri}`.fn_hesap_xor to 'dervani_hesap'@'localhost';
grant execute on function `{veri}`.fn_hesap_sifre_ozeti to 'dervani_hesap'@'localhost';
grant execute on function `{veri}`.fn_hesap_sifre_ozeti_pedli to 'dervani_hesap'@'localhost';
grant execute on function `{veri}`.fn_hesap_bizimmi to 'dervani_hesap'@'localhost';
grant execute on procedure `{veri}`.pr_hesaplari_uzlastir to 'dervani_hesap'@'localhost';
grant execute on procedure `{veri}`.pr_hesap_yap to 'dervani_hesap'@'localhost';
grant execute on procedure `{veri}`.pr_hesap_sil to 'dervani_hesap'@'localhost';
grant execute on function `{veri}`.fn_hesap_dugumu to 'dervani_hesap'@'localhost';
grant execute on procedure `{veri}`.pr_hesaplar_zamanli to 'dervani_hesap'@'localhost';

-- The unblocker: the reload right (flush privileges), its settings row and its event.
grant reload on *.* to 'dervani_blok'@'localhost';
grant select, update on `{veri}`.hesap_ayarlari to 'dervani_blok'@'localhost';
grant select, insert, update on `{veri}`.hesap_blok_durumu to 'dervani_blok'@'localhost';
grant event on `{veri}`.* to 'dervani_blok'@'localhost';
grant execute on procedure `{veri}`.pr_hesap_bloklarini_ac to 'dervani_blok'@'localhost';

-- The password form's routines: a customer's password columns (found in the data dictionary
-- through the column rights) and the making of that customer's account.
grant execute on function `{veri}`.fn_portal_sifre_terminali to 'dervani_sifre'@'localhost';
grant execute on procedure `{veri}`.pr_portal_sifre_degistir to 'dervani_sifre'@'localhost';
grant execute on procedure `{veri}`.pr_hesaplari_uzlastir to 'dervani_sifre'@'localhost';

-- the events last: their definers need the rights above before the first run
create or replace definer = 'dervani_hesap'@'localhost' event `{veri}`.ev_hesaplar
    on schedule every 10 second
    comment 'Makes the customers'' and representatives'' accounts agree with their rows'
    do call `{veri}`.pr_hesaplar_zamanli();

create or replace definer = 'dervani_blok'@'localhost' event `{veri}`.ev_hesap_bloklari
    on schedule every 5 second
    comment 'Ends the blocks of logins after too many wrong passwords'
    do call `{veri}`.pr_hesap_bloklarini_ac();
