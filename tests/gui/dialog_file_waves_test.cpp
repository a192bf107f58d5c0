#include <gtest/gtest.h>

#include <functional>

#include <wx/button.h>
#include <wx/listbox.h>

#include "dialog_test_support.h"
#include "dialogs/dialog_file_waves.h"
#include "dialogs/list_box_forwarding.h"
#include "files_test_support.h"
#include "sound/file.h"
#include "sound/project.h"
#include "test_support.h"

namespace {

using Entries = std::vector<std::string>;

class DialogFileWavesTest : public testing::Test
{
protected:
    // A project of `waves_num` waves and a file made of the given ones.
    void Make(int32_t waves_num, const std::vector<int32_t> &file_waves)
    {
        for (int32_t i = 0; i < waves_num; ++i)
        {
            m_project.m_waves[size_t(i)] = std::make_unique<Wave>();
            m_project.m_waves[size_t(i)]->m_project_ix = i;
        }
        m_project.m_waves_num = uint32_t(waves_num);
        for (int32_t ix : file_waves)
            ASSERT_TRUE(m_file.Wave_Add(m_file.m_containing_waves_num, m_project.m_waves[size_t(ix)].get()));
    }

    // The project positions of the file's waves.
    std::vector<int32_t> File_Waves() const
    {
        std::vector<int32_t> waves;
        for (int32_t i = 0; i < m_file.m_containing_waves_num; ++i)
            waves.push_back(m_file.m_waves[size_t(i)]->m_project_ix);
        return waves;
    }

    void Run(const std::function<void(DialogFileAddRemoveWaves &)> &script)
    {
        ModalScript modal([&script](wxDialog *dialog) {
            auto *waves = dynamic_cast<DialogFileAddRemoveWaves *>(dialog);
            ASSERT_NE(waves, nullptr);
            script(*waves);
        });
        // The list it answers on "Ok" becomes the file's, as the command makes it.
        std::vector<int32_t> wave_ixs;
        if (DialogFileAddRemoveWaves(nullptr, m_file, m_project).Waves_Ask(wave_ixs))
        {
            std::vector<Wave *> waves;
            for (const int32_t ix : wave_ixs)
                waves.push_back(m_project.m_waves[size_t(ix)].get());
            m_file.Waves_Set(waves);
        }
        EXPECT_EQ(modal.Shown(), 1);
    }

    Project m_project;
    File m_file;
};

} // namespace

// A stereo file of waves 3 and 4 in a project of 6: the two lists, then a block of
// waves appended in reverse order, and the file's channels after "Ok".
TEST_F(DialogFileWavesTest, AddedWavesGoToTheEndInReverseOrder)
{
    Make(6, {3, 4});
    Run([](DialogFileAddRemoveWaves &dialog) {
        EXPECT_EQ(dialog.GetTitle(), "Manage file waves");
        EXPECT_EQ(dialog.GetName(), "DialogFileAddRemoveWaves");
        EXPECT_EQ(StaticTexts(&dialog), (Entries{"Available waves", "Waves in file"}));
        EXPECT_EQ(dialog.FindWindow(wxID_ADD)->GetLabel(), "--->");
        EXPECT_EQ(dialog.FindWindow(wxID_REMOVE)->GetLabel(), "Delete");
        EXPECT_EQ(dialog.m_list_available->GetName(), "listBox");
        EXPECT_EQ(List_Entries(dialog.m_list_available),
                  (Entries{"Wave 00", "Wave 01", "Wave 02", "Wave 03", "Wave 04", "Wave 05"}));
        EXPECT_EQ(List_Entries(dialog.m_list_in_file), (Entries{"Wave 03", "Wave 04"}));

        List_SelectOnly(dialog.m_list_available, {1, 5});
        Button_Click(&dialog, wxID_ADD);
        EXPECT_EQ(List_Entries(dialog.m_list_in_file), (Entries{"Wave 03", "Wave 04", "Wave 05", "Wave 01"}));
        Button_Click(&dialog, wxID_OK);
    });
    EXPECT_EQ(File_Waves(), (std::vector<int32_t>{3, 4, 5, 1}));
    EXPECT_EQ(m_file.m_info.channels_num, 4u);
}

// With an entry selected on the right, new waves go in front of it; a wave already
// in the file can be added again and becomes two channels.
TEST_F(DialogFileWavesTest, InsertionBeforeTheSelectedEntryAndAWaveTwice)
{
    Make(6, {3, 4});
    Run([](DialogFileAddRemoveWaves &dialog) {
        List_SelectOnly(dialog.m_list_in_file, {1});
        List_SelectOnly(dialog.m_list_available, {0});
        Button_Click(&dialog, wxID_ADD);
        EXPECT_EQ(List_Entries(dialog.m_list_in_file), (Entries{"Wave 03", "Wave 00", "Wave 04"}));

        dialog.m_list_in_file->DeselectAll();
        List_SelectOnly(dialog.m_list_available, {3});
        Button_Click(&dialog, wxID_ADD);
        EXPECT_EQ(List_Entries(dialog.m_list_in_file), (Entries{"Wave 03", "Wave 00", "Wave 04", "Wave 03"}));
        Button_Click(&dialog, wxID_OK);
    });
    EXPECT_EQ(File_Waves(), (std::vector<int32_t>{3, 0, 4, 3}));
    EXPECT_EQ(m_file.m_info.channels_num, 4u);
}

// Deleting every entry empties the file; its waves stay in the project. "--->" with
// nothing selected on the left changes nothing.
TEST_F(DialogFileWavesTest, AnEmptyFileIsAccepted)
{
    Make(6, {3, 4});
    Run([](DialogFileAddRemoveWaves &dialog) {
        dialog.m_list_available->DeselectAll();
        Button_Click(&dialog, wxID_ADD);
        EXPECT_EQ(List_Entries(dialog.m_list_in_file), (Entries{"Wave 03", "Wave 04"}));
        List_SelectOnly(dialog.m_list_in_file, {0, 1});
        Button_Click(&dialog, wxID_REMOVE);
        EXPECT_EQ(List_Entries(dialog.m_list_in_file), Entries{});
        Button_Click(&dialog, wxID_OK);
    });
    EXPECT_EQ(m_file.m_containing_waves_num, 0);
    EXPECT_EQ(m_file.m_info.channels_num, 0u);
    EXPECT_EQ(m_project.m_waves_num, 6u);
    EXPECT_EQ(m_project.m_waves[3]->m_project_ix, 3);
}

TEST_F(DialogFileWavesTest, CancelKeepsTheFilesWaves)
{
    Make(6, {3, 4});
    Run([](DialogFileAddRemoveWaves &dialog) {
        List_SelectOnly(dialog.m_list_in_file, {0});
        Button_Click(&dialog, wxID_REMOVE);
        List_SelectOnly(dialog.m_list_available, {2});
        Button_Click(&dialog, wxID_ADD);
        Button_Click(&dialog, wxID_CANCEL);
    });
    EXPECT_EQ(File_Waves(), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(m_file.m_info.channels_num, 2u);
}

// Insert on the left list adds, Delete on the right list removes; the keys reach
// the dialog from the lists, and mean nothing on the other list.
TEST_F(DialogFileWavesTest, InsertAndDeleteKeysWorkOnTheirOwnList)
{
    Make(3, {0});
    Run([](DialogFileAddRemoveWaves &dialog) {
        List_SelectOnly(dialog.m_list_available, {2});
        Key_Char(dialog.m_list_available, WXK_INSERT);
        EXPECT_EQ(List_Entries(dialog.m_list_in_file), (Entries{"Wave 00", "Wave 02"}));
        Key_Char(dialog.m_list_in_file, WXK_INSERT);
        EXPECT_EQ(List_Entries(dialog.m_list_in_file), (Entries{"Wave 00", "Wave 02"}));

        List_SelectOnly(dialog.m_list_in_file, {0});
        Key_Char(dialog.m_list_available, WXK_DELETE);
        EXPECT_EQ(List_Entries(dialog.m_list_in_file), (Entries{"Wave 00", "Wave 02"}));
        Key_Char(dialog.m_list_in_file, WXK_DELETE);
        EXPECT_EQ(List_Entries(dialog.m_list_in_file), (Entries{"Wave 02"}));
        Button_Click(&dialog, wxID_OK);
    });
    EXPECT_EQ(File_Waves(), (std::vector<int32_t>{2}));
}

// The right list stops at 1024 entries with a warning; what was added stays.
TEST_F(DialogFileWavesTest, AFileTakesAtMost1024Waves)
{
    std::vector<int32_t> file_waves;
    for (int32_t i = 0; i < FILE_WAVES_MAX - 1; ++i)
        file_waves.push_back(i);
    Make(FILE_WAVES_MAX, file_waves);
    MessageCapture messages;
    Run([](DialogFileAddRemoveWaves &dialog) {
        List_SelectOnly(dialog.m_list_available, {1021, 1022, 1023});
        Button_Click(&dialog, wxID_ADD);
        EXPECT_EQ(dialog.m_list_in_file->GetCount(), 1024u);
        EXPECT_EQ(dialog.m_list_in_file->GetString(1023), "Wave 1021");
        Button_Click(&dialog, wxID_OK);
    });
    EXPECT_EQ(messages.Entries(), (std::vector<MessageCapture::Entry>{
                                      {MessageLevel::Warning, "can't add more waves to file, 1024 max possible"}}));
    EXPECT_EQ(m_file.m_containing_waves_num, FILE_WAVES_MAX);
    EXPECT_EQ(m_file.m_waves[1023]->m_project_ix, 1021);
}

// After "Ok" the file's samples number and rate come from its new waves (the
// longest wave, the last wave's rate), so a save neither cuts the longer waves nor
// writes the old rate; Cancel and an emptied file keep the record.
TEST_F(DialogFileWavesTest, TheRecordFollowsTheNewWaves)
{
    Make(4, {0});
    const uint64_t samples[] = {100, 300, 200, 50};
    const uint32_t rates[] = {96000, 44100, 22050, 8000};
    for (size_t i = 0; i < 4; ++i)
    {
        m_project.m_waves[i]->m_samples_num = samples[i];
        m_project.m_waves[i]->m_sample_rate = rates[i];
    }
    m_file.m_info.samples_num = 100;
    m_file.m_info.sample_rate = 96000;

    struct Step
    {
        const char *name;
        std::vector<int> add;    // left entries to add
        std::vector<int> remove; // right entries to delete first
        int button;
        uint64_t samples_num;
        uint32_t sample_rate;
    };
    const Step steps[] = {
        {"a longer wave of 44.1 kHz added", {1}, {}, wxID_OK, 300, 44100},
        {"cancelled", {3}, {}, wxID_CANCEL, 300, 44100},
        {"the longer wave taken out", {2}, {1}, wxID_OK, 200, 22050},
        {"emptied", {}, {0, 1}, wxID_OK, 200, 22050},
    };
    for (const Step &step : steps)
    {
        SCOPED_TRACE(step.name);
        Run([&step](DialogFileAddRemoveWaves &dialog) {
            if (!step.remove.empty())
            {
                List_SelectOnly(dialog.m_list_in_file, step.remove);
                Button_Click(&dialog, wxID_REMOVE);
            }
            dialog.m_list_in_file->DeselectAll();
            if (!step.add.empty())
            {
                List_SelectOnly(dialog.m_list_available, step.add);
                Button_Click(&dialog, wxID_ADD);
            }
            Button_Click(&dialog, step.button);
        });
        EXPECT_EQ(m_file.m_info.samples_num, step.samples_num);
        EXPECT_EQ(m_file.m_info.sample_rate, step.sample_rate);
    }
    EXPECT_EQ(m_file.m_containing_waves_num, 0);
}
