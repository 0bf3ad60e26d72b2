#pragma once

#include "followups/followup_list_dialog.h"

// "Stoğa Giren Ürünler": the current customer's tracked stocks that are in stock again
// ("Kodu", "Stok Adı", the count under "Stok Adı"), with the exports Excel, text, XML, HTML.
class Tstoka_giren_urunler final : public FollowupListDialog
{
    Q_OBJECT

public:
    explicit Tstoka_giren_urunler(PageContext context, QWidget* parent = nullptr);

protected:
    QString statement() const override;
};
