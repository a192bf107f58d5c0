#include "app/app.h"

#include <string>
#include <vector>

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>

#include "app/frame.h"
#include "base/debug_check.h"
#include "base/fatal.h"
#include "base/message.h"
#include "base/process.h"
#include "gui/help.h"
#include "gui/string_wx.h"

void FatalBox_Show(const std::string &text)
{
    wxMessageBox(String_ToWx(text), "Kelvoran - error", wxOK | wxICON_NONE, nullptr);
}

namespace {

void Toolkit_HooksInstall()
{
    Error_FatalBoxHookSet(FatalBox_Show);
    Debug_CheckHookSet([](const char *expression, const char *file, int line) {
        // A release build has no assertion handler, and the toolkit would call
        // through the missing one: the check becomes a line in the log instead.
        if (wxTheAssertHandler)
            wxOnAssert(file, line, "", expression);
        else
            Message_ProgramError("%s", Debug_CheckText(expression, file, line).c_str());
    });
}

} // namespace

bool App::OnInit()
{
    Process_Signals_Setup();
    SetVendorName("wxWidgets");
    SetAppName("Kelvoran");
    // The configuration lives where the desktop keeps it: $XDG_CONFIG_HOME/Kelvoran.conf.
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    // The file configuration does not make its folder; on a fresh account
    // ~/.config may not exist yet, and nothing would ever be saved.
    const wxString config_dir = wxStandardPaths::Get().GetUserConfigDir();
    if (!wxDirExists(config_dir))
        wxFileName::Mkdir(config_dir, 0700, wxPATH_MKDIR_FULL);
    if (wxConfigBase *config = wxConfigBase::Get())
        config->SetRecordDefaults(true);
    Toolkit_HooksInstall();

    m_frame = new Frame();
    m_frame->Show(true);
    SetTopWindow(m_frame);
    Help_Init();
    // Files named on the command line (a file manager's "Open with") open as File > Open would,
    // once the window stands where it belongs and is the desktop's active one, so that a
    // long load's progress dialog shows above it.
    const wxArrayString arguments = argv.GetArguments();
    Frame *frame = m_frame;
    frame->m_geometry.WhenSettled([frame, arguments] { CommandLine_Open(*frame, arguments); });
    return true;
}

bool CommandLine_Answer(const std::vector<std::string> &arguments, std::string &text)
{
    for (size_t i = 1; i < arguments.size() && arguments[i] != "--"; ++i)
    {
        if (arguments[i] == "--help" || arguments[i] == "-h")
        {
            text = "Usage: kelvoran [OPTION]... [--] [FILE]...\n"
                   "Inspect and process uncompressed PCM sound files: opens each FILE (WAVE, RF64,\n"
                   "AIFF, AIFF-C or raw) into one project window, in the order given.\n"
                   "\n"
                   "  -h, --help     show this help and exit\n"
                   "      --version  show the version and exit\n"
                   "  --             take every argument after it as a FILE\n"
                   "\n"
                   "The toolkit's own options (--display, ...) are taken too. F1 in the window\n"
                   "opens the help book; kelvoran-batch runs the same operations from a shell.\n";
            return true;
        }
        if (arguments[i] == "--version")
        {
            text = std::string("kelvoran ") + KELVORAN_VERSION + "\n";
            return true;
        }
    }
    return false;
}

void CommandLine_Open(Frame &frame, const wxArrayString &arguments)
{
    std::vector<std::string> paths;
    bool options_ended = false;
    for (size_t i = 1; i < arguments.size(); ++i)
    {
        if (arguments[i] == "--" && !options_ended)
        {
            options_ended = true;
            continue;
        }
        // Messages and the recent files name a file by its full path.
        wxFileName name(arguments[i]);
        name.MakeAbsolute();
        paths.push_back(Path_FromWx(name.GetFullPath()));
    }
    if (!paths.empty())
        frame.Files_Open(paths);
}

int App::OnExit()
{
    return 0;
}

int App::FilterEvent(wxEvent &event)
{
    // A key a window leaves alone goes to its parent once, not up the whole chain.
    if (event.GetEventType() == wxEVT_CHAR)
        event.ResumePropagation(1);
    return -1;
}
