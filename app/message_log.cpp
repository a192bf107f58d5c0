#include "app/message_log.h"

#include <algorithm>
#include <utility>

#include "gui/string_wx.h"

wxColour MESSAGE_LOG_COLOUR_BASE;

namespace {

MessageLog *g_message_log = nullptr;

struct Tint
{
    int red;
    int green;
    int blue;
};

Tint Tint_ForLevel(MessageLevel level)
{
    switch (level)
    {
    case MessageLevel::Notify: return {-16, +32, -16};
    case MessageLevel::Warning: return {+16, +16, -32};
    case MessageLevel::Error: return {+32, -16, -16};
    case MessageLevel::ProgramError: return {+16, -32, +16};
    }
    return {0, 0, 0};
}

unsigned char Channel_Add(unsigned char base, int tint)
{
    return static_cast<unsigned char>(std::clamp(int(base) + tint, 0, 255));
}

} // namespace

wxColour MessageLog_ColourForLevel(MessageLevel level)
{
    const Tint tint = Tint_ForLevel(level);
    return wxColour(Channel_Add(MESSAGE_LOG_COLOUR_BASE.Red(), tint.red),
                    Channel_Add(MESSAGE_LOG_COLOUR_BASE.Green(), tint.green),
                    Channel_Add(MESSAGE_LOG_COLOUR_BASE.Blue(), tint.blue));
}

MessageLog::MessageLog(wxWindow *parent)
    : wxRichTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                     wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "text"),
      m_log_previous(g_message_log)
{
    g_message_log = this;
    m_sink_previous = Message_SinkSet([this](MessageLevel level, const std::string &text) {
        Message_Append(level, text);
    });
}

MessageLog::~MessageLog()
{
    // Logs are made and destroyed in nested order (one per frame), so the one
    // before this takes the messages again.
    Message_SinkSet(std::move(m_sink_previous));
    g_message_log = m_log_previous;
}

void MessageLog::Message_Append(MessageLevel level, const std::string &text)
{
    // A log whose end is in view keeps it in view, so that a warning saying why a
    // command did nothing is seen; one the user scrolled back stays where it is.
    const bool follows_end = IsPositionVisible(GetLastPosition());
    wxRichTextAttr attr;
    attr.SetBackgroundColour(MessageLog_ColourForLevel(level));

    // Moving the insertion point makes the control take the style found there as
    // its default, so the tint is set after the move. The control merges a new
    // default style into the old one; starting from an empty style makes the tint
    // the only attribute.
    const auto append = [this, &attr](const wxString &part) {
        SetInsertionPointEnd();
        SetDefaultStyle(wxRichTextAttr());
        SetDefaultStyle(attr);
        WriteText(part);
    };
    append(String_ToWx(text));
    append("\n");

    if (level == MessageLevel::Notify || follows_end)
        Scroll(0, 1000000);
}

MessageLog *MessageLog_Create(wxWindow *parent)
{
    return new MessageLog(parent);
}

void MessageLog_SetStyle()
{
    MESSAGE_LOG_COLOUR_BASE = wxColour(192, 192, 192);

    MessageLog *log = g_message_log;
    if (!log)
        return;
    log->SetBackgroundColour(MESSAGE_LOG_COLOUR_BASE);

    wxRichTextAttr attr;
    attr.SetBackgroundColour(MESSAGE_LOG_COLOUR_BASE);
    attr.SetFontSize(10);
    log->SetBasicStyle(attr);

    attr.SetFlags(0);
    attr.SetTextColour(*wxBLACK);
    log->SetDefaultStyle(wxRichTextAttr());
    log->SetDefaultStyle(attr);
}

MessageLog *MessageLog_Get()
{
    return g_message_log;
}
