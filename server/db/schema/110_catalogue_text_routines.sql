-- Catalogue text helpers: the forms search words, stock codes and OEM numbers are compared in,
-- and the check for a statement separator in the text of a client's query.
--
-- Literals in these routines take the database's collation, as their text variables do.
set names utf8mb4 collate utf8mb4_turkish_ci;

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

delimiter ;

set names utf8mb4;
