// The program's start-up as the entry runs it: the services the engine asks of the
// game, then the start-up checks and the main window.
#pragma once

// The services, then the start-up checks and the main window; false after saying
// why when the program cannot run.
bool bStartProgram();
