#pragma once

// Hangs the subsystems on the main window's steps (Tfiyat_ogrenme::hooks()): the basket table
// opened at creation and filled from its mirror for a customer. Called once before the main
// window is created.
void install_subsystem_hooks();
