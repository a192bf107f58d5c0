/*
 * Drives the resample dialog through its real widgets and checks three layers of state against one
 * another: the accepted values, the numbers last read from the fields, and the field texts with
 * their validity colours and tooltips. A fixture builds a fresh dialog for each test; most tests
 * set accepted values, show the dialog modally and let a script type, click and check from inside
 * the modal loop. Accepted values are set before the showing, because the fields are filled from
 * them when it starts, and they change only when "Ok" goes through. Further tests cover the
 * configuration keys, the help topic and the alert sound's fallback.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/html/htmlwin.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "dialog_test_support.h"
#include "dialogs/dialog_resample.h"
#include "gui/help.h"
#include "gui_test_support.h"

namespace {

// Owns one dialog per test. Scripts reach the dialog's own members directly, so a test can compare
// a field's text with the number behind it.
class DialogResampleTest : public testing::Test
{
protected:
    // The dialog is built but not shown. Tests that need no modal loop, such as those on layout
    // and configuration, use it as it stands after construction.
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "parent");
        m_dialog = new DialogResample(m_frame);
    }
    void TearDown() override
    {
        // Top level windows go through Destroy() and not delete, so that wxWidgets can put the
        // deletion off until their pending events are handled. The child dialog goes before its
        // parent frame.
        m_dialog->Destroy();
        m_frame->Destroy();
    }

    // Shows the dialog and runs `script` inside its modal loop.
    int Dialog_Show(const ModalScript::Script &script)
    {
        // The hook has to exist before ShowModal(), which returns only once the dialog has ended.
        // That is why the scripts finish by pressing "Ok" or "Cancel", closing the dialog or
        // calling EndModal().
        ModalScript modal(script);
        const int result = m_dialog->ShowModal();
        // Without this count a script that did not run would let the test pass with its checks
        // skipped.
        EXPECT_EQ(modal.Shown(), 1);
        return result;
    }

    // Both cycle sizes as "out/in", for example "160/147". A size of 0 is shown as an empty field,
    // so 160 and 0 give "160/" and a failed search gives "/".
    std::string Sizes_Text() const
    {
        return (m_dialog->m_text_cycle_samples_out->GetValue() + "/" + m_dialog->m_text_cycle_samples_in->GetValue())
            .utf8_string();
    }

    // Compares with the dialog's own colour and not a fixed one, since the valid colour depends on
    // the theme. Tests often check this together with Ctrl_IsMarkedInvalid(), so a field in some
    // third colour fails too.
    bool Ctrl_IsMarkedValid(wxWindow *ctrl) const
    {
        return Colour_Text(ctrl->GetBackgroundColour()) == Colour_Text(m_dialog->m_colour_valid);
    }
    bool Ctrl_IsMarkedInvalid(wxWindow *ctrl) const
    {
        return Colour_Text(ctrl->GetBackgroundColour()) == Colour_Text(m_dialog->m_colour_invalid);
    }

    wxFrame *m_frame = nullptr;
    DialogResample *m_dialog = nullptr;
};

// A configuration file that lives as long as the object. Each Open() parses the file from disk
// again, so what one wxFileConfig wrote is seen by the next one only after the first has been
// flushed, which its destructor does. Any configuration from Open() should be gone before this
// object is, or its flush could write the file again after the removal.
class TempConfigFile
{
public:
    // CreateTempFileName() also creates the file, which keeps the name from being handed out
    // twice.
    TempConfigFile() : m_path(wxFileName::CreateTempFileName("kelvoran-resample")) {}
    ~TempConfigFile() { wxRemoveFile(m_path); }
    std::unique_ptr<wxFileConfig> Open() const
    {
        // The local file flag keeps a system-wide configuration out of the results.
        return std::make_unique<wxFileConfig>("", "", m_path, "", wxCONFIG_USE_LOCAL_FILE);
    }
    wxString m_path;
};

} // namespace

TEST_F(DialogResampleTest, ControlsAndInitialValues)
{
    EXPECT_EQ(m_dialog->GetTitle(), "Resample wave(s)");
    EXPECT_EQ(m_dialog->GetName(), "DialogResample");
    EXPECT_TRUE(m_dialog->GetExtraStyle() & wxDIALOG_EX_CONTEXTHELP);
    EXPECT_EQ(m_dialog->GetParent(), m_frame);

    // Both cycle sizes start at 1, a valid pair, so an untouched dialog can be accepted with "Ok".
    EXPECT_EQ(m_dialog->m_rate_out, 1u);
    EXPECT_EQ(m_dialog->m_rate_in, 1u);
    EXPECT_EQ(m_dialog->m_relation, 1.0);
    EXPECT_EQ(m_dialog->m_tolerance, 0.1);
    EXPECT_EQ(m_dialog->m_cycle_samples_out, 1u);
    EXPECT_EQ(m_dialog->m_cycle_samples_in, 1u);
    EXPECT_TRUE(m_dialog->m_auto_get_samplerate);
    EXPECT_TRUE(m_dialog->m_change_samplerate);
    // Zero stands for no detected rate; with the automatic option on, the rate in field then opens
    // empty.
    EXPECT_EQ(m_dialog->m_samplerate_detected, 0u);

    struct ButtonCase
    {
        int id;
        const char *label;
    };
    // Ids 6003 and 6005 are missing here because they belong to the two check boxes tested further
    // down.
    const ButtonCase buttons[] = {
        {5999, "--->"},        {6000, "Simplify"}, {6001, "Approximate"}, {6002, "More exact"},
        {6004, "Get samplerate"}, {wxID_OK, "Ok"}, {wxID_CANCEL, "Cancel"},
    };
    for (const ButtonCase &b : buttons)
    {
        SCOPED_TRACE(b.label);
        auto *button = dynamic_cast<wxButton *>(m_dialog->FindWindow(b.id));
        // The cast gives null both for a missing id and for a control of another class. The
        // assertion ends the test before the pointer is used.
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetLabel(), b.label);
        EXPECT_EQ(button->GetName(), "button");
    }
    // At least the given size; a theme with wide padding widens a button to its label.
    for (const auto &[id, width] : {std::pair(5999, 30), std::pair(6000, 100), std::pair(6001, 100),
                                    std::pair(6002, 100), std::pair(6004, 100)})
    {
        SCOPED_TRACE(id);
        // The loop above has already asserted that these ids are buttons, so the pointer is used
        // unchecked.
        const wxWindow *button = m_dialog->FindWindow(id);
        // The larger of the two widths wins: with a width of 100, a label needing 70 pixels gives
        // 100 and one needing 120 gives 120. The height is 20 whatever the label needs.
        EXPECT_EQ(button->GetMinSize().x, std::max(width, button->GetBestSize().x));
        EXPECT_EQ(button->GetMinSize().y, 20);
    }

    EXPECT_EQ(m_dialog->m_check_auto_get_samplerate->GetId(), 6003);
    EXPECT_EQ(m_dialog->m_check_auto_get_samplerate->GetLabel(), "Auto get samplerate");
    EXPECT_EQ(m_dialog->m_check_change_samplerate->GetId(), 6005);
    EXPECT_EQ(m_dialog->m_check_change_samplerate->GetLabel(), "Change samplerate");
    EXPECT_EQ(m_dialog->m_check_change_samplerate->GetName(), "check");

    std::vector<wxString> boxes;
    // Children come in creation order, so the expected list below also fixes the order in which
    // the two boxes are made.
    for (wxWindow *child : m_dialog->GetChildren())
        if (auto *box = dynamic_cast<wxStaticBox *>(child))
        {
            boxes.push_back(box->GetLabel());
            EXPECT_EQ(box->GetName(), "groupBox");
        }
    EXPECT_EQ(boxes, (std::vector<wxString>{"From rates", "From relation with tolerance"}));

    // Each field sits under its label, in the order of the rows.
    const std::pair<wxTextCtrl *, const char *> fields[] = {
        {m_dialog->m_text_rate_out, "Rate out :"},
        {m_dialog->m_text_rate_in, "Rate in :"},
        {m_dialog->m_text_relation, "Relation :"},
        {m_dialog->m_text_tolerance, "Tolerance :"},
        {m_dialog->m_text_cycle_samples_out, "Cycle samples out :"},
        {m_dialog->m_text_cycle_samples_in, "Cycle samples in :"},
        {m_dialog->m_text_relation_result, "Relation :"},
        {m_dialog->m_text_error, "Error :"},
    };
    for (const auto &[field, label] : fields)
    {
        SCOPED_TRACE(label);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetName(), "text");
        // A label and its field share a small sizer of their own, with the label as item 0. This
        // is also how the tooltip test finds a field's name.
        wxSizer *pair = field->GetContainingSizer();
        ASSERT_NE(pair, nullptr);
        // The cast is needed: GetItem() also has overloads taking pointers, and a plain 0 would be
        // ambiguous between them and the index.
        EXPECT_EQ(pair->GetItem(size_t(0))->GetWindow()->GetLabel(), label);
    }
    // The positions are compared with one another and not with pixel numbers, so fonts and themes
    // may differ. The dialog has not been shown here, so the layout must be complete after
    // construction.
    const wxPoint rate_out = m_dialog->m_text_rate_out->GetPosition();
    const wxPoint rate_in = m_dialog->m_text_rate_in->GetPosition();
    const wxPoint cycles_out = m_dialog->m_text_cycle_samples_out->GetPosition();
    const wxPoint error = m_dialog->m_text_error->GetPosition();
    EXPECT_EQ(rate_out.y, rate_in.y);
    EXPECT_LT(rate_out.x, rate_in.x);
    EXPECT_EQ(cycles_out.y, error.y);
    EXPECT_GT(cycles_out.y, rate_out.y);
    // "--->" sits level with the fields, between the rates and the relation.
    const wxRect arrow = m_dialog->FindWindow(5999)->GetRect();
    EXPECT_GT(arrow.x, rate_in.x);
    EXPECT_LT(arrow.x, m_dialog->m_text_relation->GetPosition().x);
    // y grows downwards, so this says that the button reaches below the top edge of the rate
    // fields.
    EXPECT_GT(arrow.GetBottom(), rate_in.y);
    // The check box rows are indented towards the fields they belong to.
    EXPECT_GT(m_dialog->m_check_auto_get_samplerate->GetPosition().x, rate_out.x);
    EXPECT_GT(m_dialog->m_check_change_samplerate->GetPosition().x, cycles_out.x);
    EXPECT_GT(m_dialog->m_check_change_samplerate->GetPosition().y, cycles_out.y);
}

TEST_F(DialogResampleTest, FieldsShowTheValuesAndTheirValidity)
{
    m_dialog->m_rate_out = 48000;
    m_dialog->m_rate_in = 44100;
    m_dialog->m_cycle_samples_out = 160;
    // Zero is no valid cycle size: the field opens empty and marked invalid, and that alone makes
    // m_is_valid false.
    m_dialog->m_cycle_samples_in = 0;
    // With the option on, rate in would be filled from m_samplerate_detected, which is 0 here, and
    // 44100 would not appear.
    m_dialog->m_auto_get_samplerate = false;
    m_dialog->m_change_samplerate = false;
    const int result = Dialog_Show([&](wxDialog *) {
        EXPECT_EQ(m_dialog->m_text_rate_out->GetValue(), "48000");
        EXPECT_EQ(m_dialog->m_text_rate_in->GetValue(), "44100");
        EXPECT_EQ(m_dialog->m_text_relation->GetValue(), "1.000000000");
        EXPECT_EQ(m_dialog->m_text_tolerance->GetValue(), "0.100000000");
        EXPECT_EQ(Sizes_Text(), "160/");
        EXPECT_EQ(m_dialog->m_text_relation_result->GetValue(), "0.000000000");
        EXPECT_EQ(m_dialog->m_text_error->GetValue(), "0.000000000");
        EXPECT_FALSE(m_dialog->m_check_auto_get_samplerate->GetValue());
        EXPECT_FALSE(m_dialog->m_check_change_samplerate->GetValue());

        EXPECT_TRUE(Ctrl_IsMarkedValid(m_dialog->m_text_rate_out));
        EXPECT_TRUE(Ctrl_IsMarkedValid(m_dialog->m_text_cycle_samples_out));
        EXPECT_TRUE(Ctrl_IsMarkedInvalid(m_dialog->m_text_cycle_samples_in));
        EXPECT_FALSE(m_dialog->m_is_valid);
        // The exact tint is checked only where valid fields are white; under other themes it is
        // enough that the marked field has the dialog's invalid colour.
        if (m_dialog->m_colour_valid == *wxWHITE)
        {
            EXPECT_EQ(Colour_Text(m_dialog->m_text_cycle_samples_in->GetBackgroundColour()),
                      Colour_Text(wxColour(255, 215, 215)));
        }

        // Typing re-reads every field.
        struct Typed
        {
            wxTextCtrl *field;
            const char *text;
            bool valid;
        };
        // The rows run in order on the same fields, and the last text typed into each one stays
        // for the checks after the loop. Whole numbers may have blanks before them and other
        // characters after them, so "  42abc" reads as 42, while the decimal fields accept nothing
        // after the number, not even a blank. Zero is refused as a rate or a relation but allowed
        // as a tolerance.
        const Typed typed[] = {
            {m_dialog->m_text_rate_out, "0", false},     {m_dialog->m_text_rate_out, "  42abc", true},
            {m_dialog->m_text_rate_in, "", false},       {m_dialog->m_text_relation, "0", false},
            {m_dialog->m_text_relation, "1.5 ", false},  {m_dialog->m_text_relation, "1.5", true},
            {m_dialog->m_text_tolerance, "0", true},     {m_dialog->m_text_tolerance, "x", false},
            {m_dialog->m_text_cycle_samples_in, "3", true},
        };
        for (const Typed &t : typed)
        {
            SCOPED_TRACE(std::string("typed \"") + t.text + "\"");
            Text_Type(t.field, t.text);
            EXPECT_EQ(Ctrl_IsMarkedValid(t.field), t.valid);
            EXPECT_EQ(Ctrl_IsMarkedInvalid(t.field), !t.valid);
        }
        EXPECT_EQ(m_dialog->m_rate_out_edit, 42u);
        EXPECT_EQ(m_dialog->m_relation_edit, 1.5);
        EXPECT_EQ(m_dialog->m_tolerance_edit, 0.0);
        EXPECT_EQ(m_dialog->m_cycle_samples_in_edit, 3u);
        // True although rate in is empty and the tolerance is "x": only the two cycle sizes decide
        // whether "Ok" may go through, and they are now 160 and 3.
        EXPECT_TRUE(m_dialog->m_is_valid);
        // A blank after the relation: invalid, but the number is taken.
        Text_Type(m_dialog->m_text_relation, "2.5 ");
        EXPECT_TRUE(Ctrl_IsMarkedInvalid(m_dialog->m_text_relation));
        EXPECT_EQ(m_dialog->m_relation_edit, 2.5);
        // The result fields are never read.
        Text_Type(m_dialog->m_text_relation_result, "abc");
        Text_Type(m_dialog->m_text_error, "");
        EXPECT_TRUE(m_dialog->m_is_valid);
        Button_Click(m_dialog, wxID_CANCEL);
    });
    EXPECT_EQ(result, wxID_CANCEL);
}

// A refused "Ok" must leave the dialog open and copy nothing, not even the fields that are valid.
TEST_F(DialogResampleTest, OkIsRefusedWhileACycleSizeIsInvalid)
{
    m_dialog->m_rate_out = 96000;
    // The automatic option is on by default, so this rate fills the rate in field when the dialog
    // opens. m_rate_in itself stays 1 until "Ok" accepts the field.
    m_dialog->m_samplerate_detected = 48000;
    const int result = Dialog_Show([&](wxDialog *dialog) {
        EXPECT_EQ(m_dialog->m_text_rate_in->GetValue(), "48000");
        struct Refused
        {
            const char *out, *in;
        };
        // One bad size is enough, on either side. "-0" is refused for its sign.
        const Refused refused[] = {{"2", ""}, {"0", "1"}, {"x", "1"}, {"2", "-0"}};
        for (const Refused &r : refused)
        {
            SCOPED_TRACE(std::string(r.out) + "/" + r.in);
            Text_Type(m_dialog->m_text_cycle_samples_out, r.out);
            Text_Type(m_dialog->m_text_cycle_samples_in, r.in);
            Button_Click(dialog, wxID_OK);
            EXPECT_TRUE(dialog->IsModal());
            EXPECT_EQ(m_dialog->m_cycle_samples_out, 1u);
            // The field has held 48000 since the dialog opened, so a 1 here shows that the refusal
            // came before any value was copied.
            EXPECT_EQ(m_dialog->m_rate_in, 1u);
        }
        Text_Type(m_dialog->m_text_cycle_samples_out, "2");
        Text_Type(m_dialog->m_text_cycle_samples_in, "1");
        Text_Type(m_dialog->m_text_relation, "2");
        // SetValue() sends no event, so the dialog has to read the check boxes themselves when
        // "Ok" is pressed.
        m_dialog->m_check_change_samplerate->SetValue(false);
        m_dialog->m_check_auto_get_samplerate->SetValue(false);
        Button_Click(dialog, wxID_OK);
        // Ending the dialog clears its modal state at once, while the script is still running
        // inside the loop.
        EXPECT_FALSE(dialog->IsModal());
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(m_dialog->m_cycle_samples_out, 2u);
    EXPECT_EQ(m_dialog->m_cycle_samples_in, 1u);
    EXPECT_EQ(m_dialog->m_rate_out, 96000u);
    EXPECT_EQ(m_dialog->m_rate_in, 48000u);
    EXPECT_EQ(m_dialog->m_relation, 2.0);
    EXPECT_EQ(m_dialog->m_tolerance, 0.1);
    EXPECT_FALSE(m_dialog->m_change_samplerate);
    EXPECT_FALSE(m_dialog->m_auto_get_samplerate);
}

TEST_F(DialogResampleTest, CancelAndTheCloseBoxKeepTheAcceptedValues)
{
    // Both rounds use the same dialog object, so the second also shows that the first left the
    // accepted values alone.
    for (bool by_cancel : {true, false})
    {
        SCOPED_TRACE(by_cancel ? "Cancel" : "close box");
        const int result = Dialog_Show([&](wxDialog *dialog) {
            Text_Type(m_dialog->m_text_cycle_samples_out, "5");
            Text_Type(m_dialog->m_text_rate_out, "8000");
            m_dialog->m_check_change_samplerate->SetValue(false);
            if (by_cancel)
                Button_Click(dialog, wxID_CANCEL);
            else
                dialog->Close();
        });
        // The close box has to report the same result as "Cancel", since a caller tells acceptance
        // by wxID_OK.
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_EQ(m_dialog->m_cycle_samples_out, 1u);
        EXPECT_EQ(m_dialog->m_rate_out, 1u);
        EXPECT_TRUE(m_dialog->m_change_samplerate);
    }
}

// The dialog object outlives a showing, so texts and edit values from a cancelled one must be
// overwritten when the next one opens.
TEST_F(DialogResampleTest, EachShowingStartsFromTheAcceptedValuesNotTheLastFields)
{
    m_dialog->m_samplerate_detected = 44100;
    Dialog_Show([&](wxDialog *dialog) {
        EXPECT_EQ(m_dialog->m_text_rate_in->GetValue(), "44100");
        Text_Type(m_dialog->m_text_cycle_samples_out, "5");
        Text_Type(m_dialog->m_text_cycle_samples_in, "7");
        Text_Type(m_dialog->m_text_relation, "2.5");
        Button_Click(dialog, wxID_CANCEL);
    });
    // The detected rate is read anew at each showing: 44100 filled the field before, and 0 now
    // empties it and sets the edit value to 0.
    m_dialog->m_samplerate_detected = 0;
    Dialog_Show([&](wxDialog *dialog) {
        EXPECT_EQ(m_dialog->m_text_rate_in->GetValue(), "");
        EXPECT_EQ(m_dialog->m_rate_in_edit, 0u);
        EXPECT_EQ(Sizes_Text(), "1/1");
        EXPECT_EQ(m_dialog->m_text_relation->GetValue(), "1.000000000");
        Button_Click(dialog, wxID_CANCEL);
    });
}

TEST_F(DialogResampleTest, AutoGetSamplerateWithoutACommonRateOpensAnEmptyRateIn)
{
    // An accepted rate that must not show up: with the automatic option on and nothing detected,
    // the field opens empty and does not fall back to 44100.
    m_dialog->m_rate_in = 44100;
    m_dialog->m_samplerate_detected = 0; // selected waves of different rates
    const int result = Dialog_Show([&](wxDialog *dialog) {
        EXPECT_EQ(m_dialog->m_text_rate_in->GetValue(), "");
        EXPECT_TRUE(Ctrl_IsMarkedInvalid(m_dialog->m_text_rate_in));
        // Rate in has no part in m_is_valid, so "Ok" goes through and stores the empty field as 0.
        EXPECT_TRUE(m_dialog->m_is_valid);
        Button_Click(dialog, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(m_dialog->m_rate_in, 0u);

    // "Get samplerate" takes the detected rate, and empties the field without one.
    m_dialog->m_auto_get_samplerate = false;
    // With the option off, the accepted rate is shown on opening even though a different one has
    // been detected. The detected rate enters the field only through the button.
    m_dialog->m_rate_in = 22050;
    m_dialog->m_samplerate_detected = 32000;
    Dialog_Show([&](wxDialog *dialog) {
        EXPECT_EQ(m_dialog->m_text_rate_in->GetValue(), "22050");
        Button_Click(dialog, 6004);
        EXPECT_EQ(m_dialog->m_text_rate_in->GetValue(), "32000");
        EXPECT_EQ(m_dialog->m_rate_in_edit, 32000u);
        // Changed while the dialog is open: the button looks at the detected rate at the moment of
        // the click.
        m_dialog->m_samplerate_detected = 0;
        Button_Click(dialog, 6004);
        EXPECT_EQ(m_dialog->m_text_rate_in->GetValue(), "");
        EXPECT_TRUE(Ctrl_IsMarkedInvalid(m_dialog->m_text_rate_in));
        Button_Click(dialog, wxID_CANCEL);
    });
}

TEST_F(DialogResampleTest, RatesGiveSizesAndARelation)
{
    // Counts the alerts played during this test. The numbers below are running totals, so an added
    // click that is refused shifts the later ones.
    AlertCount alerts;
    Dialog_Show([&](wxDialog *dialog) {
        Text_Type(m_dialog->m_text_rate_out, "48000");
        Text_Type(m_dialog->m_text_rate_in, "44100");
        Button_Click(dialog, 6000); // "Simplify"
        // The greatest common divisor of 48000 and 44100 is 300, which gives 160 and 147.
        EXPECT_EQ(Sizes_Text(), "160/147");
        // Simplifying fills the sizes but does not work out the result relation, which stays at 0.
        EXPECT_EQ(m_dialog->m_relation_result, 0.0);
        // Simplify alone leaves no approximation to make more exact.
        Button_Click(dialog, 6002);
        EXPECT_EQ(alerts.m_played, 1);
        EXPECT_EQ(Sizes_Text(), "160/147");

        Button_Click(dialog, 5999); // "--->"
        EXPECT_EQ(m_dialog->m_text_relation->GetValue(), "1.088435374");
        // 48000 / 44100 is 1.08843537414..., and the field shows nine decimals. The edit value
        // equals the shown text and not the full quotient, so later searches work from the rounded
        // number.
        EXPECT_EQ(m_dialog->m_relation_edit, 1.088435374);

        // Rates past the signed 32-bit range still divide as the numbers they are.
        Text_Type(m_dialog->m_text_rate_out, "3000000000");
        // 3000000000 is above 2147483647 and would turn negative in a signed 32-bit type. The
        // common divisor of 1000000000 leaves 3/2.
        Text_Type(m_dialog->m_text_rate_in, "2000000000");
        Button_Click(dialog, 6000);
        EXPECT_EQ(Sizes_Text(), "3/2");
        Button_Click(dialog, 5999);
        EXPECT_EQ(m_dialog->m_text_relation->GetValue(), "1.500000000");

        // A zero rate cannot work: alert, nothing changed.
        Text_Type(m_dialog->m_text_rate_in, "0");
        Button_Click(dialog, 6000);
        Button_Click(dialog, 5999);
        // One alert from "More exact" above and one from each of the two clicks just made.
        EXPECT_EQ(alerts.m_played, 3);
        EXPECT_EQ(Sizes_Text(), "3/2");
        EXPECT_EQ(m_dialog->m_text_relation->GetValue(), "1.500000000");
        Button_Click(dialog, wxID_CANCEL);
    });
}

TEST_F(DialogResampleTest, ApproximateAndMoreExactWalkTheFractions)
{
    AlertCount alerts;
    // This is 160/147 rounded to nine decimals, so the walk below has a known last stop.
    m_dialog->m_relation = 1.088435374;
    m_dialog->m_tolerance = 0.1;
    Dialog_Show([&](wxDialog *dialog) {
        // Nothing approximated yet.
        Button_Click(dialog, 6002);
        EXPECT_EQ(alerts.m_played, 1);

        Button_Click(dialog, 6001);
        // 1/1 misses the relation by 0.088435374, which is within the tolerance of 0.1, so the
        // search stops at the smallest sizes.
        EXPECT_EQ(Sizes_Text(), "1/1");
        EXPECT_EQ(m_dialog->m_text_relation_result->GetValue(), "1.000000000");
        EXPECT_EQ(m_dialog->m_text_error->GetValue(), "0.088435374");

        std::vector<std::string> found;
        // Each click moves on to a larger input size with a smaller error: 7/6 misses by about
        // 0.078, 12/11 by about 0.0025, and 160/147 by less than 0.000000001.
        for (int i = 0; i < 11; i++)
        {
            Button_Click(dialog, 6002);
            found.push_back(Sizes_Text());
        }
        const std::vector<std::string> expected = {"7/6",   "8/7",   "9/8",     "10/9",    "11/10",  "12/11",
                                                   "25/23", "37/34", "86/79", "123/113", "160/147"};
        EXPECT_EQ(found, expected);
        EXPECT_EQ(m_dialog->m_text_relation_result->GetValue(), "1.088435374");
        EXPECT_EQ(alerts.m_played, 1);
        EXPECT_TRUE(m_dialog->m_is_valid);

        // No better fraction below an input size of 1000000.
        Button_Click(dialog, 6002);
        EXPECT_EQ(alerts.m_played, 2);
        // A search that finds nothing empties both sizes and does not keep the last good pair, so
        // "Ok" is refused until new sizes are entered.
        EXPECT_EQ(Sizes_Text(), "/");
        EXPECT_TRUE(Ctrl_IsMarkedInvalid(m_dialog->m_text_cycle_samples_out));
        EXPECT_TRUE(Ctrl_IsMarkedInvalid(m_dialog->m_text_cycle_samples_in));
        EXPECT_FALSE(m_dialog->m_is_valid);
        Button_Click(dialog, wxID_OK);
        EXPECT_TRUE(dialog->IsModal());

        // An exact relation: 1/2, then the next exact fraction.
        Text_Type(m_dialog->m_text_relation, "0.5");
        Text_Type(m_dialog->m_text_tolerance, "0");
        Button_Click(dialog, 6001);
        EXPECT_EQ(Sizes_Text(), "1/2");
        EXPECT_EQ(m_dialog->m_text_error->GetValue(), "0.000000000");
        // 2/4 is the same relation as 1/2. Once the error is zero, a further step yields larger
        // sizes that are just as exact, and they are not reduced to lowest terms.
        Button_Click(dialog, 6002);
        EXPECT_EQ(Sizes_Text(), "2/4");

        // Relations no cycle sizes can meet: refused with the alert, nothing changed.
        for (const char *relation : {"0", "-1"})
        {
            SCOPED_TRACE(relation);
            Text_Type(m_dialog->m_text_relation, relation);
            // Counted from here because the refused "Ok" above sounds the alert too.
            const int before = alerts.m_played;
            Button_Click(dialog, 6001);
            Button_Click(dialog, 6002);
            EXPECT_EQ(alerts.m_played, before + 2);
            // Here the sizes survive: a relation of zero or below is turned away before any
            // search, unlike a search that runs and fails, which clears both fields.
            EXPECT_EQ(Sizes_Text(), "2/4");
        }
        // Too large for any output size: the search ends at the edge of the range.
        Text_Type(m_dialog->m_text_relation, "3000000000");
        Text_Type(m_dialog->m_text_tolerance, "0.1");
        const int before = alerts.m_played;
        Button_Click(dialog, 6001);
        EXPECT_EQ(alerts.m_played, before + 1);
        // This search did run, so it ends with one alert and emptied sizes.
        EXPECT_EQ(Sizes_Text(), "/");
        Button_Click(dialog, wxID_CANCEL);
    });
}

TEST_F(DialogResampleTest, AcceptedValuesPersistUnderTheirKeys)
{
    TempConfigFile file;
    m_dialog->m_relation = 1.088435374;
    m_dialog->m_tolerance = 0.001;
    // With the automatic option on, this becomes the rate in field's value and, after "Ok", the
    // saved rate_in.
    m_dialog->m_samplerate_detected = 44100;
    Dialog_Show([&](wxDialog *dialog) {
        Text_Type(m_dialog->m_text_rate_out, "48000");
        Button_Click(dialog, 6000);
        m_dialog->m_check_auto_get_samplerate->SetValue(false);
        Button_Click(dialog, wxID_OK);
    });
    {
        // The inner block matters: the configuration is written to disk when it is destroyed at
        // the block's end, before the next one opens the file.
        std::unique_ptr<wxFileConfig> config = file.Open();
        m_dialog->Config_Save(config.get());
        // Saving moves into the dialog's own group and must restore the caller's path, or later
        // keys would land in the wrong group. Loading is held to the same rule below.
        EXPECT_EQ(config->GetPath(), "");
    }

    // The next start reads them back.
    {
        std::unique_ptr<wxFileConfig> config = file.Open();
        config->SetPath("/Dialogs/Resample");
        EXPECT_EQ(config->ReadLong("rate_out", 0), 48000);
        EXPECT_EQ(config->ReadLong("rate_in", 0), 44100);
        EXPECT_EQ(config->ReadLong("cycle_samples_out", 0), 160);
        EXPECT_EQ(config->ReadLong("cycle_samples_in", 0), 147);
        // The fallbacks passed to these reads differ from the expected values, so a missing key
        // cannot pass for a saved one.
        EXPECT_FALSE(config->ReadBool("auto_get_samplerate", true));
        EXPECT_TRUE(config->ReadBool("change_samplerate", false));
        // Compared exactly: the doubles must survive being written as text and read back without
        // losing a digit.
        EXPECT_EQ(config->ReadDouble("relation", 0.0), 1.088435374);
        EXPECT_EQ(config->ReadDouble("tolerance", 0.0), 0.001);
    }
    // A second dialog starts from the defaults, so whatever it holds afterwards came from the
    // file. The fixture does not know of it, hence the Destroy() at the end.
    DialogResample *next = new DialogResample(m_frame);
    {
        std::unique_ptr<wxFileConfig> config = file.Open();
        next->Config_Load(config.get());
        EXPECT_EQ(config->GetPath(), "");
    }
    EXPECT_EQ(next->m_rate_out, 48000u);
    EXPECT_EQ(next->m_rate_in, 44100u);
    EXPECT_EQ(next->m_relation, 1.088435374);
    EXPECT_EQ(next->m_tolerance, 0.001);
    EXPECT_EQ(next->m_cycle_samples_out, 160u);
    EXPECT_EQ(next->m_cycle_samples_in, 147u);
    EXPECT_FALSE(next->m_auto_get_samplerate);
    EXPECT_TRUE(next->m_change_samplerate);
    next->Destroy();
}

TEST_F(DialogResampleTest, AFirstStartRecordsTheDefaults)
{
    TempConfigFile file;
    {
        std::unique_ptr<wxFileConfig> config = file.Open();
        // With this set, wxConfig writes the default of each key it is asked for and does not
        // find. Loading from an empty file therefore fills it with the dialog's initial values.
        config->SetRecordDefaults(true);
        m_dialog->Config_Load(config.get());
    }
    std::unique_ptr<wxFileConfig> config = file.Open();
    config->SetPath("/Dialogs/Resample");
    const std::vector<std::pair<const char *, const char *>> expected = {
        {"rate_out", "1"},          {"rate_in", "1"},           {"relation", "1"},
        {"tolerance", "0.1"},       {"cycle_samples_out", "1"}, {"cycle_samples_in", "1"},
        {"auto_get_samplerate", "1"}, {"change_samplerate", "1"},
    };
    // The count catches extra keys, which the loop over the expected ones would not notice.
    EXPECT_EQ(config->GetNumberOfEntries(), expected.size());
    for (const auto &[key, value] : expected)
        EXPECT_EQ(config->Read(key, "missing"), value) << key;
}

TEST_F(DialogResampleTest, WithoutAConfigurationNothingIsReadOrWritten)
{
    // Differs from the default of 1, so a load that reset the value would show.
    m_dialog->m_rate_out = 5;
    m_dialog->Config_Load(nullptr);
    m_dialog->Config_Save(nullptr);
    EXPECT_EQ(m_dialog->m_rate_out, 5u);
}

TEST_F(DialogResampleTest, ContextHelpOpensTheDialogsTopic)
{
    // The program's help controller, with the book read from ./help at start-up.
    wxHelpEvent event(wxEVT_HELP, m_dialog->GetId());
    // An event made by hand has no sender; this names the dialog as the one that help is asked
    // for.
    event.SetEventObject(m_dialog);
    m_dialog->ProcessWindowEvent(event);
    // Lets the help window open and load its page before the page is inspected.
    Events_Flush();
    wxHtmlHelpController *help = Help_GetController();
    ASSERT_NE(help, nullptr);
    wxHtmlHelpWindow *window = help->GetHelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->GetHtmlWindow()->GetOpenedPage().EndsWith("dialog_resample.html"));
    EXPECT_EQ(window->GetHtmlWindow()->GetOpenedPageTitle(), "Dialog - resample");
    // The controller is shared by the program, so its window is closed here, and the flush that
    // follows lets the closing finish before another test uses the controller.
    if (wxFrame *help_frame = help->GetFrame())
        help_frame->Close(true);
    Events_Flush();
}

// GTK has no help button in the title bar: the dialog's own "?" button and F1
// (pressed as a user does, through the X server) open the dialog's topic.
TEST_F(DialogResampleTest, HelpButtonAndF1OpenTheDialogsTopic)
{
    wxHtmlHelpController *help = Help_GetController();
    ASSERT_NE(help, nullptr);
    // Over a modal dialog the help window is modal too: it is read and closed from
    // inside its own loop, where only timers still reach the test.
    int topics_shown = 0;
    // Outlives the modal showing below, and the handler refers to it, to the counter and to the
    // controller for as long as it can tick.
    wxTimer closer;
    closer.Bind(wxEVT_TIMER, [help, &topics_shown, &closer](wxTimerEvent &) {
        wxHtmlHelpWindow *window = help->GetHelpWindow();
        wxWindow *top = window ? wxGetTopLevelParent(window) : nullptr;
        // The timer may tick before the help window is up. Such a tick does nothing and the timer
        // keeps running, so no fixed waiting time is needed.
        if (!top || !top->IsShown())
            return;
        // Stopped before the window is closed, so one start of the timer handles one help window.
        // A window with another page is closed as well but not counted, which fails the test
        // without leaving it stuck in the loop.
        closer.Stop();
        if (window->GetHtmlWindow()->GetOpenedPage().EndsWith("dialog_resample.html"))
            ++topics_shown;
        top->Close(true);
    });
    // To be called before help is opened: the click on "?" comes back only after the help window's
    // own loop has ended, and this timer is what ends it.
    const auto topic_read_then_closed = [&closer] { closer.Start(20); };
    auto *button = dynamic_cast<wxButton *>(m_dialog->FindWindow(wxID_HELP));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetLabel(), "?");
    EXPECT_EQ(button->GetParent(), m_dialog);

    Dialog_Show([&](wxDialog *dialog) {
        topic_read_then_closed();
        Button_Click(dialog, wxID_HELP);
        EXPECT_EQ(topics_shown, 1);

        m_dialog->m_text_rate_out->SetFocus();
        // A simulated key press goes to the window with the keyboard focus, and the focus arrives
        // through events, so the test waits for it before pressing F1.
        Events_FlushUntil([this] { return wxWindow::FindFocus() == m_dialog->m_text_rate_out; });
        topic_read_then_closed();
        wxUIActionSimulator().Char(WXK_F1);
        // The key press also arrives later as an event. The count reaches 2 once the second help
        // window has been read.
        EXPECT_TRUE(Events_FlushUntil([&topics_shown] { return topics_shown == 2; }));
        dialog->EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(topics_shown, 2);
}

// The alert sound file belongs to another platform: where it is missing nothing
// is reported and the toolkit's bell rings in its place.
TEST(AlertSound, AMissingFileFallsBackToTheBellUnreported)
{
    // Collects log messages in memory. SetActiveTarget() hands back the earlier target without
    // deleting it, so the test has to restore that one and delete the buffer itself.
    wxLogBuffer *buffer = new wxLogBuffer;
    wxLog *previous = wxLog::SetActiveTarget(buffer);
    const bool loaded = AlertSound_Load("no such sound, nowhere.wav");
    const AlertSoundWay way = AlertSound_Play();
    // Restored before the checks, so logging is back to normal whatever their outcome.
    wxLog::SetActiveTarget(previous);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(AlertSound_IsLoaded());
    EXPECT_EQ(way, AlertSoundWay::Bell);
    EXPECT_EQ(buffer->GetBuffer(), "");
    delete buffer;
    // The loaded sound is shared by the whole program, so the usual file is asked for again for
    // the tests that follow.
    AlertSound_Load(ALERT_SOUND__FILE_NAME);
}

// A sign in a cycle size is no cycle size: a minus would read modulo 2^32 ("-1"
// as 4294967295). The field turns red, says why, and "Ok" is refused with the alert.
TEST_F(DialogResampleTest, ASignInACycleSizeIsInvalid)
{
    AlertCount alerts;
    const int result = Dialog_Show([&](wxDialog *dialog) {
        int refused = 0;
        // Two fields with five texts each give ten refusals. Read modulo 2^32, "-4294967295" would
        // be 1, a size that looks perfectly valid, so checking the number alone could not catch
        // it. "+2" is refused although its value would fit.
        for (wxTextCtrl *field : {m_dialog->m_text_cycle_samples_out, m_dialog->m_text_cycle_samples_in})
            for (const char *text : {"-1", "-4294967295", "  -5", "+2", "-0"})
            {
                SCOPED_TRACE(std::string("\"") + text + "\"");
                // Both fields are made valid first, so the text under test is the one reason for
                // the refusal.
                Text_Type(m_dialog->m_text_cycle_samples_out, "2");
                Text_Type(m_dialog->m_text_cycle_samples_in, "1");
                Text_Type(field, text);
                EXPECT_TRUE(Ctrl_IsMarkedInvalid(field));
                EXPECT_EQ(field->GetToolTipText(), "a whole number from 1 to 4294967295");
                EXPECT_FALSE(m_dialog->m_is_valid);
                Button_Click(dialog, wxID_OK);
                EXPECT_TRUE(dialog->IsModal());
                // Exactly one alert for each refused "Ok"; the accepted one after the loop adds
                // none.
                EXPECT_EQ(alerts.m_played, ++refused);
                EXPECT_EQ(m_dialog->m_cycle_samples_out, 1u);
                EXPECT_EQ(m_dialog->m_cycle_samples_in, 1u);
            }
        Text_Type(m_dialog->m_text_cycle_samples_out, "2");
        Text_Type(m_dialog->m_text_cycle_samples_in, "1");
        EXPECT_EQ(m_dialog->m_text_cycle_samples_in->GetToolTipText(), "");
        Button_Click(dialog, wxID_OK);
        EXPECT_EQ(alerts.m_played, refused);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(m_dialog->m_cycle_samples_out, 2u);
}

// "Simplify" and "--->" work from both rates as their fields hold them now: a rate
// field emptied or made invalid lends them no earlier value; they only sound the
// alert.
TEST_F(DialogResampleTest, RateButtonsNeedBothRatesAsTheFieldsHoldThem)
{
    AlertCount alerts;
    // With the option on and no detected rate, rate in would open empty and not with 44100.
    m_dialog->m_auto_get_samplerate = false;
    m_dialog->m_rate_out = 48000;
    m_dialog->m_rate_in = 44100;
    // Sizes of 3/2 and a relation of 1.5 differ from what 48000 and 44100 would give, 160/147 and
    // 1.088435374, so a button that worked from an earlier rate would change them.
    m_dialog->m_cycle_samples_out = 3;
    m_dialog->m_cycle_samples_in = 2;
    m_dialog->m_relation = 1.5;
    Dialog_Show([&](wxDialog *dialog) {
        struct Case
        {
            bool out; // which field is spoiled
            const char *text;
        };
        const Case cases[] = {{true, ""}, {true, "x"}, {true, "-48000"}, {true, "0"}, {false, ""}, {false, "+44100"}};
        int played = 0;
        for (const Case &c : cases)
        {
            SCOPED_TRACE(std::string(c.out ? "rate out \"" : "rate in \"") + c.text + "\"");
            // Good rates are typed before one is spoiled, so the dialog has just read a usable
            // number that it must not fall back to.
            Text_Type(m_dialog->m_text_rate_out, "48000");
            Text_Type(m_dialog->m_text_rate_in, "44100");
            Text_Type(c.out ? m_dialog->m_text_rate_out : m_dialog->m_text_rate_in, c.text);
            Button_Click(dialog, 6000); // "Simplify"
            Button_Click(dialog, 5999); // "--->"
            played += 2;
            EXPECT_EQ(alerts.m_played, played);
            EXPECT_EQ(Sizes_Text(), "3/2");
            EXPECT_EQ(m_dialog->m_text_relation->GetValue(), "1.500000000");
            // The refused buttons also leave the spoiled text as it was typed.
            EXPECT_EQ(c.out ? m_dialog->m_text_rate_out->GetValue() : m_dialog->m_text_rate_in->GetValue(), c.text);
        }
        Text_Type(m_dialog->m_text_rate_out, "48000");
        Text_Type(m_dialog->m_text_rate_in, "44100");
        Button_Click(dialog, 6000);
        EXPECT_EQ(Sizes_Text(), "160/147");
        EXPECT_EQ(alerts.m_played, played);
        Button_Click(dialog, wxID_CANCEL);
    });
}

// An unusable field is not only tinted: its tooltip says what it takes, and the
// tooltip goes once the field is usable again.
TEST_F(DialogResampleTest, InvalidFieldsSayWhyInTheirTooltip)
{
    Dialog_Show([&](wxDialog *dialog) {
        const char *const whole = "a whole number from 1 to 4294967295";
        struct Case
        {
            wxTextCtrl *field;
            const char *bad;
            const char *why;
            const char *good;
        };
        // Each row holds a text that the field refuses, the expected reason and a text that it
        // takes. 4294967296 is 2^32, one more than the largest whole number allowed, and would
        // wrap to 0 in 32 bits. The tolerance takes "0", while the relation's message rules it
        // out.
        const Case cases[] = {
            {m_dialog->m_text_rate_out, "0", whole, "48000"},
            {m_dialog->m_text_rate_in, "", whole, "44100"},
            {m_dialog->m_text_relation, "1.5 ", "a decimal number other than 0, such as 1.5, with nothing after it",
             "1.5"},
            {m_dialog->m_text_tolerance, "x", "a decimal number, such as 0.1, with nothing after it", "0"},
            {m_dialog->m_text_cycle_samples_out, "4294967296", whole, "160"},
            {m_dialog->m_text_cycle_samples_in, "abc", whole, "147"},
        };
        for (const Case &c : cases)
        {
            SCOPED_TRACE(c.field->GetContainingSizer()->GetItem(size_t(0))->GetWindow()->GetLabel().utf8_string());
            Text_Type(c.field, c.bad);
            EXPECT_TRUE(Ctrl_IsMarkedInvalid(c.field));
            EXPECT_EQ(c.field->GetToolTipText(), c.why);
            // Typed straight after the bad text, so both the colour and the tooltip have to be
            // taken back and not merely left unset.
            Text_Type(c.field, c.good);
            EXPECT_TRUE(Ctrl_IsMarkedValid(c.field));
            EXPECT_EQ(c.field->GetToolTipText(), "");
        }
        Button_Click(dialog, wxID_CANCEL);
    });
}
