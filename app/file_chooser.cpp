/*
 * Lets the user choose files in a modal dialog that closes on OK only when the choice can be used.
 * The constructor wraps the toolkit's file control and sends both the OK button and a double-click
 * to OnOk, which enters directories, refuses missing files and otherwise ends the dialog. The
 * getters ask the control afresh at each call, so they need the dialog alive: read them after
 * ShowModal and before it is destroyed.
 */
#include "app/file_chooser.h"

#include <wx/button.h>
#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/generic/filectrlg.h>
#include <wx/sizer.h>

namespace {

const char *const FILE_CHOOSER__SHOW_HIDDEN_KEY = "/wxWindows/wxFileDialog/ShowHidden";

} // namespace

FileChooser::FileChooser(wxWindow *parent, const wxString &message, const wxString &default_dir,
                         const wxString &default_file, const wxString &wildcard, long style, const wxPoint &pos,
                         const wxSize &size, const wxString &name)
    : wxDialog(parent, wxID_ANY, message, pos, size.IsFullySpecified() ? size : wxSize(640, 460),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, name),
      m_message(message), m_wildcard(wildcard), m_style(style)
{
    long control_style = (style & wxFD_SAVE) ? wxFC_SAVE : wxFC_OPEN;
    if (style & wxFD_MULTIPLE)
        control_style |= wxFC_MULTIPLE;
    m_file_ctrl = new wxGenericFileCtrl(this, wxID_ANY, default_dir, default_file, wildcard, control_style);
    if (wxConfigBase *config = wxConfigBase::Get())
        m_file_ctrl->ShowHidden(config->ReadBool(FILE_CHOOSER__SHOW_HIDDEN_KEY, false));

    auto *sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_file_ctrl, wxSizerFlags(1).Expand().Border());
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Expand().Border());
    SetSizer(sizer);
    Layout();

    // OnOk does not skip the event, so wxDialog's own OK handling stays out and OK closes the
    // dialog only where OnOk calls EndModal.
    Bind(wxEVT_BUTTON, &FileChooser::OnOk, this, wxID_OK);
    // Double-clicking a file chooses it, as OK does.
    m_file_ctrl->Bind(wxEVT_FILECTRL_FILEACTIVATED, [this](wxFileCtrlEvent &) {
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        OnOk(ok);
    });
}

FileChooser::~FileChooser()
{
    // The configuration may have been deleted while the program runs.
    if (wxConfigBase *config = wxConfigBase::Get(false))
        config->Write(FILE_CHOOSER__SHOW_HIDDEN_KEY, m_file_ctrl->GetFileList()->GetShowHidden());
}

void FileChooser::SetDirectory(const wxString &dir)
{
    m_file_ctrl->SetDirectory(dir);
}

wxString FileChooser::GetDirectory() const
{
    return m_file_ctrl->GetDirectory();
}

void FileChooser::GetPaths(wxArrayString &paths) const
{
    wxArrayString chosen;
    m_file_ctrl->GetPaths(chosen);
    paths.clear();
    for (const wxString &path : chosen)
        if (!wxDirExists(path))
            paths.push_back(path);
}

wxString FileChooser::GetPath() const
{
    wxArrayString paths;
    GetPaths(paths);
    return paths.empty() ? wxString() : paths[0];
}

void FileChooser::OnOk(wxCommandEvent &)
{
    // A directory typed or picked is entered, as a user expects, instead of closing.
    const wxString typed = m_file_ctrl->GetFilename();
    if (!typed.empty())
    {
        // A relative name is taken against the directory shown, not the working directory: "takes"
        // typed while /audio is shown tests /audio/takes.
        wxFileName entry(typed);
        if (!entry.IsAbsolute())
            entry = wxFileName(m_file_ctrl->GetDirectory(), typed);
        if (wxDirExists(entry.GetFullPath()))
        {
            m_file_ctrl->SetDirectory(entry.GetFullPath());
            // Left in place, the name would be tried again inside the new directory on the next
            // OK, as /audio/takes/takes.
            m_file_ctrl->SetFilename(wxString());
            return;
        }
    }

    wxArrayString paths;
    GetPaths(paths);
    if (paths.empty())
    {
        wxBell();
        return;
    }
    if (!(m_style & wxFD_SAVE))
    {
        // One missing file refuses the whole choice; a save skips this test, as its file may not
        // exist yet.
        for (const wxString &path : paths)
            if (!wxFileExists(path))
            {
                wxBell();
                return;
            }
    }
    EndModal(wxID_OK);
}
