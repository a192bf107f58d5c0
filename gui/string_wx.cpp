/*
 * Converts text between the core's std::string and the toolkit's wxString in both directions, with
 * a second way wherever the first conversion yields nothing.
 */
#include "gui/string_wx.h"

#include <wx/filename.h>

wxString String_ToWx(const std::string &text)
{
    wxString result = wxString::FromUTF8(text.data(), text.size());
    if (result.empty() && !text.empty())
        result = wxString(text.data(), wxConvISO8859_1, text.size());
    return result;
}

std::string Path_FromWx(const wxString &path)
{
    const wxCharBuffer bytes = path.fn_str();
    if (!bytes.data())
        return std::string(path.utf8_str());
    return std::string(bytes.data());
}
