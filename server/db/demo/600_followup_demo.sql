-- The opportunities page of the demo: the portal's new items (the demo script points it at
-- the port the portal really listens on).
update ayarlar set anasayfa0 = 'http://127.0.0.1:18080/guncel.aspx';
