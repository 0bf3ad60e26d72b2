-- Proformas: what the client's save needs beside the header and line tables (which the
-- account schema creates).
--
-- kayit_damgasi: the mark of the last save, written in the save's own transaction. When the
-- link breaks during the commit the client reads it back on a new link: its own mark means
-- the save took effect, any other value that it did not.
alter table proforma
    add column kayit_damgasi varchar(40) not null default '' after paket_cari_id;

alter table proforma_detay
    add key ix_proforma_detay_sira (proforma_artis, artis);
