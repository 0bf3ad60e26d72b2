#!/usr/bin/env bash
# Times the catalogue calls the client makes, as the client sends them, on a loaded
# database (server/db/load --size 300000 for the benchmark figures). Each call runs
# --rounds times in one session; the time is taken on the server around the call and
# includes sending the rows. Prints the best and the median time in milliseconds.
#
#   server/db/tools/time_catalogue.sh --port P --database D [--host H] [--rounds N]
set -euo pipefail

host=127.0.0.1 port=3306 database=dervandb rounds=5
while [ $# -gt 0 ]; do
    case "$1" in
        --host) host=$2; shift 2 ;;
        --port) port=$2; shift 2 ;;
        --database) database=$2; shift 2 ;;
        --rounds) rounds=$2; shift 2 ;;
        *) echo "time_catalogue: unknown argument $1" >&2; exit 2 ;;
    esac
done
client=(mariadb --no-defaults --default-character-set=utf8mb4 -h"$host" -P"$port" -uroot -N -B "$database")

# The passive-supplier condition the main window builds for customer 120.01.001.
filter=$("${client[@]}" -e "select concat(replace(pasif_tedarikci_listesi(),',',' and '),
    ' and ', fn_cari_pasif_tedarikci_listesi((select artis from cari where cari_kodu='120.01.001')))")
customer="'A','BAYI','120.01.001'"

time_call() { # label, statement
    local label=$1 sql=$2 i script=""
    for ((i = 0; i < rounds; i++)); do
        script+="set @t0 = sysdate(6); $sql; select concat('@ms ', timestampdiff(microsecond, @t0, sysdate(6)) / 1000, ' ', found_rows());"$'\n'
    done
    printf '%s' "$script" | "${client[@]}" | awk -v label="$label" '
        $1 == "@ms" { t[++n] = $2 + 0 }
        END {
            for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (t[j] < t[i]) { x = t[i]; t[i] = t[j]; t[j] = x }
            printf "%-46s best %7.1f ms   median %7.1f ms\n", label, t[1], t[int((n + 1) / 2)]
        }'
}

words() { # column, words...: the client'"'"'s word conditions
    local column=$1 out="" w
    shift
    for w in "$@"; do
        [ -n "$out" ] && out+=" and "
        out+="($column like \"%$w%\")"
    done
    printf '%s' "$out"
}

text_route() { # conditions
    printf "call pr_stok_sorgulama('select  artis',' from vw_memory_stok  where %s and (aktif_pasif=\"A\") and %s limit 1500',%s,'1')" \
        "$1" "$filter" "$customer"
}

echo "items: $("${client[@]}" -e 'select count(*) from tb_kart_memory_stok')"
time_call "quick search FREN BALATASI" "$(text_route "$(words tex_text FREN BALATASI)")"
time_call "quick search TERMOSTAT JAZZ" "$(text_route "$(words tex_text TERMOSTAT JAZZ)")"
time_call "quick search ON BALATASI FOCUS" "$(text_route "$(words tex_text ON BALATASI FOCUS)")"
time_call "quick search, no match (whole scan)" "$(text_route "$(words tex_text XYZQ KLMN)")"
time_call "product name DISKI GOLF" "$(text_route "$(words 'fn_ozel_karakterleri_kaldir(urun_adi)' DISKI GOLF)")"
time_call "product name, no match (whole scan)" "$(text_route "$(words 'fn_ozel_karakterleri_kaldir(urun_adi)' XYZQ GOLF)")"
time_call "stock code BSC-00" "$(text_route "$(words stok_kod_listesi BSC-00)")"
time_call "campaigns, no row limit" \
    "call pr_stok_sorgulama('select  artis',' from vw_memory_stok  where (kampanya=\"A\") and (aktif_pasif=\"A\") and $filter',$customer,'1')"
oem=$("${client[@]}" -e "select oem_no from tb_kart_stok_oem order by artis limit 1")
groups=$("${client[@]}" -e "select fn_stok_oem_grubu('$oem')")
time_call "OEM number $oem" \
    "call pr_stok_sorgulama('select  artis',' from vw_memory_stok  where (aktif_pasif=\"A\") and (grup_id in($groups)) and $filter limit 1500',$customer,'1')"
time_call "fn_arac_marka_grubu('FORD')" "select length(fn_arac_marka_grubu('FORD'))"
groups=$("${client[@]}" -e "select fn_arac_marka_grubu('FORD')")
time_call "vehicle FORD + BALATA (${#groups} chars of groups)" \
    "call pr_stok_sorgulama('select distinct artis',' from tb_kart_memory_stok  where $(words tex_text BALATA) and (grup_id in($groups)) and (aktif_pasif=\"A\") and $filter limit 1500',$customer,'1')"
code=$("${client[@]}" -e "select stok_kodu from tb_kart_stok order by artis desc limit 1")
time_call "basket line $code x 3" \
    "call pr_stok_sorgulama('select distinct artis',' from vw_memory_stok where stok_kodu=\"$code\"',$customer,'3')"
time_call "suggestions FREN BA" "call pr_hzl('(tex_text like \"% FREN%\") and (tex_text like \"% BA%\")')"
time_call "suggestions, no match" "call pr_hzl('(tex_text like \"% XYZQ%\") and (tex_text like \"% %\")')"
