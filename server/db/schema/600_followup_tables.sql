-- Follow-ups: the address of the opportunities page ("Fırsat") that the client's two-hourly
-- arrival check loads. The waiting list (beklemedekiler, stok_bekleme_listesi), the weekly
-- lists (haftalik) and the product notes (tb_kart_stok_bilgi_paylasimi) are account tables.
alter table ayarlar
    add column if not exists anasayfa0 varchar(250) not null default '';
