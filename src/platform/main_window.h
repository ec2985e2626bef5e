#pragma once

class Dialog;

// The route planner window, the owner of the file dialogs and the window the route search
// draws its progress bar into; null when there is none (the command-line program).
inline Dialog* mainWindow = nullptr;
