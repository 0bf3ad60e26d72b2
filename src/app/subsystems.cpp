#include "subsystems.h"

#include "app/tfiyat_ogrenme.h"
#include "basket/basket.h"
#include "basket/basket_table.h"

void install_subsystem_hooks()
{
    Tfiyat_ogrenme::Hooks& h = Tfiyat_ogrenme::hooks();
    h.open_basket_table = [] { program_basket().sepet()->open(); };
    h.reload_basket = [] { program_basket().reload_basket(); };
}
