#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/filehistory.h>
#include <wx/string.h>

class File;
class MainWindow;
class Project;
class wxConfigBase;
class wxMenu;

constexpr int ID_FILE__NEW_WAVE = 6003;
constexpr int ID_FILE__OPEN_ADD = 6004;
constexpr int ID_FILE__SAVE_SELECTED = 6005;
constexpr int ID_FILE__SAVE_ALL = 6006;
constexpr int ID_FILE__CLOSE = 6007;
constexpr int ID_FILE__EXIT = 6008;
// The "Recent files" submenu; its entries are the toolkit's wxID_FILE1 … wxID_FILE9.
constexpr int ID_FILE__RECENT = 6300;
// "Save" writes every changed file where it is; "Save as..." one file under a new name.
constexpr int ID_FILE__SAVE = 6301;
constexpr int ID_FILE__SAVE_AS = 6302;
constexpr size_t MENU_FILE__RECENT_FILES_MAX = 9;

// `path` with the extension of filter `filter_ix` of `wildcard` when it has none and
// that filter names one ("*.wav"): a name typed without an extension is saved as
// the chosen filter says.
wxString Path_WithFilterExtension(const wxString &path, const wxString &wildcard, int filter_ix);

// The "&File" menu's work: opening files into the project, saving them, closing
// the first one. Not an event handler: the frame routes the commands here, and
// keeps the two remembered directories in the configuration.
class Menu_File
{
public:
    Menu_File(MainWindow &main, Project &project);

    // Fills the menu and binds its commands on the main window.
    void Create();
    // The open chooser; the chosen files go to the project in the chosen order.
    void Files_OpenAdd();
    // Opens `paths` in order into the project, the way every open does (the
    // chooser, the command line, a drop, the recent files): a load that runs long
    // shows its progress with Cancel, and Cancel stops the whole open. Each file
    // that opens whole goes to the top of the recent files.
    void Files_Open(const std::vector<std::string> &paths);
    // Saves every file, or the marked ones; a file whose name chooser was
    // cancelled, or whose save failed, does not stop the rest; a save stopped
    // with Cancel in its progress dialog does.
    void Files_Save(bool all);
    // "Save": every file with changes not saved is written where it is; only a
    // file that never had a name is asked one. Stops at a save stopped with Cancel.
    void Files_SaveChanged();
    // "Save as...": asks a name for the file of the selected waves (else the
    // marked file, else the first one) and writes it there; that is the file's
    // name from then on.
    void File_SaveAs();
    // The file "Save as..." writes: the first holding a selected wave, else the
    // first marked one, else the first; -1 without files.
    int32_t File_GetCurrent() const;
    enum SaveOutcome
    {
        SAVE__WRITTEN,
        SAVE__NOT_WRITTEN, // refused, failed, or its name chooser was cancelled
        SAVE__STOPPED,     // the user stopped the save half-way; the old file stays as it was
    };
    // When a save asks for a name.
    enum SaveNaming
    {
        SAVE_NAMING__UNLESS_CHOSEN, // "Save selected/all files": until a name was chosen once
        SAVE_NAMING__IN_PLACE,      // only a file that has no name at all
        SAVE_NAMING__ASK,           // always ("Save as...")
    };
    // Saves one file, asking for its name as `naming` says. A name the user
    // chooses becomes the file's once it is written there; a file saved under a
    // newly chosen name goes to the top of the recent files.
    SaveOutcome SaveFile(int32_t file_ix, SaveNaming naming = SAVE_NAMING__UNLESS_CHOSEN);
    // Removes the project's first file, whatever is marked, as one step of the
    // history; when the file has changes not saved, asks first (Changes_Resolve).
    // Closes file `file_ix`, asking first when it has changes not saved.
    void File_Close(uint32_t file_ix);
    // Asks once about the files among `file_ixs` that have changes not saved,
    // listing them: "Save" saves each where it is (as "Save" does), "Discard"
    // leaves them, "Cancel" keeps everything as it is. True when the caller may go
    // on: no changed file, "Discard", or every save written; false on "Cancel" or
    // when a save was cancelled or failed (the files after it are not saved).
    bool Changes_Resolve(const std::vector<uint32_t> &file_ixs);

    // The path of recent file `ix` (0 the latest) when the file is still there.
    // A file that is gone leaves the list with a warning, and the answer is false.
    bool RecentFile_GetExisting(size_t ix, std::string &path);
    void RecentFiles_Add(const std::string &path);
    // The list in the group "/RecentFiles": "file1" (the latest) to "file9".
    void Config_Load(wxConfigBase &config);
    void Config_Save(wxConfigBase &config);

    wxMenu *m_menu; // owned by the menu bar once appended
    Project &m_project;
    MainWindow &m_main;
    wxString m_dir_open;
    wxString m_dir_save;
    wxString m_wildcard;
    wxMenu *m_menu_recent; // owned by m_menu
    wxFileHistory m_recent_files;

private:
    // The save chooser for `file`, starting in its folder with its name filled in
    // (the last save folder for a file without a name). A chosen file that exists,
    // other than the file's own, is replaced only when the user says so; "No"
    // goes back to the chooser. False when the user cancelled.
    bool SaveName_Ask(const File &file, std::string &path);
    // "Recent files" is greyed while the list is empty.
    void RecentFiles_MenuUpdate();
};
