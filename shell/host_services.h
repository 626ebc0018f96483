#ifndef VZ_SHELL_HOST_SERVICES_H
#define VZ_SHELL_HOST_SERVICES_H

// The shell's side of the viewer core's host callbacks.

#include "viewer/viewer.h"

// Fills the table with the shell's callbacks and the user data (the document file).
void FillHostServices(HostServices* services);
// Fills the table and starts the viewer core: ViewerInit, the predefined CMap
// packs, the screen resolution.
void InitViewerServices(HostServices* services);

#endif
