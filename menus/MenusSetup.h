#pragma once
// What the menus hand to other rooms at launch: the bridge's invitation notice. Safe to call again.
void installMenuHooks();
