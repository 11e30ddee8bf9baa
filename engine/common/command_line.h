// Splitting a program-starter command line into its fields, and telling a
// web page from a program (the platform starts programs: platform.h).
//
// The line follows the link launcher's rules: fields are separated by
// spaces; a double quote switches between inside and outside quotes, spaces
// inside quotes belong to the field, and inside quotes a doubled double
// quote stands for one. Quotes themselves are not part of the arguments.
#pragma once

#include <string>
#include <vector>

#include "engine/common/backend_control.h"

// The arguments of a command line. Runs of spaces separate fields; a quoted
// empty field ("") is kept as an empty argument; an unclosed quote runs to
// the end of the line.
std::vector<std::string> SplitCommandLine(const char* line);

// True when the fields ask for the desktop's web-page opener: the program
// "Explorer" (any letter case, ".exe" allowed) with exactly one address.
bool IsWebPageRequest(const std::vector<std::string>& fields);

// True for an address the web-page opener may be given: http:// or https://
// followed by a host, no control characters or spaces.
bool IsWebAddress(const std::string& address);

// What a program starter is asked (OS_StartProgram's arguments): the line
// as given, split, and whether it asks for a web page.
backend::StartRequest StartRequestFor(const char* commandLine, int showMode);
