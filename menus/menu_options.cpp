/*
 * Moves the undo memory budget between the configuration, the history and a dialog. The history
 * counts it in bytes, the other two in megabytes, so each crossing shifts by 20 bits. Deleting the
 * configuration leaves loading and saving nothing to work on, but the dialog still changes the
 * history.
 */
#include "menus/menu_options.h"

#include <cstdint>

#include <wx/config.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/menu.h>

#include "dialogs/dialog_undo_memory.h"
#include "gui/help.h"
#include "gui/main_window.h"
#include "sound/project.h"

namespace {

constexpr unsigned OPTIONS__MB_SHIFT = 20;

} // namespace

Menu_Options::Menu_Options(MainWindow &main, Project &project)
    : m_menu(new wxMenu(0)), m_project(project), m_main(main)
{
}

void Menu_Options::Create()
{
    m_menu->Append(ID_OPTIONS__UNDO_MEMORY, "Undo &memory...", "Memory the undo steps may hold");
    m_menu->Append(ID_OPTIONS__PLAYBACK, "&Playback...", "Output device and play position");
    m_menu->AppendSeparator();
    m_menu->Append(ID_OPTIONS__CONFIG_DELETE, "&Delete", "Delete configuration");

    wxFrame &frame = m_main.Window_Get();
    frame.Bind(wxEVT_MENU, [this](wxCommandEvent &) { UndoMemory_Edit(); }, ID_OPTIONS__UNDO_MEMORY);
    frame.Bind(wxEVT_MENU, [](wxCommandEvent &) { Config_Delete(); }, ID_OPTIONS__CONFIG_DELETE);
}

void Menu_Options::Config_Delete()
{
    wxConfigBase *config = wxConfigBase::Get();
    if (!config)
    {
        wxLogError("No config to delete!");
        return;
    }
    if (!config->DeleteAll())
    {
        wxLogError("Deleting config file/registry key failed.");
        return;
    }
    wxLogMessage("Config file/registry key successfully deleted.");
    Help_ConfigUse(nullptr);
    // From here on nothing reads or writes a configuration for the rest of the run.
    delete wxConfigBase::Set(nullptr);
    // Otherwise the next Get() would create a new configuration object, and Config_Save would
    // write the budget into it.
    wxConfigBase::DontCreateOnDemand();
}

void Menu_Options::Config_Load()
{
    wxConfigBase *config = wxConfigBase::Get();
    if (!config)
        return;
    const long default_mb = static_cast<long>(History::Budget_GetDefault() >> OPTIONS__MB_SHIFT);
    long mb = config->ReadLong("/History/budget_mb", default_mb);
    // A missing key has already given the default; a negative number would become a huge one in
    // the unsigned cast below. 0 is kept.
    if (mb < 0)
        mb = default_mb;
    // Guards the shift: 512 gives 536870912 bytes, but 17592186044416 (2^44) would shift to 0, so
    // it becomes UINT64_MAX.
    const uint64_t bytes = static_cast<uint64_t>(mb) > (UINT64_MAX >> OPTIONS__MB_SHIFT)
                               ? UINT64_MAX
                               : static_cast<uint64_t>(mb) << OPTIONS__MB_SHIFT;
    m_project.m_history.Budget_Set(bytes);
}

void Menu_Options::Config_Save()
{
    wxConfigBase *config = wxConfigBase::Get();
    if (!config)
        return;
    config->Write("/History/budget_mb", static_cast<long>(m_project.m_history.Budget_Get() >> OPTIONS__MB_SHIFT));
}

void Menu_Options::UndoMemory_Edit()
{
    // Rounds down: 1572864 bytes go into the dialog as 1. Leaving on a false result keeps the
    // exact byte count.
    uint64_t mb = m_project.m_history.Budget_Get() >> OPTIONS__MB_SHIFT;
    DialogUndoMemory dialog(&m_main.Window_Get());
    if (!dialog.ShowModal_Budget(mb))
        return;
    m_project.m_history.Budget_Set(mb << OPTIONS__MB_SHIFT);
}
