#include "menus/menu_play.h"

#include <algorithm>
#include <set>

#include <wx/config.h>
#include <wx/menu.h>
#include <wx/textentry.h>

#include "data/wave.h"
#include "dialogs/dialog_playback.h"
#include "gui/main_window.h"
#include "gui/status_fields.h"
#include "menus/menu_options.h"
#include "sound/file.h"
#include "sound/project.h"
#include "sound/time_range.h"
#include "view/display.h"
#include "view/display_status.h"

namespace {

// The status bar field of the play time; fields 0 and 1 tell the pointer's time
// and sample.
constexpr uint32_t MENU_PLAY__STATUS_FIELD = 2;

std::string PlayTime_Text(int64_t moment)
{
    return "Playing " + Status_TimeText(moment);
}

} // namespace

Menu_Play::Menu_Play(MainWindow &main, Project &project) : m_menu(new wxMenu(0)), m_project(project), m_main(main)
{
    m_timer.SetOwner(this);
    Bind(wxEVT_TIMER, &Menu_Play::OnTimer, this, m_timer.GetId());
}

Menu_Play::~Menu_Play()
{
    // Before the project's samples go; the windows may be gone already.
    m_timer.Stop();
    m_output.Stop();
}

void Menu_Play::Create()
{
    // The labels name the keys; the keys themselves come through OnCharHook.
    m_menu->Append(ID_PLAY__PLAY, "&Play from cursor\tSpace",
                   "Play waves from the cursor; again to stop");
    m_menu->Append(ID_PLAY__STOP, "&Stop\tEsc", "Stop playing");
    m_menu->Append(ID_PLAY__SELECTION, "Play s&election", "Play the time range");
    m_menu->AppendSeparator();
    m_item_follow = m_menu->AppendCheckItem(ID_PLAY__FOLLOW, "&Follow the play position",
                                            "Scroll the view along with the play position");
    m_item_follow->Check(m_follow);

    m_main.Window_Get().Bind(wxEVT_CHAR_HOOK, &Menu_Play::OnCharHook, this);
    m_main.Window_Get().Bind(wxEVT_MENU, &Menu_Play::OnPlay, this, ID_PLAY__PLAY);
    m_main.Window_Get().Bind(wxEVT_MENU, &Menu_Play::OnStop, this, ID_PLAY__STOP);
    m_main.Window_Get().Bind(
        wxEVT_MENU,
        [this](wxCommandEvent &) {
            if (m_main.Display_Get()->Range_IsSet())
                Play();
        },
        ID_PLAY__SELECTION);
    m_main.Window_Get().Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent &event) {
        m_menu->Enable(ID_PLAY__SELECTION, m_main.Display_Get() && m_main.Display_Get()->Range_IsSet());
        event.Skip();
    });
    m_main.Window_Get().Bind(wxEVT_MENU, &Menu_Play::OnFollow, this, ID_PLAY__FOLLOW);
    m_main.Window_Get().Bind(wxEVT_MENU, &Menu_Play::OnOptionsPlayback, this, ID_OPTIONS__PLAYBACK);

    if (StatusFields *status = m_main.Status_Get())
        status->Field_FitTexts(MENU_PLAY__STATUS_FIELD,
                               {PlayTime_Text((int64_t(99 * 3600 + 59 * 60 + 59) << 32) + 0xFFFFFFFF)});
}

void Menu_Play::Config_Load()
{
    wxConfigBase *config = wxConfigBase::Get();
    if (!config)
        return;
    m_device = config->Read("/Playback/device", wxEmptyString).utf8_string();
    m_follow = config->ReadBool("/Playback/follow", true);
    if (m_item_follow)
        m_item_follow->Check(m_follow);
}

void Menu_Play::Config_Save()
{
    wxConfigBase *config = wxConfigBase::Get();
    if (!config)
        return;
    config->Write("/Playback/device", wxString::FromUTF8(m_device));
    config->Write("/Playback/follow", m_follow);
}

std::vector<Wave *> Menu_Play::Waves_ToPlay() const
{
    std::vector<Wave *> waves;
    std::set<const Wave *> taken;
    const auto take = [&](Wave *wave) {
        if (wave && !Display::Wave_IsEmpty(*wave) && taken.insert(wave).second)
            waves.push_back(wave);
    };
    if (m_main.Display_Get())
        for (Wave *wave : m_project.Waves_Get(m_main.Display_Get()->Selection_Get()))
            take(wave);
    if (!waves.empty())
        return waves;
    for (uint32_t i = 0; i < m_project.m_files_num; ++i)
    {
        const File &file = *m_project.m_files[i];
        if (!file.m_is_selected)
            continue;
        for (int32_t k = 0; k < file.m_containing_waves_num; ++k)
            take(file.m_waves[size_t(k)]);
    }
    if (!waves.empty())
        return waves;
    for (uint32_t i = 0; i < m_project.m_waves_num; ++i)
        take(m_project.m_waves[i].get());
    return waves;
}

bool Menu_Play::Play()
{
    Stop();
    const std::vector<Wave *> waves = Waves_ToPlay();
    std::vector<PlayerWave> views;
    for (const Wave *wave : waves)
        views.push_back(PlayerWave::Of(*wave));
    uint64_t start = 0;
    const TimeRange range = m_main.Display_Get()->Range_GetTime();
    int64_t from = m_main.Display_Get()->Cursor_GetMoment();
    if (!waves.empty() && !range.IsEmpty())
    {
        // The range's samples of the first wave, counted alike in every wave: the
        // others end there too.
        const SampleSpan span = TimeRange_GetSamples(range, *waves[0]);
        start = span.first;
        for (PlayerWave &view : views)
            view.samples_num = std::min(view.samples_num, span.first + span.count);
        from = range.begin;
    }
    else if (!waves.empty())
        waves[0]->Moment_ToSampleIx(start, from);
    if (!m_output.Play(views, start, m_device))
        return false;
    // The line starts on the cursor (or the range's start), not on the moment of
    // the sample under it (or on the first sample, for a moment before the wave begins).
    m_moment_start = std::max(from, waves[0]->m_moment_begin);
    m_sample_start = start;
    m_sample_rate = waves[0]->m_sample_rate;
    m_timer.Start(MENU_PLAY__TIMER_MS);
    Position_Show();
    return true;
}

void Menu_Play::Stop()
{
    if (!m_output.IsPlaying())
        return;
    m_output.Stop();
    Playback_Ended();
}

void Menu_Play::Playback_Ended()
{
    m_timer.Stop();
    m_sample_rate = 0;
    m_main.Display_Get()->m_play_line.Hide();
    Status_Write("");
}

void Menu_Play::Position_Show()
{
    if (!m_sample_rate)
        return;
    const uint64_t position = m_output.Position_Get();
    const uint64_t played = position > m_sample_start ? position - m_sample_start : 0;
    __extension__ typedef unsigned __int128 uint128;
    const uint128 offset = (static_cast<uint128>(played) << 32) / m_sample_rate;
    const int64_t moment =
        offset > uint128(INT64_MAX - m_moment_start) ? INT64_MAX : m_moment_start + static_cast<int64_t>(offset);
    m_main.Display_Get()->m_play_line.Show(moment, m_follow);
    Status_Write(PlayTime_Text(moment));
}

void Menu_Play::Status_Write(const std::string &text)
{
    if (StatusFields *status = m_main.Status_Get())
        status->Field_Set(MENU_PLAY__STATUS_FIELD, wxString::FromUTF8(text));
}

void Menu_Play::Options_Show()
{
    // The list comes fresh from the devices unless that would cut playback short;
    // an audio library that cannot start has said so in the log and lists nothing.
    std::vector<std::string> devices;
    if (m_output.IsPlaying() || m_output.Devices_Rescan())
        devices = m_output.Devices_List();
    DialogPlayback dialog(&m_main.Window_Get(), devices, m_device, m_follow);
    if (dialog.ShowModal() != wxID_OK)
        return;
    m_device = dialog.m_device;
    m_follow = dialog.m_follow;
    m_item_follow->Check(m_follow);
}

void Menu_Play::OnCharHook(wxKeyEvent &event)
{
    // Keys typed into another window of the program (a help window) are not ours.
    wxWindow *focus = wxWindow::FindFocus();
    if (event.GetModifiers() == wxMOD_NONE && (!focus || wxGetTopLevelParent(focus) == &m_main.Window_Get()))
    {
        if (event.GetKeyCode() == WXK_SPACE)
        {
            // An editable field keeps its blanks; the read-only log and the trees do not.
            const auto *entry = dynamic_cast<const wxTextEntryBase *>(focus);
            if (!entry || !entry->IsEditable())
            {
                m_main.Window_Get().ProcessCommand(ID_PLAY__PLAY);
                return;
            }
        }
        // Some panes take Escape themselves (the log does); while nothing plays they keep it.
        else if (event.GetKeyCode() == WXK_ESCAPE && IsPlaying())
        {
            m_main.Window_Get().ProcessCommand(ID_PLAY__STOP);
            return;
        }
        // Not playing: Escape lets go of the display's time range, whichever pane has the focus.
        else if (event.GetKeyCode() == WXK_ESCAPE && m_main.Display_Get()->Range_IsSet())
        {
            m_main.Display_Get()->Range_Clear();
            return;
        }
    }
    event.Skip();
}

void Menu_Play::OnPlay(wxCommandEvent &)
{
    if (m_output.IsPlaying())
        Stop();
    else
        Play();
}

void Menu_Play::OnStop(wxCommandEvent &)
{
    Stop();
}

void Menu_Play::OnFollow(wxCommandEvent &)
{
    m_follow = m_item_follow->IsChecked();
}

void Menu_Play::OnOptionsPlayback(wxCommandEvent &)
{
    Options_Show();
}

void Menu_Play::OnTimer(wxTimerEvent &)
{
    switch (m_output.Poll())
    {
    case AudioOutputState::Playing: Position_Show(); break;
    // Played out, or the device failed (its message is in the log already).
    case AudioOutputState::Ended:
    case AudioOutputState::Failed:
    case AudioOutputState::Idle: Playback_Ended(); break;
    }
}
