// Feedback on long work: nothing for half a second, then a busy cursor and a
// progress dialog with Cancel (loading, saving) or a gauge in the status bar
// (processing). The clock is the test's, and the slow disk a byte source that
// waits on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/gauge.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

#include "app/frame.h"
#include "base/progress.h"
#include "files_test_support.h"
#include "gui/progress_gui.h"
#include "gui_test_support.h"
#include "menus/menu_file.h"
#include "menus/menu_process.h"
#include "sound/byte_source_file.h"
#include "sound/file.h"
#include "test_support.h"
#include "view/display.h"

namespace {

using Entries = std::vector<MessageCapture::Entry>;
constexpr size_t MIB = size_t(1) << 20;

// The test's clock: it moves only when the test says so, or by `step` at every look.
class TestClock
{
public:
    TestClock()
        : m_previous(ProgressGui::Clock_Set([this] {
              m_now += m_step;
              if (m_on_look)
                  m_on_look();
              return m_now;
          }))
    {
    }
    ~TestClock() { ProgressGui::Clock_Set(m_previous); }

    int64_t m_now = 0;
    int64_t m_step = 0;
    std::function<void()> m_on_look;

private:
    ProgressGui::Clock m_previous;
};

// The file's bytes, each read first waiting (on the test's clock) and telling the test.
class WaitingSource : public ByteSource
{
public:
    WaitingSource(std::unique_ptr<ByteSource> source, std::function<void()> wait)
        : m_source(std::move(source)), m_wait(std::move(wait))
    {
    }
    size_t Read(void *buffer, size_t bytes) override
    {
        m_wait();
        return m_source->Read(buffer, bytes);
    }
    bool Seek(uint64_t offset) override { return m_source->Seek(offset); }
    uint64_t Tell() const override { return m_source->Tell(); }
    uint64_t Length() const override { return m_source->Length(); }

private:
    std::unique_ptr<ByteSource> m_source;
    std::function<void()> m_wait;
};

// Reads of the file at `slow_path` go through a WaitingSource while it lives.
class SlowDisk
{
public:
    SlowDisk(const std::string &slow_path, std::function<void()> wait)
        : m_previous(File_SourceOpenerSet([slow_path, wait](const std::string &path, std::string *reason)
                                              -> std::unique_ptr<ByteSource> {
              std::unique_ptr<ByteSource> file = ByteSourceFile::Open(path, reason);
              if (!file || path != slow_path)
                  return file;
              return std::make_unique<WaitingSource>(std::move(file), wait);
          }))
    {
    }
    ~SlowDisk() { File_SourceOpenerSet(m_previous); }

private:
    FileSourceOpener m_previous;
};

wxProgressDialog *ProgressDialog_Find()
{
    for (wxWindow *window : wxTopLevelWindows)
        if (auto *dialog = dynamic_cast<wxProgressDialog *>(window))
            if (!window->IsBeingDeleted())
                return dialog;
    return nullptr;
}

// A click on the dialog's Cancel button.
void ProgressDialog_Cancel(wxProgressDialog *dialog)
{
    wxWindow *button = dialog->FindWindow(wxID_CANCEL);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsEnabled());
    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

wxGauge *StatusGauge_Find(Frame *frame)
{
    return dynamic_cast<wxGauge *>(frame->GetStatusBar()->FindWindow("progress"));
}

std::vector<uint8_t> File_ReadBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Directory_Names(const std::string &path)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(path))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ProgressGuiTest : public testing::Test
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

    Frame *m_frame = nullptr;
    TempDir m_dir;
    TestClock m_clock;
};

TEST_F(ProgressGuiTest, ShowsAfterHalfASecondOnlyAndGoesWithTheCommand)
{
    {
        ProgressGui progress(m_frame, "Kelvoran - opening", true);
        EXPECT_EQ(Progress_Get(), &progress);
        progress.Text_Set("/sounds/a.wav");
        m_clock.m_now = 499;
        EXPECT_TRUE(progress.Report(1, 4));
        EXPECT_FALSE(progress.IsShown());
        EXPECT_EQ(ProgressDialog_Find(), nullptr);
        EXPECT_FALSE(wxIsBusy());

        m_clock.m_now = 500;
        EXPECT_TRUE(progress.Report(3, 4));
        EXPECT_TRUE(progress.IsShown());
        wxProgressDialog *dialog = ProgressDialog_Find();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog, progress.Dialog_Get());
        EXPECT_TRUE(dialog->IsShown());
        EXPECT_EQ(dialog->GetTitle(), "Kelvoran - opening");
        EXPECT_EQ(dialog->GetMessage(), "/sounds/a.wav");
        EXPECT_EQ(dialog->GetRange(), PROGRESS_GUI__RANGE);
        EXPECT_EQ(dialog->GetValue(), 750);
        EXPECT_TRUE(wxIsBusy());
        // The rest of the program waits while it shows.
        EXPECT_FALSE(m_frame->IsEnabled());

        // Updates no more often than every 50 ms, and never at the very end,
        // where the dialog would wait to be closed.
        progress.Text_Set("/sounds/b.wav");
        m_clock.m_now = 540;
        EXPECT_TRUE(progress.Report(4, 4));
        EXPECT_EQ(dialog->GetValue(), 750);
        m_clock.m_now = 550;
        EXPECT_TRUE(progress.Report(4, 4));
        EXPECT_EQ(dialog->GetValue(), PROGRESS_GUI__RANGE - 1);
        EXPECT_EQ(dialog->GetMessage(), "/sounds/b.wav");
        EXPECT_FALSE(progress.IsCancelled());
    }
    EXPECT_EQ(Progress_Get(), nullptr);
    EXPECT_EQ(ProgressDialog_Find(), nullptr);
    EXPECT_FALSE(wxIsBusy());
    EXPECT_TRUE(m_frame->IsEnabled());
}

// A load of eight mebibytes from a disk that takes 150 ms a mebibyte: nothing for
// the first half second, then the dialog follows the load; Cancel stops it, and
// neither that file nor the one after it is opened.
TEST_F(ProgressGuiTest, CancelledLoadLeavesNoHalfFile)
{
    const std::string big = m_dir.File_Write("big.raw16", 8 * MIB);
    const std::string after = m_dir.File_Write("after.raw8", 100);
    int reads = 0;
    bool watching = true;
    int value_at_cancel = -1;
    wxString message_at_cancel;
    bool busy_at_cancel = false;
    SlowDisk disk(big, [&] {
        ++reads;
        if (!watching)
            return;
        m_clock.m_now += 150;
        // A report follows each read: the one after read 4 (at 600 ms) shows the dialog.
        wxProgressDialog *dialog = ProgressDialog_Find();
        EXPECT_EQ(dialog != nullptr, reads >= 5) << reads;
        EXPECT_EQ(wxIsBusy(), reads >= 5) << reads;
        if (reads == 6 && dialog)
        {
            value_at_cancel = dialog->GetValue();
            message_at_cancel = dialog->GetMessage();
            busy_at_cancel = wxIsBusy();
            ProgressDialog_Cancel(dialog);
        }
    });

    MessageCapture messages;
    m_frame->Files_Open({big, after});
    EXPECT_EQ(reads, 6);
    // Five of the eight mebibytes of the first of two files.
    EXPECT_EQ(value_at_cancel, 312);
    EXPECT_EQ(message_at_cancel, big);
    EXPECT_TRUE(busy_at_cancel);

    EXPECT_EQ(messages.Entries(), (Entries{{MessageLevel::Warning,
                                            "Project::File_CreateAndLoadWaves () :  cancelled, file not opened :  \"" +
                                                big + "\""}}));
    EXPECT_EQ(m_frame->m_project.m_files_num, 0u);
    EXPECT_EQ(m_frame->m_project.m_waves_num, 0u);
    EXPECT_EQ(m_frame->m_menu_file.m_recent_files.GetCount(), 0u);
    EXPECT_EQ(ProgressDialog_Find(), nullptr);
    EXPECT_FALSE(wxIsBusy());
    EXPECT_TRUE(m_frame->IsEnabled());

    // The next open starts afresh.
    watching = false;
    m_frame->Files_Open({big, after});
    EXPECT_EQ(m_frame->m_project.m_files_num, 2u);
    EXPECT_EQ(m_frame->m_project.m_waves_num, 2u);
    EXPECT_EQ(m_frame->m_project.m_waves[0]->m_samples_num, 4 * MIB);
}

// Cancel during a save leaves the old file byte for byte and no temporary file,
// and the files after it are not saved.
TEST_F(ProgressGuiTest, CancelledSaveKeepsTheOldFile)
{
    const std::string big = m_dir.File_Write("big.raw16", 8 * MIB);
    const std::string other = m_dir.File_Write("other.raw8", 100);
    m_frame->Files_Open({big, other});
    ASSERT_EQ(m_frame->m_project.m_files_num, 2u);
    TempDir out;
    const std::string old_path = out.File_Write("old.raw16", 5);
    const std::vector<uint8_t> old_bytes = {0, 7, 14, 21, 28};

    bool cancelled = false;
    m_clock.m_step = 200;
    m_clock.m_on_look = [&] {
        if (wxProgressDialog *dialog = ProgressDialog_Find(); dialog && !cancelled)
        {
            EXPECT_TRUE(wxIsBusy());
            EXPECT_EQ(dialog->GetTitle(), "Kelvoran - saving");
            EXPECT_EQ(dialog->GetMessage(), old_path);
            ProgressDialog_Cancel(dialog);
            cancelled = true;
        }
    };
    MessageCapture messages;
    {
        // Only the first file's chooser: the Cancel ends the whole command.
        DialogResponder responder;
        responder.Expect(Chooser_SaveAs(out.Path(), "old.raw16"));
        responder.Expect([](wxDialog *dialog) -> int {
            EXPECT_EQ(dialog->GetTitle(), "Replace file");
            return wxID_YES;
        });
        m_frame->m_menu_file.Files_Save(true);
    }
    m_clock.m_on_look = nullptr;
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(messages.Entries(),
              (Entries{{MessageLevel::Warning, "File::Save () :  cancelled, nothing saved :  \"" + old_path + "\""}}));
    EXPECT_EQ(Directory_Names(out.Path()), (std::vector<std::string>{"old.raw16"}));
    EXPECT_EQ(File_ReadBytes(old_path), old_bytes);
    EXPECT_EQ(m_frame->m_menu_file.m_recent_files.GetCount(), 2u);
    EXPECT_EQ(ProgressDialog_Find(), nullptr);
    EXPECT_FALSE(wxIsBusy());
}

// Processing shows a gauge in the status bar, not a dialog: it never stops half-way.
TEST_F(ProgressGuiTest, ProcessingShowsAGaugeInTheStatusBar)
{
    // Eight report steps of samples.
    const std::string big = m_dir.File_Write("big.raw16", 16 * MIB, [](size_t i) { return i & 1 ? 0x01 : 0x00; });
    m_frame->Files_Open({big});
    ASSERT_EQ(m_frame->m_project.m_waves_num, 1u);
    m_frame->m_display->Wave_Select(0);

    std::vector<int> values;
    bool dialog_seen = false;
    bool busy_with_gauge = true;
    m_clock.m_step = 200;
    m_clock.m_on_look = [&] {
        dialog_seen |= ProgressDialog_Find() != nullptr;
        if (wxGauge *gauge = StatusGauge_Find(m_frame))
        {
            values.push_back(gauge->GetValue());
            busy_with_gauge &= wxIsBusy();
        }
    };
    wxCommandEvent command(wxEVT_MENU, ID_PROCESS__AMPLIFY_DOUBLE);
    m_frame->GetEventHandler()->ProcessEvent(command);
    m_clock.m_on_look = nullptr;

    EXPECT_FALSE(dialog_seen);
    ASSERT_GE(values.size(), 3u);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_GT(values.back(), values.front());
    EXPECT_TRUE(busy_with_gauge);
    EXPECT_EQ(StatusGauge_Find(m_frame), nullptr);
    EXPECT_FALSE(wxIsBusy());
    // The whole wave was amplified: 0x0100 stored, 0x0200 now.
    const Wave &wave = *m_frame->m_project.m_waves[0];
    EXPECT_EQ(wave.m_data[0], 0x02000000);
    EXPECT_EQ(wave.m_data[wave.m_samples_num - 1], 0x02000000);
}

} // namespace
