// The Windows platform (platform_windows.cpp): what it offers besides
// platform.h, for its display part and its tests.
#pragma once

#include <string>
#include <vector>

// Text between UTF-8, the program's, and UTF-16, Windows' own.
std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const wchar_t* text, size_t length);

// One argument as the C runtime and CommandLineToArgvW read it back from a
// command line: unchanged when it needs no quotes, else in double quotes
// with its quotes and the backslashes before them escaped.
std::wstring QuoteWindowsArgument(const std::wstring& argument);

// The command line of a program and its arguments (UTF-8), each quoted so
// that the started program reads back exactly these arguments.
std::wstring WindowsCommandLine(const std::vector<std::string>& args);
