#pragma once
// The property pages' editors, registered once for every page.

// Registers wx's additional editors, with the spin editor (the one
// wxPGEditor_SpinCtrl names from then on) laid out at the least size GTK
// gives a spin button.
void RegisterPropertyEditors();
