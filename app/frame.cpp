#include "app/frame.h"

#include <algorithm>

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>

#include "app/application_icon.xpm"
#include "app/file_drop_target.h"
#include "app/message_log.h"
#include "app/status_bar.h"
#include "app/window_files.h"
#include "app/window_splitter.h"
#include "base/fatal.h"
#include "base/message.h"
#include "base/progress.h"
#include "gui/event_types.h"
#include "gui/help.h"
#include "gui/string_wx.h"
#include "view/display.h"
#include "view/display_status.h"

Frame::Frame()
    : wxFrame(nullptr, wxID_ANY, "Kelvoran", wxPoint(50, 50), wxSize(450, 600), wxDEFAULT_FRAME_STYLE, "frame"),
      m_menu_file(*this, m_project), m_menu_edit(*this, m_project), m_menu_view(*this, m_project),
      m_menu_analyze(*this, m_project), m_menu_process(*this, m_project), m_menu_play(*this, m_project),
      m_menu_options(*this, m_project),
      m_menu_help(*this, m_project), m_geometry(*this, [this] {
          m_splitter_1->Resizes_Track(true);
          m_splitter_2->Resizes_Track(true);
      })
{
    m_display_focused = false;
    SetIcon(wxICON(application_icon));
    // The menus bind their own commands; these are the window's.
    Bind(wxEVT_CHAR, &Frame::OnChar, this);
    Bind(EVENT_TYPE__DISPLAY_UPDATE, &Frame::OnDisplayUpdate, this);
    Bind(EVENT_TYPE__FORWARD_TO_WINDOW_FILES, &Frame::OnForwardToWindowFiles, this);
    Bind(wxEVT_DROP_FILES, &Frame::OnDropFiles, this);
    Bind(wxEVT_CLOSE_WINDOW, &Frame::OnCloseWindow, this);
    wxEvtHandler::AddFilter(&m_menu_key_filter);
    Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent &event) {
        Menus_Update();
        ++m_menus_open;
        event.Skip();
    });
    Bind(wxEVT_MENU_CLOSE, [this](wxMenuEvent &event) {
        // The key that closed the menu may still be on its way to the window.
        CallAfter([this] { m_menus_open = std::max(m_menus_open - 1, 0); });
        event.Skip();
    });

    m_status_bar = new StatusBar(this);
    SetStatusBar(m_status_bar);
    for (int i = 0; i < 3; ++i)
        m_status_bar->SetStatusText(wxEmptyString, i);

    m_menu_file.Create();
    m_menu_edit.Create();
    m_menu_view.Create();
    m_menu_analyze.Create();
    m_menu_process.Create();
    m_menu_play.Create();
    m_menu_options.Create();
    m_menu_help.Create();

    m_menu_bar = new wxMenuBar();
    m_menu_bar->Append(m_menu_file.m_menu, "&File");
    m_menu_bar->Append(m_menu_edit.m_menu, "&Edit");
    m_menu_bar->Append(&m_menu_view, "&View");
    m_menu_bar->Append(m_menu_analyze.m_menu, "&Analyze");
    m_menu_bar->Append(m_menu_process.m_menu, "&Process");
    m_menu_bar->Append(m_menu_play.m_menu, "&Play");
    m_menu_bar->Append(m_menu_options.m_menu, "&Options");
    m_menu_bar->Append(&m_menu_help, "&Help");
    SetMenuBar(m_menu_bar);
    StatusFields_Fit();

    m_splitter_1 = new WindowSplitter(this, "1");
    m_splitter_2 = new WindowSplitter(m_splitter_1, "2");

    m_window_files = new WindowFiles(m_splitter_2, m_project, m_commands);
    MessageLog *log = MessageLog_Create(m_splitter_2);
    m_display = new Display(m_splitter_1, m_project);
    m_display->Status_Use(m_status_bar);

    m_splitter_1->Setup(m_splitter_2, m_display, false, true, false, 116, false);
    m_splitter_2->Setup(m_window_files, log, true, true, true, 200, false);

    MessageLog_SetStyle();

    // A drop anywhere in the window opens the files; the log's own target would take text only.
    SetDropTarget(new FileDropTarget(this));
    for (wxWindow *pane : {static_cast<wxWindow *>(m_window_files), static_cast<wxWindow *>(log),
                           static_cast<wxWindow *>(m_display)})
        pane->SetDropTarget(new FileDropTarget(this));

    wxConfigBase *config = wxConfigBase::Get();
    m_geometry.Config_Load(config);
    // The panes keep their stored sizes through the passing sizes of the first show.
    m_splitter_1->Resizes_Track(false);
    m_splitter_2->Resizes_Track(false);

    if (config)
    {
        m_splitter_1->Config_Load(*config);
        m_splitter_2->Config_Load(*config);
    }
    m_splitter_1->Apply();
    m_splitter_2->Apply();

    if (config)
    {
        config->SetPath("/Directories");
        m_menu_file.m_dir_open = config->Read("dir_open", wxEmptyString);
        m_menu_file.m_dir_save = config->Read("dir_save", wxEmptyString);
        m_menu_file.Config_Load(*config);
    }

    m_display->Config_Load();
    m_menu_view.Config_Load();
    m_menu_process.Config_Load();
    m_menu_options.Config_Load();
    m_menu_play.Config_Load();

    m_menu_view.Display_Set(m_display);
    m_project.m_history.Listener_Set([this] { Changes_Show(); });
    // The device never reads samples that are being replaced or freed.
    m_commands.Listener_BeforeChange([this] { Playback_Stop(); });
    m_display->Listener_Set([this] {
        m_menu_edit.Items_Update();
        Title_Update();
    });
    Menus_Update();

}

int Frame::MenuKeyFilter::FilterEvent(wxEvent &event)
{
    const wxEventType type = event.GetEventType();
    const bool is_key = type == wxEVT_CHAR_HOOK || type == wxEVT_KEY_DOWN || type == wxEVT_CHAR || type == wxEVT_KEY_UP;
    // Left to the toolkit, which gives it to the menu; no window of ours sees it.
    return is_key && m_frame.Menu_IsOpen() ? Event_Ignore : Event_Skip;
}

Frame::~Frame()
{
    wxEvtHandler::RemoveFilter(&m_menu_key_filter);
    Playback_Stop();
    m_project.m_history.Listener_Set(nullptr);
    m_commands.Listener_BeforeChange(nullptr);
    m_display->Listener_Set(nullptr);

    if (wxConfigBase *config = wxConfigBase::Get())
    {
        m_geometry.Config_Save(*config);
        m_splitter_1->Config_Save(*config);
        m_splitter_2->Config_Save(*config);
        config->Write("/Directories/dir_open", m_menu_file.m_dir_open);
        config->Write("/Directories/dir_save", m_menu_file.m_dir_save);
        m_menu_file.Config_Save(*config);
        m_menu_process.Config_Save();
        m_menu_options.Config_Save();
        m_menu_play.Config_Save();
        m_menu_view.Config_Save();
        m_display->Config_Save();
    }

    // The View and Help objects are members, not the bar's to delete.
    int i = m_menu_bar->FindMenu("View");
    ASSERT_FATAL(i != wxNOT_FOUND);
    m_menu_bar->Remove(size_t(i));
    i = m_menu_bar->FindMenu("Help");
    ASSERT_FATAL(i != wxNOT_FOUND);
    m_menu_bar->Remove(size_t(i));

    SetStatusBar(nullptr);
    delete m_status_bar;
}

void Frame::StatusFields_Fit()
{
    // Field 0 shows the time under the pointer and the help of the menu item under
    // it; field 1 the sample index, at most twelve digits of it.
    std::vector<wxString> time_texts = {Status_TimeText((int64_t(99 * 3600 + 59 * 60 + 59) << 32) + 0xFFFFFFFF)};
    for (size_t i = 0; i < m_menu_bar->GetMenuCount(); ++i)
        for (const wxMenuItem *item : m_menu_bar->GetMenu(i)->GetMenuItems())
            time_texts.push_back(item->GetHelp());
    m_status_bar->Field_FitTexts(0, time_texts);
    m_status_bar->Field_FitTexts(1, {Status_SampleText(999999999999, false, 12)});
}

void Frame::OnChar(wxKeyEvent &event)
{
    m_display->m_input.OnChar(event);
    event.Skip();
}

void Frame::OnDisplayUpdate(wxCommandEvent &)
{
    m_display->Layout_Update();
    Refresh(true);
    // Processing changed the waves' rates or lengths.
    m_display->Pointer_StatusShow();
    m_display->Range_StatusShow();
}

void Frame::OnForwardToWindowFiles(wxCommandEvent &event)
{
    wxNotifyEvent forwarded(wxEventType(event.GetInt()), GetId());
    m_window_files->GetEventHandler()->ProcessEvent(forwarded);
}

void Frame::Playback_Stop()
{
    m_menu_play.Stop();
}

void Frame::Files_Open(const std::vector<std::string> &paths)
{
    const bool had_waves = m_project.m_waves_num != 0;
    m_menu_file.Files_Open(paths);
    Files_Opened(had_waves);
}

void Frame::OnDropFiles(wxDropFilesEvent &event)
{
    // Nothing opens in the middle of a load, save or process (they repaint the
    // window while they run, and a drop may arrive then), nor inside a change that
    // is being recorded (a tree's dialog is open).
    if (Progress_Get() || m_project.m_history.Action_IsOpen())
        return;
    std::vector<std::string> paths;
    for (int i = 0; i < event.GetNumberOfFiles(); ++i)
        paths.push_back(Path_FromWx(event.GetFiles()[i]));
    // Not inside the drop: the desktop waits for its end while a long load runs.
    CallAfter([this, paths] { Files_Open(paths); });
}

void Frame::Files_Opened(bool had_waves)
{
    if (!had_waves)
        m_display->Zoom_Fit();
    m_display->Layout_Update();
    m_window_files->Trees_Rebuild(m_project.m_files.data(), m_project.m_files_num);
    Menus_Update();
    Title_Update();
    if (!m_display_focused)
    {
        m_display->SetFocus();
        m_display_focused = true;
    }
    Refresh(true);
}

void Frame::OnCloseWindow(wxCloseEvent &event)
{
    // A close that cannot be refused (the session ends) asks nothing: nobody may answer.
    if (event.CanVeto())
    {
        std::vector<uint32_t> files;
        for (uint32_t i = 0; i < m_project.m_files_num; ++i)
            files.push_back(i);
        if (!m_menu_file.Changes_Resolve(files))
        {
            event.Veto();
            return;
        }
    }
    Destroy();
}

StatusFields *Frame::Status_Get()
{
    return m_status_bar;
}

void Frame::Changes_Show()
{
    Menus_Update();
    m_window_files->Labels_Update();
    Title_Update();
}

void Frame::Project_Show()
{
    Menus_Update();
    Title_Update();
    m_display->Layout_Update();
    // Files come back or go, wave lists change: every tree is made again.
    m_window_files->Trees_Rebuild(m_project.m_files.data(), m_project.m_files_num);
    Refresh(true);
    // The pointer's sample and time, and the range's samples, read again from
    // the waves as they are now (another rate, other lengths).
    m_display->Pointer_StatusShow();
    m_display->Range_StatusShow();
}


void Frame::Title_Update()
{
    // The file of the first selected wave, else the only file.
    const File *file = nullptr;
    for (const uint32_t i : m_display->Selection_Get().Get())
    {
        for (uint32_t j = 0; j < m_project.m_files_num && !file; ++j)
            if (m_project.m_files[j]->Wave_IsContained(int32_t(i)))
                file = m_project.m_files[j].get();
        if (file)
            break;
    }
    if (!file && m_project.m_files_num == 1)
        file = m_project.m_files[0].get();
    wxString title = "Kelvoran";
    if (file)
    {
        const wxString name = file->m_file_name.empty() ? wxString("(no name)")
                                                         : wxFileName(String_ToWx(file->m_file_name)).GetFullName();
        title = name + (file->IsChanged() ? " *" : "") + wxString::FromUTF8(" \u2014 Kelvoran");
    }
    if (GetTitle() != title)
        SetTitle(title);
}

void Frame::Menus_Update()
{
    m_menu_edit.Items_Update();
    if (!m_menu_bar)
        return;
    bool changed = false;
    for (uint32_t i = 0; i < m_project.m_files_num; ++i)
        changed = changed || m_project.m_files[i]->IsChanged();
    const bool files = m_project.m_files_num != 0;
    const bool waves = m_project.m_waves_num != 0;
    // "New wave" does nothing yet.
    m_menu_bar->Enable(ID_FILE__NEW_WAVE, false);
    m_menu_bar->Enable(ID_FILE__SAVE, changed);
    for (const int id : {ID_FILE__SAVE_AS, ID_FILE__SAVE_SELECTED, ID_FILE__SAVE_ALL, ID_FILE__CLOSE})
        m_menu_bar->Enable(id, files);
    for (const int id : {ID_ANALYZE__LEVELS, ID_PROCESS__SAMPLERATE_HALF, ID_PROCESS__SAMPLERATE_DOUBLE,
                         ID_PROCESS__RESAMPLE, ID_PROCESS__AMPLIFY_DOUBLE, ID_PLAY__PLAY})
        m_menu_bar->Enable(id, waves);
}
