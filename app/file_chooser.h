#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxGenericFileCtrl;

// The program's file chooser for opening and saving: a modal dialog around the
// toolkit's generic file control. The GTK build of the toolkit has no generic file
// dialog, and its native one answers asynchronously; this one behaves the same on
// every platform. It keeps "/wxWindows/wxFileDialog" "ShowHidden" in the
// configuration when one exists.
class FileChooser : public wxDialog
{
public:
    // `style`: wxFD_OPEN or wxFD_SAVE, with wxFD_MULTIPLE for several files.
    FileChooser(wxWindow *parent, const wxString &message, const wxString &default_dir,
                const wxString &default_file, const wxString &wildcard, long style,
                const wxPoint &pos = wxDefaultPosition, const wxSize &size = wxDefaultSize,
                const wxString &name = "filedlg");
    ~FileChooser() override;

    void SetDirectory(const wxString &dir);
    wxString GetDirectory() const;
    // The chosen files, full paths; directories are never among them.
    void GetPaths(wxArrayString &paths) const;
    // The one chosen file, full path; empty when none.
    wxString GetPath() const;

    const wxString &GetMessage() const { return m_message; }
    const wxString &GetWildcard() const { return m_wildcard; }
    long Style_Get() const { return m_style; }
    wxGenericFileCtrl *FileCtrl_Get() const { return m_file_ctrl; }

private:
    void OnOk(wxCommandEvent &event);

    wxString m_message;
    wxString m_wildcard;
    long m_style;
    wxGenericFileCtrl *m_file_ctrl;
};
