#pragma once

// Hangs the subsystems on the main window's steps (Tfiyat_ogrenme::hooks()): the basket table
// opened at creation and filled from its mirror for a customer; a sales representative's
// customer choice (at creation and Ctrl+1) and baskets (Ctrl+M). Called once before the main
// window is created.
void install_subsystem_hooks();
