/*
 * Opens, saves and closes the project's files, asking the user for names and about unsaved
 * changes, and keeps the list of recent files. Create binds the commands on the main window. The
 * save commands pick files in different ways but all end in SaveFile, which settles the name,
 * shows the progress and tells a written file from a refused or stopped one. Closing goes through
 * Changes_Resolve first, so a file with changes leaves the project only after they were saved or
 * given up. Files that were opened, or saved under a name asked for, enter the recent list.
 */
#include "menus/menu_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "base/fatal.h"
#include "base/message.h"
#include "base/progress.h"
#include "command/commands.h"
#include "gui/main_window.h"
#include "gui/progress_gui.h"
#include "gui/string_wx.h"
#include "sound/project.h"
#include "view/display.h"

// The wildcard is made of pairs, a description and its patterns, parted by bars. Recent files take
// menu ids from wxID_FILE1 upwards; Create binds them up to wxID_FILE9, so the list's maximum must
// not exceed nine.
Menu_File::Menu_File(MainWindow &main, Project &project)
    : m_menu(new wxMenu(0)), m_project(project), m_main(main),
      m_wildcard("Microsoft PCM files (*.wav); AIFF files (*.aif; *.aiff; *.aifc); "
                 "Raw files (*.raw8; *.raw16; *.raw24; *.raw32)|"
                 "*.wav;*.aif;*.aiff;*.aifc;*.raw8;*.raw16;*.raw24;*.raw32|"
                 "Microsoft PCM files (*.wav)|*.wav|"
                 "AIFF files (*.aif; *.aiff; *.aifc)|*.aif;*.aiff;*.aifc|"
                 "Raw files (*.raw8; *.raw16; *.raw24; *.raw32)|*.raw8;*.raw16;*.raw24;*.raw32|"
                 "All files (*.*)|*.*"),
      m_menu_recent(new wxMenu(0)), m_recent_files(MENU_FILE__RECENT_FILES_MAX, wxID_FILE1)
{
}

void Menu_File::Create()
{
    m_menu->Append(ID_FILE__NEW_WAVE, "&New wave", "Additively create new wave");
    // The desktop's keys beside the labels' own: Ctrl+O, Ctrl+Q (and Ctrl+W below).
    m_menu->Append(ID_FILE__OPEN_ADD, "&Open or/and Add", "Additively open file")
        ->AddExtraAccel(wxAcceleratorEntry(wxACCEL_CTRL, 'O', ID_FILE__OPEN_ADD));
    m_menu->Append(ID_FILE__RECENT, "Recent files", m_menu_recent, "Open a recently used file");
    m_menu->Append(ID_FILE__SAVE, "Save\tCtrl+S", "Save changed files where they are");
    m_menu->Append(ID_FILE__SAVE_AS, "Save as...\tCtrl+Shift+S", "Save a file under a new name");
    m_menu->Append(ID_FILE__SAVE_SELECTED, "&Save selected files", "Save selected files of project");
    m_menu->Append(ID_FILE__SAVE_ALL, "&Save all files", "Save all files of project");
    m_menu->Append(ID_FILE__CLOSE, "&Close", "Close current wave");
    m_menu->AppendSeparator();
    m_menu->Append(ID_FILE__EXIT, "E&xit\tAlt-X", "Exit the program")
        ->AddExtraAccel(wxAcceleratorEntry(wxACCEL_CTRL, 'Q', ID_FILE__EXIT));
    // Full paths always: the toolkit's shortened labels differ after a removal.
    m_recent_files.SetMenuPathStyle(wxFH_PATH_SHOW_ALWAYS);
    // From here the history writes its entries into this submenu itself; what is left to this
    // class is greying the submenu when the list is empty.
    m_recent_files.UseMenu(m_menu_recent);
    RecentFiles_MenuUpdate();

    wxFrame &frame = m_main.Window_Get();
    frame.Bind(
        wxEVT_MENU,
        [this](wxCommandEvent &) {
            // Read before the chooser runs, because opening files changes the count.
            const bool had_waves = m_project.m_waves_num != 0;
            Files_OpenAdd();
            m_main.Files_Opened(had_waves);
        },
        ID_FILE__OPEN_ADD);
    frame.Bind(
        wxEVT_MENU,
        [this](wxCommandEvent &event) {
            std::string path;
            // The id's distance from wxID_FILE1 is the entry's place in the list: wxID_FILE3 is
            // entry 2. An entry whose file is gone opens nothing.
            if (RecentFile_GetExisting(size_t(event.GetId() - wxID_FILE1), path))
                m_main.Files_Open({path});
        },
        wxID_FILE1, wxID_FILE9);
    frame.Bind(wxEVT_MENU, [this](wxCommandEvent &) { Files_Save(false); }, ID_FILE__SAVE_SELECTED);
    frame.Bind(wxEVT_MENU, [this](wxCommandEvent &) { Files_Save(true); }, ID_FILE__SAVE_ALL);
    frame.Bind(wxEVT_MENU, [this](wxCommandEvent &) { Files_SaveChanged(); }, ID_FILE__SAVE);
    frame.Bind(wxEVT_MENU, [this](wxCommandEvent &) { File_SaveAs(); }, ID_FILE__SAVE_AS);
    frame.Bind(
        wxEVT_MENU,
        [this](wxCommandEvent &) {
            // Takes file 0 whatever is selected. In a project without files File_Close returns
            // without a question.
            File_Close(0);
            m_main.Project_Show();
        },
        ID_FILE__CLOSE);
    // Ctrl+W closes the file of the selected waves, or the only one; Close keeps
    // to the first file.
    frame.Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent &event) {
        // While a progress is installed a long command is at work, so the key is passed on instead
        // of closing a file in the middle of it.
        if (event.GetModifiers() != wxMOD_CONTROL || event.GetKeyCode() != 'W' || Progress_Get())
        {
            event.Skip();
            return;
        }
        const Display *display = m_main.Display_Get();
        const bool selected = display && !display->Selection_Get().Get().empty();
        const int32_t file_ix = File_GetCurrent();
        // With several files and no selected wave nothing closes, although File_GetCurrent would
        // still name a file. The key is used up in that case too.
        if (file_ix >= 0 && (selected || m_project.m_files_num == 1))
        {
            File_Close(uint32_t(file_ix));
            m_main.Project_Show();
        }
    });
    // Not forced: the question about unsaved files may keep the program running.
    frame.Bind(wxEVT_MENU, [this](wxCommandEvent &) { m_main.Window_Get().Close(false); }, ID_FILE__EXIT);
}

void Menu_File::Files_OpenAdd()
{
    // The desktop's own chooser: places, bookmarks, a typed path, the filters.
    wxFileDialog chooser(&m_main.Window_Get(), "Open and/or add files", wxEmptyString, wxEmptyString, m_wildcard,
                         wxFD_OPEN | wxFD_MULTIPLE, wxDefaultPosition, wxDefaultSize, "filedlg");
    // GTK's dialog names itself; the program's choosers are "filedlg".
    chooser.SetName("filedlg");
    // The chooser starts where files were last picked; with no such directory yet the toolkit
    // decides.
    if (!m_dir_open.empty())
        chooser.SetDirectory(m_dir_open);
    if (chooser.ShowModal() != wxID_OK)
        return;

    m_dir_open = chooser.GetDirectory();
    wxArrayString chosen;
    chooser.GetPaths(chosen);
    std::vector<std::string> paths;
    for (const wxString &path : chosen)
        paths.push_back(Path_FromWx(path));
    Files_Open(paths);
}

// Adds the files to the project but shows nothing, which is left to the caller. Cancel ends the
// loop before the next path, and files already opened stay. The progress object lives for the
// whole loop, so the files share one dialog and one cancel.
void Menu_File::Files_Open(const std::vector<std::string> &paths)
{
    ProgressGui progress(&m_main.Window_Get(), "Kelvoran - opening", true);
    for (size_t i = 0; i < paths.size() && !progress.IsCancelled(); ++i)
    {
        progress.Text_Set(String_ToWx(paths[i]));
        const ProgressPart part(i, paths.size());
        // The index a newly opened file will have, as it joins at the end of the list: with three
        // files open it is 3. It is used only after File_Open has succeeded, since before that no
        // such entry exists.
        const uint32_t file_ix = m_project.m_files_num;
        // A file refused after it was listed (too many channels) or whose load
        // ended early is no file to come back to.
        if (m_project.File_Open(paths[i]) && m_project.m_files[file_ix]->m_containing_waves_num > 0)
            RecentFiles_Add(paths[i]);
    }
}

void Menu_File::Files_Save(bool all)
{
    uint32_t count = 0;
    for (uint32_t j = 0; j < m_project.m_files_num; ++j)
    {
        if (all || m_project.m_files[j]->m_is_selected)
        {
            // Counted before the save, so the warnings below speak only of there being nothing to
            // save, not of saves that failed.
            ++count;
            // Only a press on Cancel in the progress ends the round. A file that was refused,
            // failed or got no name is passed over and the next one is tried.
            if (SaveFile(int32_t(j)) == SAVE__STOPPED)
                break;
        }
    }
    if (count == 0)
    {
        if (all)
            Message_Warning("no files to save");
        else
            Message_Warning("saving :  no files selected");
    }
}

void Menu_File::Files_SaveChanged()
{
    uint32_t count = 0;
    for (uint32_t j = 0; j < m_project.m_files_num; ++j)
    {
        if (!m_project.m_files[j]->IsChanged())
            continue;
        ++count;
        // Saving in place asks for a name only when the file has none yet.
        if (SaveFile(int32_t(j), SAVE_NAMING__IN_PLACE) == SAVE__STOPPED)
            break;
    }
    if (count == 0)
        Message_Notify("Menu_File::Files_SaveChanged () :  no file has changes to save");
}

// Answers with the first match in this order: the file holding a selected wave, the first marked
// file, file 0. Without files it is -1, which callers must test before using it as an index.
int32_t Menu_File::File_GetCurrent() const
{
    if (m_main.Display_Get())
        for (const uint32_t i : m_main.Display_Get()->Selection_Get().Get())
            for (uint32_t j = 0; j < m_project.m_files_num; ++j)
                if (m_project.m_files[j]->Wave_IsContained(int32_t(i)))
                    return int32_t(j);
    for (uint32_t j = 0; j < m_project.m_files_num; ++j)
        if (m_project.m_files[j]->m_is_selected)
            return int32_t(j);
    return m_project.m_files_num ? 0 : -1;
}

void Menu_File::File_SaveAs()
{
    const int32_t file_ix = File_GetCurrent();
    if (file_ix < 0)
    {
        Message_Warning("no files to save");
        return;
    }
    SaveFile(file_ix, SAVE_NAMING__ASK);
}

// Asks until a name is settled or the chooser is cancelled. `path` counts only when the answer is
// true: a name declined at the replace question can still be in it after a cancel.
bool Menu_File::SaveName_Ask(const File &file, std::string &path)
{
    wxString wildcard;
    switch (file.m_info.format)
    {
    case FILE_FORMAT__RAW:
        wildcard = "Raw files (*.raw8; *.raw16; *.raw24; *.raw32)|";
        switch (file.m_info.bits_per_sample)
        {
        case 8: wildcard += "*.raw8"; break;
        case 16: wildcard += "*.raw16"; break;
        case 24: wildcard += "*.raw24"; break;
        case 32: wildcard += "*.raw32"; break;
        default:
            // Reported, but the user can still choose a name, with "*.raw" as the pattern.
            Message_ProgramError("Menu_File::SaveFile () :  unknown bps %u for the raw file",
                                 unsigned(file.m_info.bits_per_sample));
            wildcard += "*.raw";
            break;
        }
        break;
    case FILE_FORMAT__RIFF: wildcard = "Microsoft PCM files (*.wav)|*.wav"; break;
    // The first pattern gives a name typed without one its extension: ".aifc"
    // for the AIFF-C kinds.
    case FILE_FORMAT__AIFF:
        wildcard = file.m_info.subformat == FILE_SUBFORMAT__PCM
                       ? "AIFF files (*.aif; *.aiff; *.aifc)|*.aiff;*.aif;*.aifc"
                       : "AIFF files (*.aif; *.aiff; *.aifc)|*.aifc;*.aif;*.aiff";
        break;
    default: Error_Fatal("Menu_File::SaveFile () :  unknown format %d", int(file.m_info.format));
    }
    wildcard += "|All files (*.*)|*.*";

    const bool has_name = !file.m_file_name.empty();
    // A file that has a name starts the chooser in its own directory; a nameless one starts where
    // the last save name was picked.
    wxString directory = has_name ? String_ToWx(file.FileName_GetDir()) : m_dir_save;
    wxString name = has_name ? String_ToWx(file.FileName_GetFullName()) : wxString();
    // Declining to replace a file comes back here, and the chooser opens again with the declined
    // directory and name filled in.
    for (;;)
    {
        wxFileDialog chooser(&m_main.Window_Get(), "Save file as ...", directory, name, wildcard, wxFD_SAVE, wxDefaultPosition,
                             wxDefaultSize, "filedlg");
        chooser.SetName("filedlg");
        if (chooser.ShowModal() != wxID_OK)
            return false;
        m_dir_save = chooser.GetDirectory();
        const wxString chosen = Path_WithFilterExtension(chooser.GetPath(), wildcard, chooser.GetFilterIndex());
        path = Path_FromWx(chosen);
        // Asked here rather than by the chooser: the extension is only added now.
        struct stat status;
        // Keeping the file's present name needs no question. lstat looks at the name itself, so a
        // link that leads nowhere still counts as taken.
        if (path == file.m_file_name || lstat(path.c_str(), &status) != 0)
            return true;
        const wxFileName target(chosen);
        wxMessageDialog question(&m_main.Window_Get(),
                                 wxString::Format("A file named \"%s\" already exists in \"%s\".\n\nReplace it?",
                                                  target.GetFullName(), target.GetPath()),
                                 "Replace file", wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
        question.SetYesNoLabels("&Replace", "&No");
        if (question.ShowModal() == wxID_YES)
            return true;
        directory = target.GetPath();
        name = target.GetFullName();
    }
}

// Tells three outcomes apart: written, not written (refused, no name given or failed), and stopped
// by Cancel, which makes the callers' loops end.
Menu_File::SaveOutcome Menu_File::SaveFile(int32_t file_ix, SaveNaming naming)
{
    ASSERT_FATAL(file_ix >= 0);
    File *file = uint32_t(file_ix) < m_project.m_files_num ? m_project.m_files[size_t(file_ix)].get() : nullptr;
    ASSERT_FATAL(file);

    // A file that cannot be saved is refused before the user is asked for a name,
    // and the refusal names the file as the user knows it.
    if (!file->Save_IsPossible())
        return SAVE__NOT_WRITTEN;
    // Save as always asks. The default naming asks until a name has been chosen for this file, and
    // saving in place does not ask. A file without a name is asked for in every case.
    const bool is_name_asked = naming == SAVE_NAMING__ASK ||
                               (naming == SAVE_NAMING__UNLESS_CHOSEN && !file->m_save_name_chosen) ||
                               file->m_file_name.empty();
    // Both values are kept because the save is given only the file's index: the new name has to be
    // in the file beforehand and must be taken back if the save fails.
    const std::string name_before = file->m_file_name;
    const bool chosen_before = file->m_save_name_chosen;
    if (is_name_asked)
    {
        std::string path;
        if (!SaveName_Ask(*file, path))
            return SAVE__NOT_WRITTEN;
        file->m_file_name = path;
    }
    file->m_save_name_chosen = true;

    ProgressGui progress(&m_main.Window_Get(), "Kelvoran - saving", true);
    progress.Text_Set(String_ToWx(file->m_file_name));
    const bool saved = m_project.FileSave(file_ix);
    // A name becomes the file's only once the file is there.
    if (!saved)
    {
        file->m_file_name = name_before;
        file->m_save_name_chosen = chosen_before;
    }
    else if (is_name_asked)
        RecentFiles_Add(file->m_file_name);
    // The file's unsaved mark goes with the save.
    m_main.Changes_Show();
    // Cancel is looked at before the result, so a cancelled save counts as stopped whatever
    // FileSave answered.
    if (progress.IsCancelled())
        return SAVE__STOPPED;
    return saved ? SAVE__WRITTEN : SAVE__NOT_WRITTEN;
}

// Adds the extension of the chosen filter to a name typed without one. With "Microsoft PCM files
// (*.wav)|*.wav|All files (*.*)|*.*", the path "/tmp/song" becomes "/tmp/song.wav" under filter 0
// and stays as it is under filter 1, whose extension is itself a wildcard.
wxString Path_WithFilterExtension(const wxString &path, const wxString &wildcard, int filter_ix)
{
    const wxFileName name(path);
    // An extension the user typed is kept even when it does not fit the filter: "song.aif" stays
    // so under the wave filter.
    if (name.HasExt() || name.GetName().empty())
        return path;
    // Descriptions and patterns alternate: the pattern of filter i is entry 2 i + 1.
    const wxArrayString parts = wxSplit(wildcard, '|', '\0');
    // Filter 1 needs entry 3, so a wildcard of two entries has no pattern for it and the path is
    // returned unchanged.
    if (filter_ix < 0 || size_t(2 * filter_ix + 1) >= parts.size())
        return path;
    // Only the first of several patterns counts: "*.aifc;*.aif;*.aiff" gives "aifc".
    const wxString pattern = parts[size_t(2 * filter_ix + 1)].BeforeFirst(';');
    const wxString extension = pattern.AfterLast('.');
    if (!pattern.StartsWith("*.") || extension.empty() || extension.find_first_of("*?") != wxString::npos)
        return path;
    return path + "." + extension;
}

void Menu_File::File_Close(uint32_t file_ix)
{
    // An index past the end is ignored, and a file whose changes the user neither saved nor
    // discarded stays open.
    if (file_ix >= m_project.m_files_num || !Changes_Resolve({file_ix}))
        return;
    m_main.Commands_Get().File_Close(file_ix);
}

// True means the caller may go on and drop these files: none had changes, all were saved, or the
// user discarded them. Indices past the end are left out.
bool Menu_File::Changes_Resolve(const std::vector<uint32_t> &file_ixs)
{
    std::vector<uint32_t> changed;
    for (uint32_t ix : file_ixs)
        if (ix < m_project.m_files_num && m_project.m_files[ix]->IsChanged())
            changed.push_back(ix);
    if (changed.empty())
        return true;

    wxString text = "These files have changes that are not saved:\n";
    for (uint32_t ix : changed)
        text += wxString::Format("\nFile %u :  \"%s\"", unsigned(ix), String_ToWx(m_project.m_files[ix]->m_file_name));
    wxMessageDialog question(&m_main.Window_Get(), text, "Unsaved changes", wxYES_NO | wxCANCEL | wxICON_QUESTION);
    question.SetYesNoCancelLabels("&Save", "&Discard", "Cancel");
    switch (question.ShowModal())
    {
    case wxID_YES:
        // The first file that is not written ends the loop and keeps the caller from going on;
        // files saved before it stay saved.
        for (uint32_t ix : changed)
            if (SaveFile(int32_t(ix), SAVE_NAMING__IN_PLACE) != SAVE__WRITTEN)
                return false;
        return true;
    // Discarding touches nothing here: the files keep their changes until the caller closes them.
    case wxID_NO: return true;
    // Cancel, or closing the question without an answer, stops the caller.
    default: return false;
    }
}

// Gives the path of entry `ix` when it is worth opening. An entry whose file is gone is removed,
// which moves the later entries up by one, so indices taken before the call no longer hold after a
// false answer.
bool Menu_File::RecentFile_GetExisting(size_t ix, std::string &path)
{
    if (ix >= m_recent_files.GetCount())
        return false;
    path = Path_FromWx(m_recent_files.GetHistoryFile(ix));
    // Asked of the system with the name's own bytes; a link that leads nowhere is
    // gone too. A file that cannot be reached for another reason is tried, and
    // the open says why it fails.
    struct stat status;
    // Only these two errors mean that the file is gone. With a refused permission, for example,
    // the entry stays and the path is handed on.
    if (stat(path.c_str(), &status) == 0 || (errno != ENOENT && errno != ENOTDIR))
        return true;
    m_recent_files.RemoveFileFromHistory(ix);
    RecentFiles_MenuUpdate();
    Message_Warning("Menu_File::RecentFile_GetExisting () :  file no longer exists, removed from recent files :  \"%s\"",
                    path.c_str());
    return false;
}

void Menu_File::RecentFiles_Add(const std::string &path)
{
    // A path already in the list moves to the top instead of appearing twice.
    m_recent_files.AddFileToHistory(String_ToWx(path));
    RecentFiles_MenuUpdate();
}

void Menu_File::RecentFiles_MenuUpdate()
{
    // Has to follow every change of the list, or the submenu could be opened empty or stay grey
    // with entries in it.
    m_menu->Enable(ID_FILE__RECENT, m_recent_files.GetCount() > 0);
}

void Menu_File::Config_Load(wxConfigBase &config)
{
    // The history reads its entries from the configuration's current path, so that is set first
    // and put back to the root afterwards for whoever reads next.
    config.SetPath("/RecentFiles");
    m_recent_files.Load(config);
    config.SetPath("/");
    RecentFiles_MenuUpdate();
}

void Menu_File::Config_Save(wxConfigBase &config)
{
    // The same group Config_Load reads; the two must name the same path or the list is lost
    // between runs.
    config.SetPath("/RecentFiles");
    m_recent_files.Save(config);
    config.SetPath("/");
}
