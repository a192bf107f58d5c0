#include "menus/menu_edit.h"

#include <wx/menu.h>

#include "app/string_wx.h"
#include "sound/project.h"

Menu_Edit::Menu_Edit(Frame &frame, Project &project) : m_menu(new wxMenu(0)), m_project(project), m_frame(frame)
{
}

void Menu_Edit::Create()
{
    m_menu->Append(ID_EDIT__UNDO, Label_Get(true, wxString()), "Undo the last change");
    wxMenuItem *redo = m_menu->Append(ID_EDIT__REDO, Label_Get(false, wxString()), "Redo the last undone change");
    redo->AddExtraAccel(wxAcceleratorEntry(wxACCEL_CTRL, 'Y', ID_EDIT__REDO));
    m_menu->AppendSeparator();
    Items_Update();
}

wxString Menu_Edit::Label_Get(bool undo, const wxString &action)
{
    wxString label = undo ? "&Undo" : "&Redo";
    if (!action.empty())
    {
        // An ampersand in the name is text, not a mnemonic.
        wxString text = action;
        text.Replace("&", "&&");
        label += " " + text;
    }
    return label + (undo ? "\tCtrl+Z" : "\tCtrl+Shift+Z");
}

void Menu_Edit::Items_Update()
{
    const History &history = m_project.m_history;
    m_menu->SetLabel(ID_EDIT__UNDO, Label_Get(true, String_ToWx(history.Undo_GetName())));
    m_menu->Enable(ID_EDIT__UNDO, history.Undo_IsPossible());
    m_menu->SetLabel(ID_EDIT__REDO, Label_Get(false, String_ToWx(history.Redo_GetName())));
    m_menu->Enable(ID_EDIT__REDO, history.Redo_IsPossible());
}

bool Menu_Edit::Undo()
{
    return m_project.m_history.Undo();
}

bool Menu_Edit::Redo()
{
    return m_project.m_history.Redo();
}
