#pragma once

#include <cstdint>
#include <vector>

#include <wx/string.h>

class Frame;
class Project;
class wxMenu;

constexpr int ID_FILE__NEW_WAVE = 6003;
constexpr int ID_FILE__OPEN_ADD = 6004;
constexpr int ID_FILE__SAVE_SELECTED = 6005;
constexpr int ID_FILE__SAVE_ALL = 6006;
constexpr int ID_FILE__CLOSE = 6007;
constexpr int ID_FILE__EXIT = 6008;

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
    Menu_File(Frame &frame, Project &project);

    void Create();
    // The open chooser; the chosen files go to the project in the chosen order.
    void Files_OpenAdd();
    // Saves every file, or the marked ones; a cancelled or failed file does not stop the rest.
    void Files_Save(bool all);
    // Asks for a name and place first when the file has none yet. True when the
    // file was written.
    bool SaveFile(int32_t file_ix);
    // Removes the project's first file, whatever is marked, as one step of the
    // history; when the file has changes not saved, asks first (Changes_Resolve).
    void File_Close();
    // Asks once about the files among `file_ixs` that have changes not saved,
    // listing them: "Save" saves each (asking for names as saving does), "Discard"
    // leaves them, "Cancel" keeps everything as it is. True when the caller may go
    // on: no changed file, "Discard", or every save written; false on "Cancel" or
    // when a save was cancelled or failed (the files after it are not saved).
    bool Changes_Resolve(const std::vector<uint32_t> &file_ixs);

    wxMenu *m_menu; // owned by the menu bar once appended
    Project &m_project;
    Frame &m_frame;
    wxString m_dir_open;
    wxString m_dir_save;
    wxString m_wildcard;
};
