// Where a tool finds the program's Graphics.paq: beside the tool in the
// build tree, or where an installation puts the program and its pack,
// relative to the tool's bin folder (QP_INSTALLED_PACK_DIR).
#pragma once

#include <string>

// The directory to give backend::SetResourceDirectory: empty when the pack
// lies beside the tool (the backend's default), or when it is found in
// neither place (the backend then says what it could not open).
std::string ToolPackDirectory();
