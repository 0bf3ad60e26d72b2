#pragma once

#include "followups/followup_list_dialog.h"

// "Haftalık Siparişi Olan Müşteriler": the weekly rows of the sales representative's customers,
// one line per row ("Kayıt No", "Cari Kodu", "Ünvanı", the count under "Ünvanı"), with the
// exports text, Excel, XML, HTML. No title-bar buttons.
class Thaftalik_siparisi_olan_musteri_listesi final : public FollowupListDialog
{
    Q_OBJECT

public:
    explicit Thaftalik_siparisi_olan_musteri_listesi(PageContext context, QWidget* parent = nullptr);

protected:
    QString statement() const override;
};
