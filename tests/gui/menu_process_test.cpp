/*
 * Drives the Process menu of a real main frame: command ids go in through ProcessCommand, and the
 * tests read back samples, rates, file info, warnings and the number of display updates. Waves
 * come from raw files that the fixture writes and opens through the project. For "Resample" a
 * ModalScript is set up before the command is sent, because the command returns only after its
 * modal dialog has ended. The project and dialog pointers belong to the current frame and change
 * when a test restarts it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/config.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "app/frame.h"
#include "dialog_test_support.h"
#include "dialogs/dialog_resample.h"
#include "gui/event_types.h"
#include "gui_test_support.h"
#include "menus/menu_process.h"
#include "sound/project.h"
#include "test_support.h"
#include "view/display.h"

namespace {

// A fresh main frame on an empty configuration for each test, with waves opened
// from raw files the test writes.
class MenuProcessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Config_Reset();
        Frame_Start();
    }

    void TearDown() override
    {
        // The frame goes first because closing it writes its settings; emptying the configuration
        // before that would leave this test's values for the next one.
        Frame_Stop();
        Config_Reset();
    }

    void Frame_Start()
    {
        m_frame = Frame_CreateShown();
        // This and the dialog pointer lead into the frame, so they hold only until Frame_Stop;
        // Frame_Start fetches them anew.
        m_project = &m_frame->m_project;
        m_dialog = m_frame->m_menu_process.m_dialog_resample;
        m_frame->Bind(EVENT_TYPE__DISPLAY_UPDATE, &MenuProcessTest::OnDisplayUpdate, this);
    }

    void Frame_Stop()
    {
        // Lets TearDown follow a test that has already stopped its frame.
        if (!m_frame)
            return;
        // Unbound before the frame is destroyed, so that no update sent while it closes reaches
        // the fixture.
        m_frame->Unbind(EVENT_TYPE__DISPLAY_UPDATE, &MenuProcessTest::OnDisplayUpdate, this);
        Frame_Destroy(m_frame);
        m_frame = nullptr;
    }

    // Opens a mono 32-bit raw file holding `samples` and gives its wave `rate`.
    Wave *Wave_Open(const std::vector<int32_t> &samples, uint32_t rate, bool selected)
    {
        // The number of open files makes the name unique as long as the test closes none.
        const std::string name = "wave" + std::to_string(m_project->m_files_num) + ".raw32";
        // Writes the samples low byte first: i / 4 picks the sample and i % 4 its byte, so 1000
        // (0x3E8) becomes E8 03 00 00. The cast to unsigned makes the shift of negative samples
        // well defined.
        const std::string path = m_dir.File_Write(name, samples.size() * 4, [&](size_t i) {
            return static_cast<unsigned char>(uint32_t(samples[i / 4]) >> (8 * (i % 4)));
        });
        const uint32_t waves_before = m_project->m_waves_num;
        EXPECT_TRUE(m_project->File_Open(path));
        EXPECT_EQ(m_project->m_waves_num, waves_before + 1);
        Wave *wave = m_project->m_waves[waves_before].get();
        // A raw file carries no sample rate, so it is set by hand, in the wave and in its file's
        // info alike, since tests compare both.
        wave->m_sample_rate = rate;
        File_Of(wave)->m_info.sample_rate = rate;
        // Selections add up over calls, so a test that opens two waves with `selected` true has
        // both selected; Waves_Deselect starts over.
        m_frame->m_display->Wave_Select(waves_before, selected);
        m_frame->Project_Show();
        return wave;
    }

    void Waves_Deselect() { m_frame->m_display->Selection_Set(WaveSelection()); }

    File *File_Of(const Wave *wave) const
    {
        // Finds the file that contains the wave's project index, and gives null when none does.
        for (uint32_t i = 0; i < m_project->m_files_num; i++)
            if (m_project->m_files[i]->Wave_IsContained(wave->m_project_ix))
                return m_project->m_files[i].get();
        return nullptr;
    }

    static std::vector<int32_t> Samples_Of(const Wave *wave)
    {
        return std::vector<int32_t>(wave->m_data.get(), wave->m_data.get() + wave->m_samples_num);
    }

    // The command as the menu bar sends it: into the frame's handler chain.
    void Command_Send(int id) { EXPECT_TRUE(m_frame->ProcessCommand(id)); }

    void OnDisplayUpdate(wxCommandEvent &event)
    {
        m_display_updates++;
        // Skipping lets the frame's own handlers still receive the event that is counted here.
        event.Skip();
    }

    TempDir m_dir;
    Frame *m_frame = nullptr;
    Project *m_project = nullptr;
    DialogResample *m_dialog = nullptr;
    int m_display_updates = 0;
};

using Messages = std::vector<MessageCapture::Entry>;

} // namespace

TEST_F(MenuProcessTest, TheMenuAndItsPlaceInTheHandlerChain)
{
    wxMenuBar *bar = m_frame->GetMenuBar();
    // FindMenu ignores the mnemonic mark, so "Process" finds the menu whose label reads
    // "&Process".
    const int ix = bar->FindMenu("Process");
    ASSERT_NE(ix, wxNOT_FOUND);
    wxMenu *menu = bar->GetMenu(size_t(ix));
    EXPECT_EQ(menu, m_frame->m_menu_process.m_menu);
    EXPECT_EQ(bar->GetMenuLabel(size_t(ix)), "&Process");
    struct Item
    {
        int id;
        const char *label, *help;
    };
    // The ids are plain numbers, so a renumbered ID_ constant fails here.
    const Item items[] = {
        {6014, "Sample rate &half", "Make half sample rate"},
        {6015, "Sample rate double", "Make double sample rate"},
        {6016, "Resample", "Remake to another sample rate"},
        {6018, "Amplify double", "Make two times higher volume"},
    };
    // Fatal on a mismatch, because the loop below takes items by position.
    ASSERT_EQ(menu->GetMenuItemCount(), std::size(items));
    for (size_t i = 0; i < std::size(items); i++)
    {
        const wxMenuItem *item = menu->FindItemByPosition(i);
        EXPECT_EQ(item->GetId(), items[i].id);
        EXPECT_EQ(item->GetItemLabel(), items[i].label);
        EXPECT_EQ(item->GetHelp(), items[i].help);
        EXPECT_EQ(item->GetKind(), wxITEM_NORMAL);
    }
    // The menu binds its commands on the frame itself: nothing stands in front of
    // the frame's own handler.
    EXPECT_EQ(m_frame->GetEventHandler(), m_frame);
    EXPECT_EQ(m_dialog->GetParent(), m_frame);
}

TEST_F(MenuProcessTest, EachCommandChangesTheSelectedWavesAndRefreshesTheirFiles)
{
    struct Case
    {
        int id;
        uint64_t samples_num;
        std::vector<int32_t> samples; // the doubling's own values are tested with the wave
        uint32_t rate;
    };
    // Halving averages pairs: (1000 + 3000) / 2 = 2000 and (5000 - 1073741824) / 2 = -536868412.
    // Amplifying turns -1073741824 into exactly INT32_MIN, the lowest value that fits.
    const std::vector<int32_t> samples = {1000, 3000, 5000, -1073741824};
    const Case cases[] = {
        {ID_PROCESS__SAMPLERATE_HALF, 2, {2000, -536868412}, 24000},
        {ID_PROCESS__SAMPLERATE_DOUBLE, 8, {}, 96000},
        {ID_PROCESS__AMPLIFY_DOUBLE, 4, {2000, 6000, 10000, INT32_MIN}, 48000},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.id);
        // Waves of the earlier cases stay open, and without this they would still be selected and
        // be changed again.
        Waves_Deselect();
        Wave *first = Wave_Open(samples, 48000, true);
        Wave *second = Wave_Open(samples, 48000, true);
        Wave *unselected = Wave_Open(samples, 48000, false);
        // Reset only after the waves are open, so that the count covers the command alone.
        m_display_updates = 0;
        MessageCapture messages;

        Command_Send(c.id);

        for (Wave *wave : {first, second})
        {
            EXPECT_EQ(wave->m_samples_num, c.samples_num);
            // An empty list stands for values that are not compared; the sample count above is
            // still checked.
            if (!c.samples.empty())
            {
                EXPECT_EQ(Samples_Of(wave), c.samples);
            }
            EXPECT_EQ(wave->m_sample_rate, c.rate);
            const File *file = File_Of(wave);
            ASSERT_NE(file, nullptr);
            EXPECT_EQ(file->m_info.samples_num, c.samples_num);
            EXPECT_EQ(file->m_info.sample_rate, c.rate);
        }
        EXPECT_EQ(Samples_Of(unselected), samples);
        EXPECT_EQ(unselected->m_sample_rate, 48000u);
        EXPECT_EQ(File_Of(unselected)->m_info.samples_num, 4u);
        // Two waves change but one update is expected: the event belongs to the command, not to
        // each wave.
        EXPECT_EQ(m_display_updates, 1);
        for (const MessageCapture::Entry &entry : messages.Entries())
            EXPECT_NE(entry.level, MessageLevel::Warning) << entry.text;
    }
}

TEST_F(MenuProcessTest, WithNothingSelectedEachCommandWarnsAndStillUpdates)
{
    Wave *wave = Wave_Open({1, 2, 3, 4}, 48000, false);
    // "Resample" is left out of this loop because it opens a dialog and needs a script to answer
    // it.
    for (int id : {ID_PROCESS__SAMPLERATE_HALF, ID_PROCESS__SAMPLERATE_DOUBLE, ID_PROCESS__AMPLIFY_DOUBLE})
    {
        SCOPED_TRACE(id);
        MessageCapture messages;
        m_display_updates = 0;
        Command_Send(id);
        EXPECT_EQ(messages.Entries(), (Messages{{MessageLevel::Warning, "no waves selected"}}));
        EXPECT_EQ(m_display_updates, 1);
    }

    // "Resample" warns before the dialog and again after "Ok".
    MessageCapture messages;
    m_display_updates = 0;
    // The script runs while the command is still waiting on its dialog, so at this point it must
    // see the first warning and not yet the second.
    ModalScript modal([&](wxDialog *dialog) {
        EXPECT_EQ(messages.Entries(), (Messages{{MessageLevel::Warning, "no waves selected"}}));
        Text_Type(m_dialog->m_text_cycle_samples_out, "2");
        Text_Type(m_dialog->m_text_cycle_samples_in, "1");
        Button_Click(dialog, wxID_OK);
    });
    Command_Send(ID_PROCESS__RESAMPLE);
    EXPECT_EQ(modal.Shown(), 1);
    EXPECT_EQ(messages.Entries(), (Messages{{MessageLevel::Warning, "no waves selected"},
                                            {MessageLevel::Warning, "no waves selected"}}));
    EXPECT_EQ(m_display_updates, 1);
    // An output of 2 samples for 1 would have made 8 of these 4, so the count shows the unselected
    // wave was left alone.
    EXPECT_EQ(wave->m_samples_num, 4u);
}

TEST_F(MenuProcessTest, ResampleShowsTheDialogAndAppliesTheAcceptedSizes)
{
    Wave *cd = Wave_Open({0, 100, 200, 300}, 44100, true);
    Wave *dat = Wave_Open({0, 100, 200, 300}, 48000, true);
    // With this on, the dialog takes its input rate from the selected waves, which both halves of
    // the test depend on.
    m_dialog->m_auto_get_samplerate = true;
    m_display_updates = 0;
    {
        // The block ends this script before the second one, `preset`, takes over the next dialog.
        ModalScript modal([&](wxDialog *dialog) {
            // Mixed rates: no rate to preset.
            EXPECT_EQ(m_dialog->m_samplerate_detected, 0u);
            EXPECT_EQ(m_dialog->m_text_rate_in->GetValue(), "");
            EXPECT_EQ(Colour_Text(m_dialog->m_text_rate_in->GetBackgroundColour()),
                      Colour_Text(m_dialog->m_colour_invalid));
            // Two samples out for one in turns 4 samples into 8. With the rate change ticked, each
            // wave's own rate doubles as well: 44100 to 88200 and 48000 to 96000.
            Text_Type(m_dialog->m_text_cycle_samples_out, "2");
            Text_Type(m_dialog->m_text_cycle_samples_in, "1");
            m_dialog->m_check_change_samplerate->SetValue(true);
            Button_Click(dialog, wxID_OK);
        });
        Command_Send(ID_PROCESS__RESAMPLE);
        EXPECT_EQ(modal.Shown(), 1);
    }
    EXPECT_EQ(m_display_updates, 1);
    for (Wave *wave : {cd, dat})
    {
        EXPECT_EQ(wave->m_samples_num, 8u);
        EXPECT_EQ(File_Of(wave)->m_info.samples_num, 8u);
        EXPECT_EQ(File_Of(wave)->m_info.sample_rate, wave->m_sample_rate);
    }
    EXPECT_EQ(cd->m_sample_rate, 88200u);
    EXPECT_EQ(dat->m_sample_rate, 96000u);

    // One common rate presets the input rate.
    Waves_Deselect();
    // Only `cd` is selected now, and its rate is already the 88200 left by the first resampling.
    m_frame->m_display->Wave_Select(uint32_t(cd->m_project_ix));
    ModalScript preset([&](wxDialog *dialog) {
        EXPECT_EQ(m_dialog->m_text_rate_in->GetValue(), "88200");
        Button_Click(dialog, wxID_CANCEL);
    });
    Command_Send(ID_PROCESS__RESAMPLE);
    EXPECT_EQ(preset.Shown(), 1);
}

TEST_F(MenuProcessTest, ResampleCancelledChangesNothing)
{
    Wave *wave = Wave_Open({5, 6, 7}, 44100, true);
    // The dialog keeps the sizes last accepted apart from the text typed into its fields, so the 3
    // and 1 typed below must not show up here after Cancel.
    const uint32_t accepted_out = m_dialog->m_cycle_samples_out;
    const uint32_t accepted_in = m_dialog->m_cycle_samples_in;
    m_display_updates = 0;
    ModalScript modal([&](wxDialog *dialog) {
        Text_Type(m_dialog->m_text_cycle_samples_out, "3");
        Text_Type(m_dialog->m_text_cycle_samples_in, "1");
        Button_Click(dialog, wxID_CANCEL);
    });
    Command_Send(ID_PROCESS__RESAMPLE);
    EXPECT_EQ(modal.Shown(), 1);
    // Cancel sends no update at all, unlike Ok with nothing selected, which still sends one.
    EXPECT_EQ(m_display_updates, 0);
    EXPECT_EQ(Samples_Of(wave), (std::vector<int32_t>{5, 6, 7}));
    EXPECT_EQ(wave->m_sample_rate, 44100u);
    EXPECT_EQ(m_dialog->m_cycle_samples_out, accepted_out);
    EXPECT_EQ(m_dialog->m_cycle_samples_in, accepted_in);
}

TEST_F(MenuProcessTest, AcceptedValuesAreRestoredAtTheNextStart)
{
    Wave_Open({1, 2}, 44100, true);
    ModalScript modal([&](wxDialog *dialog) {
        // The input rate comes from the selected wave, so the ratio is 48000 / 44100 = 160 / 147 =
        // 1.088435374 to nine decimals.
        Text_Type(m_dialog->m_text_rate_out, "48000");
        Button_Click(dialog, 6000); // "Simplify": 160 / 147
        Button_Click(dialog, 5999); // "--->"
        m_dialog->m_check_change_samplerate->SetValue(false);
        // Typing 1 and 1 replaces the cycle sizes but not the relation, so the checks below expect
        // sizes of 1 beside a relation of 1.088435374.
        Text_Type(m_dialog->m_text_cycle_samples_out, "1");
        Text_Type(m_dialog->m_text_cycle_samples_in, "1");
        Button_Click(dialog, wxID_OK); // equal sizes: the wave refuses, nothing else
    });
    {
        MessageCapture messages;
        Command_Send(ID_PROCESS__RESAMPLE);
    }
    // Closing writes the settings; the next start reads them back into a new dialog.
    Frame_Stop();
    wxConfigBase *config = wxConfigBase::Get();
    ASSERT_NE(config, nullptr);
    // Every default passed to these reads differs from the expected value, so a missing entry
    // fails instead of passing.
    EXPECT_EQ(config->ReadLong("/Dialogs/Resample/rate_out", 0), 48000);
    EXPECT_EQ(config->ReadLong("/Dialogs/Resample/rate_in", 0), 44100);
    EXPECT_EQ(config->ReadDouble("/Dialogs/Resample/relation", 0.0), 1.088435374);
    EXPECT_FALSE(config->ReadBool("/Dialogs/Resample/change_samplerate", true));

    // Builds a new frame and points m_dialog at its dialog, so the values below can only have come
    // from the configuration or the defaults.
    Frame_Start();
    EXPECT_EQ(m_dialog->m_rate_out, 48000u);
    EXPECT_EQ(m_dialog->m_rate_in, 44100u);
    EXPECT_EQ(m_dialog->m_relation, 1.088435374);
    // The script never touched the tolerance or the automatic rate, so these two keep the values
    // they have on a first start.
    EXPECT_EQ(m_dialog->m_tolerance, 0.1);
    EXPECT_EQ(m_dialog->m_cycle_samples_out, 1u);
    EXPECT_EQ(m_dialog->m_cycle_samples_in, 1u);
    EXPECT_TRUE(m_dialog->m_auto_get_samplerate);
    EXPECT_FALSE(m_dialog->m_change_samplerate);
}
