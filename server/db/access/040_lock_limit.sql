-- How long a client login may hold a transaction that others wait for. A login reads through
-- filtered views, and `select ... for update` (or `lock in share mode`) through such a view
-- locks every row its scan touches, other customers' too; a transaction left open keeps
-- those locks, and the snapshot and table locks of its reads, for as long as the login
-- likes. The login can change every limit of its own session (innodb_lock_wait_timeout,
-- idle_transaction_timeout, the isolation level), so the server enforces it from outside:
-- the event ev_istemci_kilit_siniri, every second, ends the connection of a login of this
-- deployment whose transaction is older than `kilit_sure_siniri` seconds (5) and that either
-- sits idle in it or holds a lock another connection waits for (a row lock, or a table that
-- the rebuild of the search tables waits for). Its own program never does:
-- its transactions are one user action's few statements, run back to back. The transaction
-- is rolled back, and whoever waited goes on within about a second after the limit.
-- Reading the transaction list costs little and happens every second; the process list (to
-- tell the logins from the administrator and the portal) is read only while a transaction
-- older than the limit exists.

create table if not exists `{veri}`.tb_kart_istemci_ayar (
    artis int not null primary key,
    kilit_sure_siniri int not null default 5
) engine=InnoDB;
insert ignore into `{veri}`.tb_kart_istemci_ayar(artis, kilit_sure_siniri) values (1, 5);

delimiter $$

create or replace event `{veri}`.ev_istemci_kilit_siniri
    on schedule every 1 second
    comment 'Ends client logins that keep a transaction open that others wait for'
do
begin
    declare v_sinir int default coalesce((select a.kilit_sure_siniri from `{veri}`.tb_kart_istemci_ayar a
                                          where a.artis = 1), 5);
    declare v_baglanti bigint unsigned;
    declare v_bitti tinyint default 0;
    declare c_uzunlar cursor for
        select p.id
        from information_schema.innodb_trx t
        join information_schema.processlist p on p.id = t.trx_mysql_thread_id
        where t.trx_started < now() - interval v_sinir second
          and (p.command = 'Sleep'
               or t.trx_id in (select w.blocking_trx_id from information_schema.innodb_lock_waits w)
               -- someone waits for a table this server cannot tell the holder of (the search
               -- tables' swap after a rebuild): the long transactions of logins go
               or exists (select 1 from information_schema.processlist q
                          where q.state like 'Waiting for table metadata lock%'))
          and (p.user in (select c.cari_kodu from `{veri}`.cari c)
               or p.user in (select l.plasiyer_giris_kodu from `{veri}`.plasiyer l));
    declare continue handler for not found set v_bitti = 1;
    -- a connection that ended meanwhile: nothing to do
    declare continue handler for sqlexception begin end;
    if exists (select 1 from information_schema.innodb_trx t where t.trx_started < now() - interval v_sinir second) then
        open c_uzunlar;
        uzunlar: loop
            fetch c_uzunlar into v_baglanti;
            if v_bitti = 1 then
                leave uzunlar;
            end if;
            kill connection v_baglanti;
        end loop;
        close c_uzunlar;
    end if;
end$$

delimiter ;
