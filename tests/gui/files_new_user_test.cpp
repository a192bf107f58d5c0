// A new user's first session with the files pane, through the menus and dialogs.
#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/generic/filectrlg.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>

#include "app/file_tree_ctrl.h"
#include "app/frame.h"
#include "app/window_files.h"
#include "data/wave.h"
#include "dialog_test_support.h"
#include "dialogs/dialog_file_properties.h"
#include "dialogs/dialog_file_waves.h"
#include "dialogs/list_box_forwarding.h"
#include "files_test_support.h"
#include "gui_test_support.h"
#include "menus/menu_file.h"

namespace {

class FilesNewUserTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Config_Reset();
        m_frame = Frame_CreateShown();
    }
    void TearDown() override
    {
        Frame_Destroy(m_frame);
        Config_Reset();
    }

    void Open(const std::vector<wxString> &names)
    {
        // One chooser per file, in order, as a user picking them one by one.
        for (const wxString &name : names)
        {
            DialogResponder responder;
            responder.Expect(Chooser_Pick(m_dir.Path(), name));
            EXPECT_TRUE(m_frame->ProcessCommand(ID_FILE__OPEN_ADD));
        }
    }

    Frame *m_frame = nullptr;
    TempDir m_dir;
};

} // namespace

// Open two files, rebuild the first from waves of both with "Manage wave(s) (ins)",
// change its rate in "Properties", save it, open the saved file: the waves and
// rate chosen are there.
TEST_F(FilesNewUserTest, RebuildAFileFromTwoFilesAndSaveIt)
{
    Wav_Write(m_dir, "a_voice.wav", 2, 16, 44100, 300);
    m_dir.File_Write("b_noise.raw16", 600, [](size_t i) { return uint8_t(i * 13 + 5); });
    Open({"a_voice.wav", "b_noise.raw16"});
    Project &project = m_frame->m_project;
    ASSERT_EQ(project.m_files_num, 2u);
    ASSERT_EQ(project.m_waves_num, 3u);
    WindowFiles *panel = m_frame->m_window_files;
    ASSERT_EQ(panel->m_trees.size(), 2u);
    FileTreeCtrl *tree = panel->m_trees[0];

    // Click the file, press Insert: keep the left channel, put the noise after it.
    Tree_Click(tree, tree->GetRootItem(), false);
    EXPECT_TRUE(project.m_files[0]->m_is_selected);
    {
        ModalScript modal([](wxDialog *dialog) {
            auto *waves = dynamic_cast<DialogFileAddRemoveWaves *>(dialog);
            ASSERT_NE(waves, nullptr);
            EXPECT_EQ(List_Entries(waves->m_list_in_file), (std::vector<std::string>{"Wave 00", "Wave 01"}));
            List_SelectOnly(waves->m_list_in_file, {1});
            Button_Click(dialog, wxID_REMOVE);
            waves->m_list_in_file->DeselectAll();
            List_SelectOnly(waves->m_list_available, {2});
            Button_Click(dialog, wxID_ADD);
            EXPECT_EQ(List_Entries(waves->m_list_in_file), (std::vector<std::string>{"Wave 00", "Wave 02"}));
            Button_Click(dialog, wxID_OK);
        });
        Key_Char(tree, WXK_INSERT);
        EXPECT_EQ(modal.Shown(), 1);
    }
    EXPECT_EQ(Tree_Labels(tree), (std::vector<std::string>{"File 0 *", "0 Wave 0", "1 Wave 2"}));

    // "Properties" from the file's popup menu: 22050 Hz.
    tree->SelectItem(tree->GetRootItem());
    {
        ModalScript modal([](wxDialog *dialog) {
            auto *properties = dynamic_cast<DialogFileProperties *>(dialog);
            ASSERT_NE(properties, nullptr);
            Combo_Type(properties->m_combo_sample_rate, "22050");
            Button_Click(dialog, wxID_OK);
        });
        wxCommandEvent chosen(wxEVT_MENU, FILE_TREE_CTRL_MENU__PROPERTIES);
        chosen.SetEventObject(tree);
        tree->ProcessWindowEvent(chosen);
        EXPECT_EQ(modal.Shown(), 1);
    }
    EXPECT_EQ(project.m_files[0]->m_info.sample_rate, 22050u);

    // Save the marked file under a new name.
    {
        DialogResponder responder;
        responder.Expect(Chooser_SaveAs(m_dir.Path(), "rebuilt.wav"));
        EXPECT_TRUE(m_frame->ProcessCommand(ID_FILE__SAVE_SELECTED));
    }
    // Saved: the file's label loses its mark.
    EXPECT_EQ(Tree_Labels(tree), (std::vector<std::string>{"File 0", "0 Wave 0", "1 Wave 2"}));

    Open({"rebuilt.wav"});
    ASSERT_EQ(project.m_files_num, 3u);
    const File &saved = *project.m_files[2];
    EXPECT_EQ(saved.m_file_name, m_dir.Path() + "/rebuilt.wav");
    EXPECT_EQ(saved.m_info.format, FILE_FORMAT__RIFF);
    EXPECT_EQ(saved.m_info.channels_num, 2u);
    EXPECT_EQ(saved.m_info.sample_rate, 22050u);
    EXPECT_EQ(saved.m_info.bits_per_sample, 16u);
    ASSERT_EQ(saved.m_containing_waves_num, 2);
    const Wave *const expected[] = {project.m_waves[0].get(), project.m_waves[2].get()};
    for (int c = 0; c < 2; ++c)
    {
        const Wave &wave = *saved.m_waves[size_t(c)];
        ASSERT_EQ(wave.m_samples_num, 300u) << c;
        for (uint64_t i = 0; i < 300; ++i)
            ASSERT_EQ(wave.m_data[i], expected[c]->m_data[i]) << c << " " << i;
    }
    EXPECT_EQ(Tree_Labels(panel->m_trees.at(2)), (std::vector<std::string>{"File 2", "0 Wave 3", "1 Wave 4"}));
}
