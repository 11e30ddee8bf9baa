// The backend's diagnostic log: one line per call, written where the
// platform's diagnostics go (standard error on posix).
#pragma once

void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
