// Whole jobs through the real frame, as a user does them: open files with the
// chooser, select in the display, process from the menu, mark in the tree, save
// under a new name, close everything, open the result and read it back byte by byte.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "app/file_tree_ctrl.h"
#include "app/frame.h"
#include "app/window_files.h"
#include "data/wave.h"
#include "dialog_test_support.h"
#include "dialogs/dialog_resample.h"
#include "files_test_support.h"
#include "gui_test_support.h"
#include "menus/menu_file.h"
#include "menus/menu_process.h"
#include "view/display.h"

namespace {

constexpr uint32_t FRAMES = 3001; // odd, so halving rounds its count up
constexpr uint32_t RATE = 48000;

std::vector<uint8_t> File_ReadBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t Le_Read(const std::vector<uint8_t> &bytes, size_t offset, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | bytes.at(offset + size_t(i));
    return value;
}

// Channel `c` of a canonical 16-bit WAVE file as left-aligned samples.
std::vector<int32_t> Channel_Samples(const std::vector<uint8_t> &wav, int channels, int c)
{
    std::vector<int32_t> samples;
    for (size_t offset = 44 + size_t(c) * 2; offset + 2 <= wav.size(); offset += size_t(channels) * 2)
        samples.push_back(int32_t(uint32_t(Le_Read(wav, offset, 2)) << 16));
    return samples;
}

// What a 16-bit file stores for these samples: the top 16 bits.
std::vector<int32_t> Stored16(std::vector<int32_t> samples)
{
    for (int32_t &s : samples)
        s = int32_t(uint32_t(s >> 16) << 16);
    return samples;
}

class EndToEndTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Config_Reset();
        m_frame = Frame_CreateShown();
        m_input = Wav_Bytes(2, 16, RATE, FRAMES);
        // The chooser hands files over in its list order: the WAVE file becomes file 0.
        m_dir.File_Write("a_stereo.wav", m_input.size(), [this](size_t i) { return m_input[i]; });
        m_dir.File_Write("b_mono.raw16", 2000, [](size_t i) { return uint8_t(i * 7); });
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
    void Display_Click(int x, int y, bool ctrl)
    {
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        click.m_x = x;
        click.m_y = y;
        click.SetControlDown(ctrl);
        m_frame->m_display->GetEventHandler()->ProcessEvent(click);
    }
    // Marks the first file in its tree and saves it under `name`; then closes every file.
    void SaveFirstFileAs_AndCloseAll(const wxString &name)
    {
        FileTreeCtrl *tree = m_frame->m_window_files->m_trees.at(0);
        Tree_Click(tree, tree->GetRootItem(), false);
        ASSERT_TRUE(m_frame->m_project.m_files[0]->m_is_selected);
        {
            DialogResponder responder;
            responder.Expect(Chooser_SaveAs(m_dir.Path(), name));
            EXPECT_TRUE(m_frame->ProcessCommand(ID_FILE__SAVE_SELECTED));
            EXPECT_EQ(responder.Shown(), 1);
        }
        while (m_frame->m_project.m_files_num)
            EXPECT_TRUE(m_frame->ProcessCommand(ID_FILE__CLOSE));
        EXPECT_TRUE(m_frame->m_window_files->m_trees.empty());
    }
    // The saved file's header must be the canonical 44 bytes for 2 channels of 16 bits.
    void Header_Check(const std::vector<uint8_t> &saved, uint32_t rate, uint32_t frames)
    {
        ASSERT_EQ(saved.size(), 44 + size_t(frames) * 4);
        EXPECT_EQ(std::string(saved.begin(), saved.begin() + 4), "RIFF");
        EXPECT_EQ(Le_Read(saved, 4, 4), 36 + frames * 4);
        EXPECT_EQ(std::string(saved.begin() + 8, saved.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Le_Read(saved, 16, 4), 16u);
        EXPECT_EQ(Le_Read(saved, 20, 2), 1u);
        EXPECT_EQ(Le_Read(saved, 22, 2), 2u);
        EXPECT_EQ(Le_Read(saved, 24, 4), rate);
        EXPECT_EQ(Le_Read(saved, 28, 4), rate * 4);
        EXPECT_EQ(Le_Read(saved, 32, 2), 4u);
        EXPECT_EQ(Le_Read(saved, 34, 2), 16u);
        EXPECT_EQ(std::string(saved.begin() + 36, saved.begin() + 40), "data");
        EXPECT_EQ(Le_Read(saved, 40, 4), frames * 4);
    }
    // Opens the saved file again: the project reads back what the bytes say.
    void Reopen_Check(const wxString &name, uint32_t rate, const std::vector<int32_t> &left,
                      const std::vector<int32_t> &right)
    {
        Open({name});
        const Project &project = m_frame->m_project;
        ASSERT_EQ(project.m_files_num, 1u);
        const File &file = *project.m_files[0];
        EXPECT_EQ(file.m_info.sample_rate, rate);
        ASSERT_EQ(file.m_containing_waves_num, 2);
        const std::vector<int32_t> *expected[] = {&left, &right};
        for (int c = 0; c < 2; ++c)
        {
            const Wave &wave = *file.m_waves[size_t(c)];
            ASSERT_EQ(wave.m_samples_num, expected[c]->size()) << c;
            EXPECT_TRUE(std::equal(expected[c]->begin(), expected[c]->end(), wave.m_data.get())) << c;
        }
    }

    Frame *m_frame = nullptr;
    TempDir m_dir;
    std::vector<uint8_t> m_input;
};

} // namespace

// Halve the left channel only. The file keeps the right channel's rate (its last
// wave's) and the longest length; saving writes every sample of the right
// channel, and the halved left one ends in silence, with a warning.
TEST_F(EndToEndTest, HalveTheFirstWaveAndSave)
{
    Open({"a_stereo.wav", "b_mono.raw16"});
    ASSERT_EQ(m_frame->m_project.m_waves_num, 3u);
    Display_Click(50, 50, false);
    EXPECT_TRUE(m_frame->m_display->Wave_IsSelected(0));
    EXPECT_FALSE(m_frame->m_display->Wave_IsSelected(1));
    EXPECT_FALSE(m_frame->m_display->Wave_IsSelected(2));
    EXPECT_TRUE(m_frame->ProcessCommand(ID_PROCESS__SAMPLERATE_HALF));
    SaveFirstFileAs_AndCloseAll("halved.wav");

    const std::vector<int32_t> left_in = Channel_Samples(m_input, 2, 0);
    const std::vector<int32_t> right_in = Channel_Samples(m_input, 2, 1);
    std::vector<int32_t> left;
    for (size_t k = 0; 2 * k < left_in.size(); ++k)
    {
        const int64_t partner = 2 * k + 1 < left_in.size() ? left_in[2 * k + 1] : 0;
        left.push_back(int32_t((int64_t(left_in[2 * k]) + partner) >> 1));
    }
    left = Stored16(left);
    left.resize(FRAMES, 0);
    const std::vector<int32_t> &right = right_in;

    const std::vector<uint8_t> saved = File_ReadBytes(m_dir.Path() + "/halved.wav");
    Header_Check(saved, RATE, FRAMES);
    EXPECT_EQ(Channel_Samples(saved, 2, 0), left);
    EXPECT_EQ(Channel_Samples(saved, 2, 1), right);
    Reopen_Check("halved.wav", RATE, left, right);
}

// Both channels resampled by 160 out / 147 in with the rate changed, then amplified
// twice as loud; compared with the same operations run on waves of the same samples.
TEST_F(EndToEndTest, ResampleAndAmplifyBothWavesAndSave)
{
    Open({"a_stereo.wav", "b_mono.raw16"});
    Display_Click(50, 50, false);
    Display_Click(50, 150, true);
    EXPECT_TRUE(m_frame->m_display->Wave_IsSelected(0));
    EXPECT_TRUE(m_frame->m_display->Wave_IsSelected(1));
    EXPECT_FALSE(m_frame->m_display->Wave_IsSelected(2));

    DialogResample *resample = m_frame->m_menu_process.m_dialog_resample;
    {
        ModalScript modal([resample](wxDialog *dialog) {
            Text_Type(resample->m_text_cycle_samples_out, "160");
            Text_Type(resample->m_text_cycle_samples_in, "147");
            resample->m_check_change_samplerate->SetValue(true);
            Button_Click(dialog, wxID_OK);
        });
        EXPECT_TRUE(m_frame->ProcessCommand(ID_PROCESS__RESAMPLE));
        EXPECT_EQ(modal.Shown(), 1);
    }
    EXPECT_TRUE(m_frame->ProcessCommand(ID_PROCESS__AMPLIFY_DOUBLE));
    SaveFirstFileAs_AndCloseAll("resampled.wav");

    std::vector<int32_t> expected[2];
    uint32_t rate = 0;
    for (int c = 0; c < 2; ++c)
    {
        const std::vector<int32_t> in = Channel_Samples(m_input, 2, c);
        Wave wave;
        ASSERT_TRUE(wave.Data_Allocate(in.size()));
        std::copy(in.begin(), in.end(), wave.m_data.get());
        wave.m_sample_rate = RATE;
        wave.Process_Resample(160, 147, true);
        wave.Process_Amplify(2, 1);
        expected[c] = Stored16(std::vector<int32_t>(wave.m_data.get(), wave.m_data.get() + wave.m_samples_num));
        rate = wave.m_sample_rate;
        wave.Reference_Release();
    }
    ASSERT_EQ(expected[0].size(), expected[1].size());
    EXPECT_GT(expected[0].size(), size_t(FRAMES) * 160 / 147 - 2);
    EXPECT_EQ(rate, RATE * 160 / 147);

    const std::vector<uint8_t> saved = File_ReadBytes(m_dir.Path() + "/resampled.wav");
    Header_Check(saved, rate, uint32_t(expected[0].size()));
    EXPECT_EQ(Channel_Samples(saved, 2, 0), expected[0]);
    EXPECT_EQ(Channel_Samples(saved, 2, 1), expected[1]);
    Reopen_Check("resampled.wav", rate, expected[0], expected[1]);
}
