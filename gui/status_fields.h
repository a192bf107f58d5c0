#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

constexpr uint32_t STATUSBAR_WINDOWS = 4;

// The main window's status fields as the parts that write into them see them:
// the display (time and sample under the pointer, the range), playback (the play
// time). The frame's status bar is the one there is; a part given none writes
// nothing.
class StatusFields
{
public:
    // `text` into field `field` (below STATUSBAR_WINDOWS).
    virtual void Field_Set(uint32_t field, const wxString &text) = 0;
    // Field `field` (0 … 2) grows to hold the widest of `texts` whole.
    virtual void Field_FitTexts(uint32_t field, const std::vector<wxString> &texts) = 0;

protected:
    ~StatusFields() = default;
};
