/*
 * Drives modal dialogs from a test. Enter queues the script on the dialog just before its modal
 * loop starts, and that loop delivers the call. State is shared with the queued call, whose open
 * pointer tells whether the dialog is still the one being shown. Alert sounds are counted through
 * a replaceable hook, while clicks and typing go straight to the controls.
 */
#include "dialog_test_support.h"

#include <gtest/gtest.h>

#include <utility>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

int ModalScript::s_live = 0;

ModalScript::ModalScript(Script script) : m_state(std::make_shared<State>())
{
    m_state->script = std::move(script);
    ++s_live;
    Register();
}

ModalScript::~ModalScript()
{
    Unregister();
    --s_live;
}

int ModalScript::Enter(wxDialog *dialog)
{
    m_state->shown++;
    m_state->open = dialog;
    std::shared_ptr<State> state = m_state;
    dialog->CallAfter([state, dialog] { Script_RunWhenModal(state, dialog); });
    // wxID_NONE lets the dialog run its own modal loop; another value would become ShowModal's
    // result without showing it.
    return wxID_NONE;
}

void ModalScript::Exit(wxDialog *dialog)
{
    if (m_state->open == dialog)
        m_state->open = nullptr;
}

void ModalScript::Script_RunWhenModal(const std::shared_ptr<State> &state, wxDialog *dialog)
{
    if (state->open != dialog)
    {
        ADD_FAILURE() << "the dialog \"" << dialog->GetTitle() << "\" closed before its script ran";
        return;
    }
    // Queued before the loop started: wait for it.
    if (!dialog->IsModal())
    {
        dialog->CallAfter([state, dialog] { Script_RunWhenModal(state, dialog); });
        return;
    }
    state->script(dialog);
    if (dialog->IsModal())
    {
        ADD_FAILURE() << "the script left the dialog \"" << dialog->GetTitle() << "\" open";
        dialog->EndModal(wxID_CANCEL);
    }
}

AlertCount::AlertCount()
{
    // The hook captures this, so the destructor must put the earlier one back.
    m_previous = AlertSound_HookSet([this] { m_played++; });
}

AlertCount::~AlertCount()
{
    AlertSound_HookSet(m_previous);
}

void Button_Click(wxWindow *parent, int id)
{
    auto *button = dynamic_cast<wxButton *>(parent->FindWindow(id));
    ASSERT_NE(button, nullptr) << "no button " << id;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

void Text_Type(wxTextCtrl *ctrl, const wxString &text)
{
    ctrl->SetValue(text);
}

std::string Colour_Text(const wxColour &colour)
{
    return colour.GetAsString(wxC2S_CSS_SYNTAX).utf8_string();
}
