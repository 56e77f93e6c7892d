#pragma once
// Refusals of the window-free core shown to the person, through the
// message-box seam.

#include "pack/Refusal.h"

#include <windows.h>

// The refusal's text, caption (the application title when it has none) and
// icon, owned by owner, with buttons; what the person answered.
int ShowRefusal(HWND owner, const Refusal& refusal, UINT buttons = MB_OK);
