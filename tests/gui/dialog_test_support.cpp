#include "dialog_test_support.h"

#include <gtest/gtest.h>

#include <utility>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

ModalScript::ModalScript(Script script) : m_script(std::move(script))
{
    Register();
}

ModalScript::~ModalScript()
{
    Unregister();
}

int ModalScript::Enter(wxDialog *dialog)
{
    m_shown++;
    dialog->CallAfter([this, dialog] { Script_RunWhenModal(dialog); });
    return wxID_NONE;
}

void ModalScript::Exit(wxDialog *)
{
}

void ModalScript::Script_RunWhenModal(wxDialog *dialog)
{
    if (!dialog->IsModal())
    {
        dialog->CallAfter([this, dialog] { Script_RunWhenModal(dialog); });
        return;
    }
    m_script(dialog);
    if (dialog->IsModal())
    {
        ADD_FAILURE() << "the script left the dialog \"" << dialog->GetTitle() << "\" open";
        dialog->EndModal(wxID_CANCEL);
    }
}

AlertCount::AlertCount()
{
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
