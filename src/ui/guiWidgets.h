// Registers every widget element name with the layout factory. Called once at
// the game's start (explicitly: self-registering statics would be dropped from
// a static library).
#pragma once

void registerGuiWidgets();
