/*
 * Tests the search for the help book by building a scratch tree and adding books only where a test
 * wants them. Every lookup passes an executable path and a source directory, while the third place
 * searched, the working directory, is state of the whole process. The fixture therefore saves that
 * directory, moves into the tree's empty one, and goes back before the tree is deleted.
 */
#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdlib>
#include <string>

#include "gui/help.h"

namespace {

// A scratch tree standing for an installed program (prefix/bin/kelvoran with
// prefix/share/kelvoran/help), a source tree and an empty working directory; the
// working directory is restored afterwards.
class HelpBookFind : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kelvoran-help-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_cwd_saved = wxGetCwd();
        ASSERT_TRUE(wxFileName::Mkdir(m_root + "/prefix/bin", 0700, wxPATH_MKDIR_FULL));
        ASSERT_TRUE(wxFileName::Mkdir(m_root + "/source", 0700, wxPATH_MKDIR_FULL));
        ASSERT_TRUE(wxFileName::Mkdir(m_root + "/cwd", 0700, wxPATH_MKDIR_FULL));
        ASSERT_TRUE(wxSetWorkingDirectory(m_root + "/cwd"));
    }
    void TearDown() override
    {
        wxSetWorkingDirectory(m_cwd_saved);
        wxFileName::Rmdir(m_root, wxPATH_RMDIR_RECURSIVE);
    }
    void Book_Make(const wxString &dir)
    {
        ASSERT_TRUE(wxFileName::Mkdir(dir, 0700, wxPATH_MKDIR_FULL));
        // The temporary file object closes at the end of this statement, so the book is on disk
        // before any lookup.
        wxFFile(dir + "/kelvoran.hhp", "w").Write("[OPTIONS]\n");
    }
    wxString Find() const { return Help_BookFind(m_root + "/prefix/bin/kelvoran", m_root + "/source"); }

    wxString m_root;
    wxString m_cwd_saved;
};

} // namespace

TEST_F(HelpBookFind, WithNoBookAnywhereNamesTheWorkingDirectoryOne)
{
    EXPECT_EQ(Find(), "./help/kelvoran.hhp");
    EXPECT_EQ(Help_BookFind(m_root + "/prefix/bin/kelvoran", ""), "./help/kelvoran.hhp");
}

TEST_F(HelpBookFind, PrefersTheWorkingDirectoryThenTheInstalledBookThenTheSourceTree)
{
    // Books are added from the lowest priority upwards and the earlier ones stay, so each lookup
    // must prefer the newest over all others present.
    Book_Make(m_root + "/source/help");
    EXPECT_EQ(Find(), m_root + "/source/help/kelvoran.hhp");

    Book_Make(m_root + "/prefix/share/kelvoran/help");
    EXPECT_EQ(Find(), m_root + "/prefix/share/kelvoran/help/kelvoran.hhp");

    Book_Make(m_root + "/cwd/help");
    EXPECT_EQ(Find(), "./help/kelvoran.hhp");
}

TEST_F(HelpBookFind, FindsTheInstalledBookThroughARelativeExecutablePath)
{
    Book_Make(m_root + "/prefix/share/kelvoran/help");
    // Seen from the working directory m_root/cwd, the relative path leads to
    // m_root/prefix/bin/kelvoran; the answer is expected as an absolute path.
    EXPECT_EQ(Help_BookFind("../prefix/bin/kelvoran", ""), m_root + "/prefix/share/kelvoran/help/kelvoran.hhp");
}
