// Remembers each enchantment the player has just made, so its cost survives the next load.
#pragma once

void captureNewEnchantments();
