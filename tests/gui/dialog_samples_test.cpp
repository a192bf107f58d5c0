#include <gtest/gtest.h>

#include <functional>

#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/valtext.h>

#include "data/wave.h"
#include "dialog_test_support.h"
#include "dialogs/dialog_samples.h"
#include "files_test_support.h"
#include "gui_test_support.h"
#include "test_support.h"

namespace {

using Texts = std::vector<std::string>;

struct Shown
{
    bool ok = false;
    uint64_t offset = 0;
    uint64_t count = 0;
    bool update_file_info = false;
};

// Shows a samples dialog and runs `script` inside its modal loop.
Shown Samples_Run(bool is_insert, bool known, uint64_t total, const std::function<void(DialogSamples &)> &script)
{
    auto *dialog = new DialogSamples(nullptr, is_insert ? "Insert samples" : "Remove samples", is_insert);
    ModalScript modal([&script](wxDialog *shown) {
        auto *samples = dynamic_cast<DialogSamples *>(shown);
        ASSERT_NE(samples, nullptr);
        script(*samples);
    });
    Shown shown;
    shown.ok = dialog->ShowModal_Samples(known, total);
    shown.offset = dialog->m_offset;
    shown.count = dialog->m_count;
    shown.update_file_info = dialog->m_update_file_info;
    delete dialog;
    EXPECT_EQ(modal.Shown(), 1);
    return shown;
}

bool Invalid(DialogSamples &dialog, wxWindow *field)
{
    return field->GetBackgroundColour() == dialog.m_colour_invalid;
}

} // namespace

// Insertion into waves of 1000 samples: total shown, offset -1 preset and valid,
// the empty count refused until a number is typed.
TEST(DialogSamplesTest, InsertAtTheEndOfWavesOfOneLength)
{
    const Shown shown = Samples_Run(true, true, 1000, [](DialogSamples &dialog) {
        EXPECT_EQ(dialog.GetTitle(), "Insert samples");
        EXPECT_EQ(dialog.GetName(), "DialogSamples");
        EXPECT_EQ(StaticTexts(&dialog),
                  (Texts{"Total samples in the wave :", "Offset (-1 - at file end) :", "Samples number to insert :"}));
        EXPECT_EQ(dialog.m_check_update_file_info->GetLabel(), "Update file information");
        EXPECT_EQ(dialog.m_check_update_file_info->GetName(), "check");
        EXPECT_TRUE(dialog.m_check_update_file_info->GetValue());
        EXPECT_EQ(dialog.m_text_samples_total->GetValue(), "1000");
        EXPECT_FALSE(dialog.m_text_samples_total->IsEditable());
        EXPECT_EQ(dialog.m_text_samples_total->GetBackgroundColour(), dialog.m_colour_read_only);
        EXPECT_EQ(dialog.m_text_offset->GetValue(), "-1");
        EXPECT_FALSE(Invalid(dialog, dialog.m_text_offset));
        EXPECT_EQ(dialog.m_text_count->GetValue(), "");
        EXPECT_TRUE(Invalid(dialog, dialog.m_text_count));
        auto *validator = dynamic_cast<wxTextValidator *>(dialog.m_text_count->GetValidator());
        ASSERT_NE(validator, nullptr);
        EXPECT_TRUE(validator->HasFlag(wxFILTER_NUMERIC));

        Button_Click(&dialog, wxID_OK);
        EXPECT_TRUE(dialog.IsModal());
        Text_Type(dialog.m_text_count, "10");
        EXPECT_FALSE(Invalid(dialog, dialog.m_text_count));
        Button_Click(&dialog, wxID_OK);
    });
    EXPECT_TRUE(shown.ok);
    EXPECT_EQ(shown.offset, WAVE_SAMPLES__ALL);
    EXPECT_EQ(shown.count, 10u);
    EXPECT_TRUE(shown.update_file_info);
}

// The offset is bounded by the common length: 1001 is refused, 1000 (the end) taken.
TEST(DialogSamplesTest, OffsetIsBoundedByTheCommonLength)
{
    const Shown shown = Samples_Run(true, true, 1000, [](DialogSamples &dialog) {
        Text_Type(dialog.m_text_count, "3");
        Text_Type(dialog.m_text_offset, "1001");
        EXPECT_TRUE(Invalid(dialog, dialog.m_text_offset));
        Button_Click(&dialog, wxID_OK);
        EXPECT_TRUE(dialog.IsModal());
        Text_Type(dialog.m_text_offset, "1000");
        EXPECT_FALSE(Invalid(dialog, dialog.m_text_offset));
        Button_Click(&dialog, wxID_OK);
    });
    EXPECT_TRUE(shown.ok);
    EXPECT_EQ(shown.offset, 1000u);
    EXPECT_EQ(shown.count, 3u);
}

// Removal from waves of different lengths: no total, and -1 needs one; a number is taken.
TEST(DialogSamplesTest, RemovalWithoutACommonLengthNeedsANumber)
{
    const Shown shown = Samples_Run(false, false, 0, [](DialogSamples &dialog) {
        EXPECT_EQ(dialog.GetTitle(), "Remove samples");
        EXPECT_EQ(StaticTexts(&dialog), (Texts{"Total samples in the wave :", "Offset :",
                                               "Samples number to remove (-1 - all which remain) :"}));
        EXPECT_EQ(dialog.m_text_samples_total->GetValue(), "");
        EXPECT_EQ(dialog.m_text_offset->GetValue(), "");
        EXPECT_EQ(dialog.m_text_count->GetValue(), "-1");
        EXPECT_TRUE(Invalid(dialog, dialog.m_text_count));
        Text_Type(dialog.m_text_offset, "7");
        Button_Click(&dialog, wxID_OK);
        EXPECT_TRUE(dialog.IsModal());
        Text_Type(dialog.m_text_count, "5");
        EXPECT_FALSE(Invalid(dialog, dialog.m_text_count));
        Button_Click(&dialog, wxID_OK);
    });
    EXPECT_TRUE(shown.ok);
    EXPECT_EQ(shown.offset, 7u);
    EXPECT_EQ(shown.count, 5u);
}

// A count of 0 keeps "Ok" refused though the field is not painted; a plus sign or
// blanks make a field invalid; Cancel answers false.
TEST(DialogSamplesTest, ZeroCountSignsAndBlanksAreRefused)
{
    const Shown shown = Samples_Run(false, true, 50, [](DialogSamples &dialog) {
        Text_Type(dialog.m_text_offset, "0");
        Text_Type(dialog.m_text_count, "0");
        EXPECT_FALSE(Invalid(dialog, dialog.m_text_count));
        EXPECT_FALSE(dialog.m_is_valid);
        Button_Click(&dialog, wxID_OK);
        EXPECT_TRUE(dialog.IsModal());
        Text_Type(dialog.m_text_count, "2");
        for (const char *bad : {"+5", " 5", "5 "})
        {
            Text_Type(dialog.m_text_offset, bad);
            EXPECT_TRUE(Invalid(dialog, dialog.m_text_offset)) << '"' << bad << '"';
            EXPECT_FALSE(dialog.m_is_valid) << '"' << bad << '"';
        }
        Text_Type(dialog.m_text_offset, "5");
        EXPECT_TRUE(dialog.m_is_valid);
        Button_Click(&dialog, wxID_CANCEL);
    });
    EXPECT_FALSE(shown.ok);
}

// The check box read on "Ok" is the one the user left, even without a text edit after it.
TEST(DialogSamplesTest, UpdateFileInformationFollowsTheCheckBoxAtOk)
{
    const Shown shown = Samples_Run(false, true, 50, [](DialogSamples &dialog) {
        Text_Type(dialog.m_text_offset, "10");
        dialog.m_check_update_file_info->SetValue(false);
        Button_Click(&dialog, wxID_OK);
    });
    EXPECT_TRUE(shown.ok);
    EXPECT_EQ(shown.count, WAVE_SAMPLES__ALL);
    EXPECT_FALSE(shown.update_file_info);
}

// An unusable field says in its tooltip what it takes, which depends on the kind
// of dialog and on whether the waves share one length; "Ok" refused sounds the
// alert, for a count of 0 too.
TEST(DialogSamplesTest, UnusableFieldsSayWhyAndOkSoundsTheAlert)
{
    struct Case
    {
        bool is_insert, known;
        const char *offset_why;
        const char *count_why;
    };
    const Case cases[] = {
        {true, true, "-1 for the end, or a whole number from 0 to 50", "a whole number, in digits only"},
        {true, false, "a whole number of 0 or more, in digits only", "a whole number, in digits only"},
        {false, true, "a whole number from 0 to 50", "-1 for all that remain, or a whole number, in digits only"},
        {false, false, "a whole number of 0 or more, in digits only", "a whole number, in digits only"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.is_insert ? "insert" : "remove") << (c.known ? ", known" : ", unknown"));
        AlertCount alerts;
        Samples_Run(c.is_insert, c.known, 50, [&c, &alerts](DialogSamples &dialog) {
            Text_Type(dialog.m_text_offset, "51x");
            Text_Type(dialog.m_text_count, "+1");
            EXPECT_EQ(dialog.m_text_offset->GetToolTipText(), c.offset_why);
            EXPECT_EQ(dialog.m_text_count->GetToolTipText(), c.count_why);
            Button_Click(&dialog, wxID_OK);
            EXPECT_EQ(alerts.m_played, 1);
            Text_Type(dialog.m_text_offset, "0");
            Text_Type(dialog.m_text_count, "0");
            EXPECT_EQ(dialog.m_text_offset->GetToolTipText(), "");
            EXPECT_EQ(dialog.m_text_count->GetToolTipText(), "");
            Button_Click(&dialog, wxID_OK);
            EXPECT_EQ(alerts.m_played, 2);
            EXPECT_TRUE(dialog.IsModal());
            Button_Click(&dialog, wxID_CANCEL);
        });
    }
}

// Keys as a user presses them in a field, through the X server: Return applies
// the dialog when its fields are usable and is refused (the dialog stays, the
// alert sounds) when not; Escape cancels.
TEST(DialogSamplesTest, ReturnAppliesAndEscapeCancels)
{
    const auto key_in = [](DialogSamples &dialog, wxTextCtrl *field, int key) {
        field->SetFocus();
        Events_FlushUntil([field] { return wxWindow::FindFocus() == field; });
        wxUIActionSimulator().Char(key);
        Events_FlushUntil([&dialog] { return !dialog.IsModal(); });
    };
    AlertCount alerts;
    const Shown applied = Samples_Run(true, true, 1000, [&](DialogSamples &dialog) {
        key_in(dialog, dialog.m_text_count, WXK_RETURN);
        EXPECT_TRUE(dialog.IsModal()) << "an empty count is refused";
        EXPECT_EQ(alerts.m_played, 1);
        Text_Type(dialog.m_text_count, "10");
        key_in(dialog, dialog.m_text_count, WXK_RETURN);
        EXPECT_FALSE(dialog.IsModal());
    });
    EXPECT_TRUE(applied.ok);
    EXPECT_EQ(applied.count, 10u);

    const Shown cancelled = Samples_Run(true, true, 1000, [&](DialogSamples &dialog) {
        Text_Type(dialog.m_text_count, "10");
        key_in(dialog, dialog.m_text_count, WXK_ESCAPE);
        EXPECT_FALSE(dialog.IsModal());
    });
    EXPECT_FALSE(cancelled.ok);
}
