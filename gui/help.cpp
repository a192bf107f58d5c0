#include "gui/help.h"

#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/memconf.h>
#include <wx/stdpaths.h>

namespace {

// Lives until the process ends.
wxHtmlHelpController *g_help_controller = nullptr;
// The group the toolkit itself would use; a path is needed, as the controller
// otherwise reads wherever the configuration's current path happens to be.
const char *const HELP__CONFIG_ROOT = "wxWindows/wxHtmlHelpController";
// Where the help window keeps its layout once the program's configuration is gone.
wxMemoryConfig *g_help_config = nullptr;

} // namespace

wxString Help_BookFind(const wxString &executable_path, const wxString &source_dir)
{
    const wxString here = "./help/kelvoran.hhp";
    if (wxFileName::FileExists(here))
        return here;

    wxFileName installed(executable_path);
    installed.SetFullName("kelvoran.hhp");
    installed.AppendDir("..");
    installed.AppendDir("share");
    installed.AppendDir("kelvoran");
    installed.AppendDir("help");
    installed.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    if (installed.FileExists())
        return installed.GetFullPath();

    if (!source_dir.empty())
    {
        const wxFileName beside_source(source_dir + "/help", "kelvoran.hhp");
        if (beside_source.FileExists())
            return beside_source.GetFullPath();
    }
    return here;
}

void Help_Init()
{
#ifdef KELVORAN_SOURCE_DIR
    const wxString source_dir = KELVORAN_SOURCE_DIR;
#else
    const wxString source_dir;
#endif
    const wxFileName book(Help_BookFind(wxStandardPaths::Get().GetExecutablePath(), source_dir));
    g_help_controller = new wxHtmlHelpController(wxHF_DEFAULT_STYLE, nullptr);
    // The help window's position, size, fonts and bookmarks live in the program's
    // configuration, as the toolkit keeps them.
    Help_ConfigUse(wxConfigBase::Get(false));
    g_help_controller->AddBook(book, true);
}

void Help_ConfigUse(wxConfigBase *config)
{
    if (!g_help_controller)
        return;
    if (!config)
    {
        if (!g_help_config)
            g_help_config = new wxMemoryConfig();
        config = g_help_config;
    }
    g_help_controller->UseConfig(config, HELP__CONFIG_ROOT);
}

void Help_Display(const wxString &topic)
{
    if (g_help_controller)
        g_help_controller->Display(topic);
}

wxHtmlHelpController *Help_GetController()
{
    return g_help_controller;
}
