-- A special order carries the price of the message it answers. The client writes the price
-- it was shown, but any database login could write another: the server accepts a special
-- order only for an offer that exists, is valid now (its days and its daily time window),
-- for the offered item, at the offer's special price and VAT rate, with amounts that follow
-- from them.

delimiter $$

create trigger tr_siparis_ozel_bi before insert on siparis for each row follows tr_siparis_bi
begin
    declare v_fiyat decimal(18,4);
    declare v_kdv decimal(6,2);
    declare v_stok varchar(30);
    declare v_bulundu int default 0;
    if new.ozel_siparismi = 'E' then
        select count(*), max(m.ozel_fiyat), max(m.kdv), max(m.stok_kodu)
          into v_bulundu, v_fiyat, v_kdv, v_stok
          from tb_kart_mesaj m
         where m.kodu = new.ozel_siparis_kodu
           and m.islem_tipi <> 2
           and current_date between m.baslangic_tarihi and m.bitis_tarihi
           and current_time between m.baslangic_saati and m.bitis_saati;
        if v_bulundu = 0 then
            signal sqlstate '45000' set message_text = 'Özel sipariş reddedildi: mesaj geçerli değil.';
        end if;
        if new.ozel_siparis_miktari < 1 or new.ozel_siparis_miktari <> floor(new.ozel_siparis_miktari) then
            signal sqlstate '45000' set message_text = 'Özel sipariş reddedildi: miktar geçersiz.';
        end if;
        if new.ozel_siparis_stok_kodu <> v_stok
           or abs(new.ozel_siparis_fiyati - v_fiyat) > 0.00005
           or abs(new.tutar - v_fiyat * new.ozel_siparis_miktari) > 0.005
           or new.iskonto <> 0
           or abs(new.ara_toplam - new.tutar) > 0.005
           or abs(new.kdv - new.tutar * v_kdv / 100) > 0.005
           or abs(new.yekun - new.tutar - new.kdv) > 0.005 then
            signal sqlstate '45000' set message_text = 'Özel sipariş reddedildi: fiyat teklifle uyuşmuyor.';
        end if;
    end if;
end$$

delimiter ;
