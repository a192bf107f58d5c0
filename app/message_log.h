#pragma once

#include <string>

#include <wx/colour.h>
#include <wx/richtext/richtextctrl.h>

#include "base/message.h"

// Set once by MessageLog_SetStyle; every message tint is added to it.
extern wxColour MESSAGE_LOG_COLOUR_BASE;

// The pane the core's messages go to: a read-only rich text control where each
// message is one line whose background tint tells its level. While it lives it is
// the core's message sink; it never trims itself.
class MessageLog : public wxRichTextCtrl
{
public:
    explicit MessageLog(wxWindow *parent);
    ~MessageLog() override;

    // Appends `text` and a line break with the level's tint; a notification also
    // brings the end of the log into view.
    void Message_Append(MessageLevel level, const std::string &text);

private:
    MessageSink m_sink_previous;
    MessageLog *m_log_previous;
};

// Creates the log as a child of `parent`, makes it the process-wide log and the
// core's message sink.
MessageLog *MessageLog_Create(wxWindow *parent);
// The base colour, the window background, the basic and the default style.
void MessageLog_SetStyle();
// The current log; null when none exists.
MessageLog *MessageLog_Get();

// The base colour with the level's tint added to each channel, clamped to 0..255.
wxColour MessageLog_ColourForLevel(MessageLevel level);
