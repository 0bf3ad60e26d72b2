-- The rebuild of the search tables tb_kart_memory_stok and tb_kart_memory_stok_araclar and
-- their look-up tables from the stock cards, and the index helper it fills them with.
--
-- Literals in these routines take the database's collation, as their text variables do.
set names utf8mb4 collate utf8mb4_turkish_ci;

delimiter $$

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

delimiter ;

set names utf8mb4;
