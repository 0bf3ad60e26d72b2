-- Catalogue look-ups: the equivalence groups behind the OEM and vehicle searches, and the
-- passive-supplier conditions the client appends to its item queries.
--
-- Literals in these routines take the database's collation, as their text variables do.
-- Texts the client combines with its own literals (select replace(pasif_tedarikci_listesi(),
-- ",", " and ")) are returned in the collation of the client's connection,
-- utf8mb4_general_ci, since two texts of one character set and different collations do not
-- combine.
set names utf8mb4 collate utf8mb4_turkish_ci;

delimiter $$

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

delimiter ;

set names utf8mb4;
