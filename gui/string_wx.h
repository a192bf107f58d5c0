#pragma once

#include <string>

#include <wx/string.h>

// The core speaks UTF-8 std::string; paths on disk may hold any bytes. Text that is
// not valid UTF-8 is taken byte for byte (Latin-1) so that nothing shown goes blank.
wxString String_ToWx(const std::string &text);
// File names go back to the core in the file system's own encoding.
std::string Path_FromWx(const wxString &path);
