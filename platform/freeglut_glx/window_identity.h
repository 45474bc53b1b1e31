// What docks, task bars and window switchers read off the window: its class,
// to match it with the desktop entry, its icon, and the machine it runs on.
#pragma once

// Sets them on the current GLX drawable, the window freeglut just made,
// with the title as UTF-8 beside the one freeglut set.
void giveWindowItsIdentity(const char* title);
