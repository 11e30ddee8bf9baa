// The diagnostic log (see log.h), and the engine's System_Log, which writes
// to it on every backend that has this log.
#include "engine/sdl/log.h"

#include <cstdarg>
#include <cstdio>

#include "engine/sdl/platform.h"
#include "gfx/engine.h"

void LogLine(const char* format, ...) {
  char line[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // One line, whatever the text holds.
  for (char* c = line; *c; ++c)
    if (*c == '\n' || *c == '\r') *c = ' ';
  platform::WriteLogLine(line);
}

void hgeEngine::System_Log(const char* format, ...) {
  if (!format) return;  // nothing to say
  char line[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  LogLine("%s", line);
}
