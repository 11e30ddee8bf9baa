// How the program ends on events from outside its window: a request to end
// (SIGINT, SIGTERM, SIGHUP), an X protocol error such as the window being
// destroyed by another program, and the loss of the X display. Private to
// engine/sdl.
#pragma once

// Installs the handlers, once per process; later calls do nothing. Call it
// before SDL starts its video, so that SDL leaves the signals to us and its
// own X error handler passes errors on to ours.
void InstallProcessEndHandlers();

// True once a signal or an X protocol error has asked the program to end;
// the frame loop then ends as if the window had been closed. It stays true
// for the rest of the process.
bool ProcessEndRequested();
