/*
 * Checks the common dialog base: its colours, its button row, its labelled text fields, its number
 * readers and the freeing of its sizers. The fixture gives each test a hidden parent frame and
 * builds dialogs on it with a chosen set of button flags. Tests then call the layout and field
 * helpers directly and inspect the resulting sizers and controls, with no modal loop.
 * Layout_Finish comes after the content has been added, since it fixes the dialog's size.
 */
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialog_test_support.h"
#include "dialogs/dialog_with_buttons.h"

namespace {

// Tracks only the dialog created last. A test that gets rid of a dialog itself must set m_dialog
// to null, or TearDown would use the stale pointer.
class DialogWithButtonsTest : public testing::Test
{
protected:
    void SetUp() override { m_frame = new wxFrame(nullptr, wxID_ANY, "parent"); }
    void TearDown() override
    {
        if (m_dialog)
            m_dialog->Destroy();
        m_frame->Destroy();
    }

    DialogWithButtons *Dialog_Create(long buttons)
    {
        m_dialog = new DialogWithButtons(m_frame, "File properties", wxVERTICAL, "DialogFileProperties", buttons);
        return m_dialog;
    }

    wxFrame *m_frame = nullptr;
    DialogWithButtons *m_dialog = nullptr;
};

struct RowItem
{
    int id;      // wxID_NONE for the spacer
    wxSize size; // the spacer's size, or the button's minimum
};

// Flattens a sizer into its spacers and windows in layout order, so a whole row can be compared at
// once. Nested sizers are skipped.
std::vector<RowItem> Row_Items(wxSizer *sizer)
{
    std::vector<RowItem> items;
    for (wxSizerItem *item : sizer->GetChildren())
    {
        if (item->IsSpacer())
            items.push_back({wxID_NONE, item->GetSpacer()});
        else if (item->IsWindow())
            items.push_back({item->GetWindow()->GetId(), item->GetWindow()->GetMinSize()});
    }
    return items;
}

} // namespace

TEST_F(DialogWithButtonsTest, ConstructorSetsTheLookAndTheInvalidTint)
{
    DialogWithButtons *dialog = Dialog_Create(wxOK | wxCANCEL);
    EXPECT_EQ(dialog->GetTitle(), "File properties");
    EXPECT_EQ(dialog->GetName(), "DialogFileProperties");
    // Masked because other style bits may be set too; all the bits of the default style must be
    // there.
    EXPECT_EQ(dialog->GetWindowStyleFlag() & wxDEFAULT_DIALOG_STYLE, wxDEFAULT_DIALOG_STYLE);
    EXPECT_EQ(dialog->m_sizer_content->GetOrientation(), wxVERTICAL);
    EXPECT_EQ(dialog->m_buttons, wxOK | wxCANCEL);
    EXPECT_EQ(dialog->m_text_ctrl_size, wxDefaultSize);

    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    EXPECT_EQ(dialog->m_colour_valid, window);
    EXPECT_EQ(dialog->m_colour_read_only, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    // The invalid tint keeps the red of the window colour and takes 40 off green and blue,
    // stopping at 0 on dark themes. White gives 255, 215, 215.
    const wxColour expected(window.Red(), std::max(0, window.Green() - 40), std::max(0, window.Blue() - 40), 255);
    EXPECT_EQ(Colour_Text(dialog->m_colour_invalid), Colour_Text(expected));
    if (window == *wxWHITE)
    {
        EXPECT_EQ(Colour_Text(dialog->m_colour_invalid), Colour_Text(wxColour(255, 215, 215)));
    }
}

TEST_F(DialogWithButtonsTest, ButtonRowFollowsTheFlags)
{
    struct Case
    {
        long buttons;
        std::vector<int> ids;
    };
    // The spacer goes with the Ok button: it follows Ok even when Cancel is absent, and a row with
    // Cancel alone has none.
    const Case cases[] = {
        {wxOK | wxCANCEL, {wxID_OK, wxID_NONE, wxID_CANCEL}},
        {wxOK, {wxID_OK, wxID_NONE}},
        {wxCANCEL, {wxID_CANCEL}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "buttons " << c.buttons);
        DialogWithButtons *dialog = Dialog_Create(c.buttons);
        dialog->Layout_Finish(10);
        const std::vector<RowItem> items = Row_Items(dialog->m_sizer_buttons);
        std::vector<int> ids;
        for (const RowItem &item : items)
        {
            ids.push_back(item.id);
            if (item.id == wxID_NONE)
                EXPECT_EQ(item.size, wxSize(70, 0));
            else
                EXPECT_EQ(item.size, wxSize(100, 24));
        }
        EXPECT_EQ(ids, c.ids);
        // Labels are checked just for the buttons present; a wrongly missing one already fails the
        // comparison of ids above.
        if (auto *ok = dynamic_cast<wxButton *>(dialog->FindWindow(wxID_OK)))
        {
            EXPECT_EQ(ok->GetLabel(), "Ok");
            EXPECT_EQ(ok->GetName(), "button");
        }
        if (auto *cancel = dynamic_cast<wxButton *>(dialog->FindWindow(wxID_CANCEL)))
        {
            EXPECT_EQ(cancel->GetLabel(), "Cancel");
            EXPECT_EQ(cancel->GetName(), "button");
        }
        EXPECT_EQ(dialog->GetSizer(), dialog->m_sizer_top);
        ASSERT_EQ(dialog->m_sizer_top->GetItemCount(), 2u);
        EXPECT_EQ(dialog->m_sizer_top->GetItem(size_t(0))->GetSizer(), dialog->m_sizer_content);
        // The 10 passed to Layout_Finish is the border around the content; the button row comes
        // out with 13.
        EXPECT_EQ(dialog->m_sizer_top->GetItem(size_t(0))->GetBorder(), 10);
        EXPECT_EQ(dialog->m_sizer_top->GetItem(size_t(1))->GetSizer(), dialog->m_sizer_buttons);
        EXPECT_EQ(dialog->m_sizer_top->GetItem(size_t(1))->GetBorder(), 13);
        // The dialog takes the minimum size its content needs.
        EXPECT_GE(dialog->GetClientSize().x, dialog->m_sizer_top->GetMinSize().x);
        dialog->Destroy();
        m_dialog = nullptr;
    }
}

TEST_F(DialogWithButtonsTest, LabelledControlsPairALabelWithTheControl)
{
    DialogWithButtons *dialog = Dialog_Create(wxOK | wxCANCEL);
    // Set before the fields are created, as their minimum size is derived from it.
    dialog->m_text_ctrl_size = wxSize(100, 16);

    wxBoxSizer *above = nullptr;
    wxTextCtrl *text_above = nullptr;
    ASSERT_TRUE(dialog->CreateTextCtrl_LabelAbove(&above, &text_above, "Rate out :", wxALL, 10, 6100));
    ASSERT_NE(above, nullptr);
    ASSERT_NE(text_above, nullptr);
    EXPECT_EQ(above->GetOrientation(), wxVERTICAL);
    EXPECT_EQ(text_above->GetId(), 6100);
    EXPECT_EQ(text_above->GetName(), "text");
    EXPECT_TRUE(text_above->HasFlag(wxTE_PROCESS_ENTER));
    ASSERT_EQ(above->GetItemCount(), 3u);
    auto *label = dynamic_cast<wxStaticText *>(above->GetItem(size_t(0))->GetWindow());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetLabel(), "Rate out :");
    EXPECT_EQ(label->GetName(), "staticText");
    // The wxALL border is split between the two items: the label takes the top, the field the
    // bottom. Between them there is just the 4-pixel spacer, not two borders of 10.
    EXPECT_EQ(above->GetItem(size_t(0))->GetFlag(), wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_HORIZONTAL);
    EXPECT_EQ(above->GetItem(size_t(1))->GetSpacer(), wxSize(0, 4));
    EXPECT_EQ(above->GetItem(size_t(2))->GetWindow(), text_above);
    EXPECT_EQ(above->GetItem(size_t(2))->GetFlag(), wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL);

    wxBoxSizer *left = nullptr;
    wxTextCtrl *text_left = nullptr;
    ASSERT_TRUE(dialog->CreateTextCtrl_LabelLeft(&left, &text_left, "Offset :", wxTE_RIGHT, wxALL, 3, wxID_ANY));
    EXPECT_EQ(left->GetOrientation(), wxHORIZONTAL);
    EXPECT_TRUE(text_left->HasFlag(wxTE_RIGHT));
    EXPECT_TRUE(text_left->HasFlag(wxTE_PROCESS_ENTER));
    // 100 x 16, raised by 3 pixels above and below.
    EXPECT_EQ(text_left->GetMinSize(), wxSize(100, 22));
    ASSERT_EQ(left->GetItemCount(), 3u);
    // Proportion 1 gives the label the spare width, which pushes the field to the right edge.
    EXPECT_EQ(left->GetItem(size_t(0))->GetProportion(), 1);
    EXPECT_EQ(left->GetItem(size_t(0))->GetFlag(), wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL);
    EXPECT_EQ(left->GetItem(size_t(1))->GetSpacer(), wxSize(4, 0));
    EXPECT_EQ(left->GetItem(size_t(2))->GetFlag(), wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL);

    // The control handed back is optional.
    wxBoxSizer *no_ctrl = nullptr;
    EXPECT_TRUE(dialog->CreateTextCtrl_LabelAbove(&no_ctrl, nullptr, "Error :", wxALL, 10, wxID_ANY));
    EXPECT_NE(no_ctrl, nullptr);

    // The helpers return sizers that have no owner yet. Adding them to the content sizer passes
    // ownership on, so they are freed with it.
    dialog->m_sizer_content->Add(above);
    dialog->m_sizer_content->Add(left);
    dialog->m_sizer_content->Add(no_ctrl);
    dialog->Layout_Finish(10);
}

TEST_F(DialogWithButtonsTest, FieldsAreTintedAndReadThroughTheCoreReaders)
{
    DialogWithButtons *dialog = Dialog_Create(wxOK | wxCANCEL);
    auto *text = new wxTextCtrl(dialog, wxID_ANY);

    dialog->Ctrl_MarkValid(text, false);
    EXPECT_EQ(Colour_Text(text->GetBackgroundColour()), Colour_Text(dialog->m_colour_invalid));
    dialog->Ctrl_MarkValid(text, true);
    EXPECT_EQ(Colour_Text(text->GetBackgroundColour()), Colour_Text(dialog->m_colour_valid));
    dialog->Ctrl_MarkReadOnly(text);
    EXPECT_EQ(Colour_Text(text->GetBackgroundColour()), Colour_Text(dialog->m_colour_read_only));

    // Starting from 7 shows whether a reader has written to its output.
    uint32_t u = 7;
    double d = 7.0;
    uint64_t u64 = 7;
    // Leading blanks and trailing letters do not stop the integer reader, which takes 42 from this
    // text.
    text->ChangeValue("  42abc");
    EXPECT_TRUE(dialog->GetValue_UInt(text, &u));
    EXPECT_EQ(u, 42u);
    text->ChangeValue("1.5 ");
    // The result is false, yet 1.5 is stored: callers must go by the result and not by the value.
    EXPECT_FALSE(dialog->GetValue_Double(text, &d, false));
    EXPECT_EQ(d, 1.5);
    text->ChangeValue("0");
    EXPECT_TRUE(dialog->GetValue_Double(text, &d, true));
    EXPECT_TRUE(dialog->GetValue_UInt64(text, &u64));
    EXPECT_EQ(u64, 0u);
    text->ChangeValue("18446744073709551615");
    EXPECT_TRUE(dialog->GetValue_UInt64(text, &u64));
    EXPECT_EQ(u64, UINT64_MAX);
    // 2^64 - 1 fits the 64-bit reader but not the 32-bit one, which fails and leaves the earlier
    // 42 in place.
    EXPECT_FALSE(dialog->GetValue_UInt(text, &u));
    EXPECT_EQ(u, 42u);
}

// Deletes a dialog on which Layout_Finish was never called and checks that its content sizer, with
// what was added to it, is freed all the same.
TEST_F(DialogWithButtonsTest, ADialogNeverLaidOutStillFreesItsSizers)
{
    // A sizer inside the content sizer tells when it goes with it.
    struct WatchedSizer : wxBoxSizer
    {
        explicit WatchedSizer(bool &gone) : wxBoxSizer(wxHORIZONTAL), m_gone(gone) {}
        ~WatchedSizer() override { m_gone = true; }
        bool &m_gone;
    };
    // Declared before the dialog because the watched sizer keeps a reference to it and writes
    // through that on destruction.
    bool gone = false;
    DialogWithButtons *dialog = Dialog_Create(wxOK | wxCANCEL);
    dialog->m_sizer_content->Add(new wxTextCtrl(dialog, wxID_ANY));
    dialog->m_sizer_content->Add(new WatchedSizer(gone));
    // Deleted directly, since Destroy puts off the deletion of a top-level window until idle time
    // and the flag would still be false at the check.
    delete dialog;
    m_dialog = nullptr;
    EXPECT_TRUE(gone);
}
