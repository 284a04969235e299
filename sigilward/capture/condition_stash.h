// The condition lists of the delivery-kind-1 enchantments' effects, kept aside so they can be
// taken off while the enchanting menu is open and put back when it closes.
#pragma once

// Once, at the hook-up: the stash is not made again while the game runs.
void stashAllConditions();
void takeOffStashedConditions();
void putBackStashedConditions();
