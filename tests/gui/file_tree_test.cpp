#include <gtest/gtest.h>

#include <algorithm>

#include <wx/menu.h>
#include <wx/settings.h>

#include "app/file_tree_ctrl.h"
#include "app/frame.h"
#include "app/window_files.h"
#include "data/wave.h"
#include "dialog_test_support.h"
#include "dialogs/dialog_samples.h"
#include "files_test_support.h"
#include "gui/event_types.h"
#include "gui_test_support.h"
#include "test_support.h"

namespace {

using Labels = std::vector<std::string>;

// A tree that records its popup menus instead of showing them, and may pick an item.
class PopupRecordingTree : public FileTreeCtrl
{
public:
    PopupRecordingTree(File &file, Project &project, Commands &commands, wxWindow *parent)
        : FileTreeCtrl(file, project, commands, parent, wxID_ANY, wxPoint(0, 0), wxSize(124, 100), wxTR_MULTIPLE,
                       wxDefaultValidator, "treeCtrl")
    {
    }

    struct Shown
    {
        std::string title;
        std::vector<int> ids;
        Labels labels;
        Labels helps;
        wxPoint point;
    };
    std::vector<Shown> m_shown;
    int m_choose = wxID_NONE;

protected:
    bool DoPopupMenu(wxMenu *menu, int x, int y) override
    {
        Shown shown;
        shown.title = menu->GetTitle().utf8_string();
        for (const wxMenuItem *item : menu->GetMenuItems())
        {
            if (item->GetItemLabelText() == menu->GetTitle() || item->IsSeparator())
                continue; // some toolkits show the title as an item
            shown.ids.push_back(item->GetId());
            shown.labels.push_back(item->GetItemLabel().utf8_string());
            shown.helps.push_back(item->GetHelp().utf8_string());
        }
        shown.point = wxPoint(x, y);
        m_shown.push_back(shown);
        if (m_choose != wxID_NONE)
            menu->SendEvent(m_choose);
        return true;
    }
};

class FileTreeTest : public testing::Test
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

    Project &Project_Get() { return m_frame->m_project; }
    WindowFiles *Panel() { return m_frame->m_window_files; }

    // Opens the files into the project and rebuilds the trees, as Open does.
    void Open(const std::vector<std::string> &paths)
    {
        Project_Get().Files_Open(paths);
        Panel()->Trees_Rebuild(Project_Get().m_files.data(), Project_Get().m_files_num);
        Events_Flush();
    }
    // Three files: a raw mono one, a stereo WAVE one, a raw mono one (waves 0, 1 2, 3).
    void Open_Three()
    {
        Open({m_dir.File_Write("a.raw16", 2000), Wav_Write(m_dir, "b.wav", 2, 16, 44100, 1000),
              m_dir.File_Write("c.raw16", 2000)});
    }

    FileTreeCtrl *Tree(size_t i) { return Panel()->m_trees.at(i); }
    File &File_Get(size_t i) { return *Project_Get().m_files[i]; }

    static wxColour Colour_Window() { return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW); }
    static wxColour Colour_Marked()
    {
        const wxColour window = Colour_Window();
        return wxColour(uint8_t(std::max(window.Red() - 20, 0)), uint8_t(std::max(window.Green() - 10, 0)),
                        window.Blue());
    }

    Frame *m_frame = nullptr;
    TempDir m_dir;
};

// Records the toolkit's assertions instead of failing the test.
class AssertCapture
{
public:
    AssertCapture() : m_previous(wxSetAssertHandler(Record)) { s_current = this; }
    ~AssertCapture()
    {
        wxSetAssertHandler(m_previous);
        s_current = nullptr;
    }
    std::vector<std::string> m_conditions;

private:
    static void Record(const wxString &, int, const wxString &, const wxString &cond, const wxString &)
    {
        s_current->m_conditions.push_back(cond.utf8_string());
    }
    static AssertCapture *s_current;
    wxAssertHandler_t m_previous;
};
AssertCapture *AssertCapture::s_current = nullptr;

void Tree_Select(FileTreeCtrl *tree, const std::vector<wxString> &labels)
{
    tree->UnselectAll();
    for (const wxString &label : labels)
        tree->SelectItem(Tree_Find(tree, label));
}

void Menu_Choose(FileTreeCtrl *tree, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(tree);
    tree->ProcessWindowEvent(event);
}

} // namespace

// Three files: three trees side by side, labelled after the file and its waves.
TEST_F(FileTreeTest, OneTreePerFileSideBySide)
{
    Open_Three();
    ASSERT_EQ(Panel()->m_trees.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Tree(i)->GetPosition(), wxPoint(int(i) * 124, 0)) << i;
        EXPECT_EQ(Tree(i)->GetSize(), wxSize(124, 100)) << i;
        EXPECT_EQ(Tree(i)->GetName(), "treeCtrl");
        EXPECT_EQ(Tree(i)->GetWindowStyleFlag() & wxTR_MULTIPLE, long(wxTR_MULTIPLE));
        EXPECT_EQ(Tree(i)->GetParent(), Panel());
        EXPECT_EQ(&Tree(i)->m_file, &File_Get(i));
        EXPECT_TRUE(Tree(i)->IsExpanded(Tree(i)->GetRootItem()));
    }
    EXPECT_EQ(Tree_Labels(Tree(0)), (Labels{"File 0", "0 Wave 0"}));
    EXPECT_EQ(Tree_Labels(Tree(1)), (Labels{"File 1", "0 Wave 1", "1 Wave 2"}));
    EXPECT_EQ(Tree_Labels(Tree(2)), (Labels{"File 2", "0 Wave 3"}));
    // Narrower than the three trees: the panel scrolls them.
    m_frame->SetSize(400, 400);
    ASSERT_TRUE(Events_FlushUntil([this] { return Panel()->GetClientSize().x < 372; }));
    EXPECT_EQ(Panel()->GetVirtualSize().x, 372);
    int rate_x = 0;
    int rate_y = 0;
    Panel()->GetScrollPixelsPerUnit(&rate_x, &rate_y);
    EXPECT_EQ(wxSize(rate_x, rate_y), wxSize(10, 10));

    const auto *root = static_cast<FileTreeItemData *>(Tree(1)->GetItemData(Tree(1)->GetRootItem()));
    EXPECT_EQ(root->m_type, FILE_TREE_CTRL_ITEM_TYPE__FILE);
    EXPECT_EQ(root->m_ix, 1);
    const auto *wave = static_cast<FileTreeItemData *>(Tree(1)->GetItemData(Tree_Find(Tree(1), "1 Wave 2")));
    EXPECT_EQ(wave->m_type, FILE_TREE_CTRL_ITEM_TYPE__WAVE);
    EXPECT_EQ(wave->m_ix, 1);

    // A rebuild replaces the trees: only live ones are in the list. A file with
    // more waves than fit keeps its tree's size; the tree scrolls them.
    Open({Wav_Write(m_dir, "d.wav", 16, 8, 8000, 4)});
    ASSERT_EQ(Panel()->m_trees.size(), 4u);
    EXPECT_EQ(Panel()->GetChildren().size(), 4u);
    EXPECT_EQ(Tree(3)->GetSize(), wxSize(124, 100));
    EXPECT_EQ(Tree(3)->GetPosition(), wxPoint(372, 0));
    const Labels labels = Tree_Labels(Tree(3));
    ASSERT_EQ(labels.size(), 17u);
    EXPECT_EQ(labels[1], "0 Wave 4");
    EXPECT_EQ(labels[16], "15 Wave 19");
}

// A click marks exactly its file, Ctrl-click adds or removes one; marked trees are tinted.
TEST_F(FileTreeTest, ClicksMarkFiles)
{
    Open_Three();
    EXPECT_EQ(FileTreeCtrl::Colour_Marked(wxColour(255, 255, 255)), wxColour(235, 245, 255));
    EXPECT_EQ(FileTreeCtrl::Colour_Marked(wxColour(10, 5, 7)), wxColour(0, 0, 7));

    int display_updates = 0;
    Panel()->Bind(EVENT_TYPE__DISPLAY_UPDATE, [&display_updates](wxCommandEvent &event) {
        display_updates++;
        event.Skip();
    });

    Tree_Click(Tree(0), Tree(0)->GetRootItem(), false);
    EXPECT_EQ(display_updates, 1);
    Tree_Click(Tree(2), Tree(2)->GetRootItem(), true);
    EXPECT_EQ(display_updates, 1);
    EXPECT_TRUE(File_Get(0).m_is_selected);
    EXPECT_FALSE(File_Get(1).m_is_selected);
    EXPECT_TRUE(File_Get(2).m_is_selected);
    EXPECT_EQ(Tree(0)->GetBackgroundColour(), Colour_Marked());
    EXPECT_EQ(Tree(2)->GetBackgroundColour(), Colour_Marked());

    Tree_Click(Tree(1), Tree(1)->GetRootItem(), false);
    EXPECT_FALSE(File_Get(0).m_is_selected);
    EXPECT_TRUE(File_Get(1).m_is_selected);
    EXPECT_FALSE(File_Get(2).m_is_selected);
    EXPECT_EQ(Tree(0)->GetBackgroundColour(), Colour_Window());
    EXPECT_EQ(Tree(1)->GetBackgroundColour(), Colour_Marked());
    EXPECT_EQ(Tree(2)->GetBackgroundColour(), Colour_Window());

    Tree_Click(Tree(1), Tree_Find(Tree(1), "0 Wave 1"), true);
    EXPECT_FALSE(File_Get(1).m_is_selected);
    EXPECT_EQ(Tree(1)->GetBackgroundColour(), Colour_Window());

    // Marks survive a rebuild, and the new trees show them.
    Tree_Click(Tree(2), Tree(2)->GetRootItem(), false);
    Open({m_dir.File_Write("d.raw8", 10)});
    EXPECT_TRUE(File_Get(2).m_is_selected);
    EXPECT_EQ(Tree(2)->GetBackgroundColour(), Colour_Marked());
    // A click after the rebuild reaches the new trees only.
    Tree_Click(Tree(3), Tree(3)->GetRootItem(), false);
    EXPECT_FALSE(File_Get(2).m_is_selected);
    EXPECT_TRUE(File_Get(3).m_is_selected);
    EXPECT_EQ(Tree(2)->GetBackgroundColour(), Colour_Window());
}

// The selection never mixes the file item with wave items, whichever comes first.
TEST_F(FileTreeTest, SelectionKeepsToOneItemType)
{
    Open_Three();
    FileTreeCtrl *tree = Tree(1);
    const wxTreeItemId root = tree->GetRootItem();
    const wxTreeItemId wave_0 = Tree_Find(tree, "0 Wave 1");
    const wxTreeItemId wave_1 = Tree_Find(tree, "1 Wave 2");

    Tree_Click(tree, root, false);
    EXPECT_EQ(Tree_SelectedLabels(tree), (Labels{"File 1"}));
    Tree_Click(tree, wave_0, true);
    EXPECT_EQ(Tree_SelectedLabels(tree), (Labels{"File 1"}));

    // Waves first: the file item is refused, even by a plain click.
    tree->UnselectAll();
    Tree_Click(tree, wave_0, false);
    Tree_Click(tree, wave_1, true);
    EXPECT_EQ(Tree_SelectedLabels(tree), (Labels{"0 Wave 1", "1 Wave 2"}));
    Tree_Click(tree, root, true);
    EXPECT_EQ(Tree_SelectedLabels(tree), (Labels{"0 Wave 1", "1 Wave 2"}));
    Tree_Click(tree, root, false);
    EXPECT_EQ(Tree_SelectedLabels(tree), (Labels{"0 Wave 1", "1 Wave 2"}));

    // Once every wave is deselected the file item can be had.
    Tree_Click(tree, wave_0, true);
    Tree_Click(tree, wave_1, true);
    EXPECT_EQ(Tree_SelectedLabels(tree), Labels{});
    Tree_Click(tree, root, false);
    EXPECT_EQ(Tree_SelectedLabels(tree), (Labels{"File 1"}));
}

// The popup follows the first selected item, not the item under the mouse.
TEST_F(FileTreeTest, PopupMenuFollowsTheFirstSelectedItem)
{
    Open_Three();
    auto *tree = new PopupRecordingTree(File_Get(1), Project_Get(), m_frame->m_commands, Panel());
    const wxTreeItemId root = tree->GetRootItem();

    wxTreeEvent on_root(wxEVT_TREE_ITEM_MENU, tree, root);
    on_root.SetPoint(wxPoint(12, 7));

    tree->ProcessWindowEvent(on_root); // nothing selected: no menu
    EXPECT_TRUE(tree->m_shown.empty());

    Tree_Select(tree, {"File 1"});
    tree->ProcessWindowEvent(on_root);
    Tree_Select(tree, {"0 Wave 1", "1 Wave 2"});
    tree->ProcessWindowEvent(on_root);

    ASSERT_EQ(tree->m_shown.size(), 2u);
    EXPECT_EQ(tree->m_shown[0].title, "Menu for file");
    EXPECT_EQ(tree->m_shown[0].ids, (std::vector<int>{0, 1}));
    EXPECT_EQ(tree->m_shown[0].labels, (Labels{"Manage wave(s) (ins)", "Properties"}));
    EXPECT_EQ(tree->m_shown[0].helps, (Labels{"", ""}));
    EXPECT_EQ(tree->m_shown[0].point, wxPoint(12, 7));
    EXPECT_EQ(tree->m_shown[1].title, "Menu for wave");
    EXPECT_EQ(tree->m_shown[1].ids, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(tree->m_shown[1].labels, (Labels{"Remove wave(s) (del)", "Samples insert", "Samples remove"}));
    EXPECT_EQ(tree->m_shown[1].helps, (Labels{"", "", ""}));

    // A command chosen in the popup reaches the tree.
    tree->m_choose = FILE_TREE_CTRL_MENU__WAVES_REMOVE;
    Tree_Select(tree, {"1 Wave 2"});
    tree->ProcessWindowEvent(on_root);
    // The file has changed: its label says so until it is saved.
    EXPECT_EQ(Tree_Labels(tree), (Labels{"File 1 *", "0 Wave 1"}));
    EXPECT_EQ(File_Get(1).m_containing_waves_num, 1);

    // An item of a type the tree does not know: an error instead of a menu or a command.
    tree->m_shown.clear();
    tree->SetItemData(tree->GetRootItem(), new FileTreeItemData(7, 1));
    Tree_Select(tree, {"File 1 *"});
    MessageCapture messages;
    tree->ProcessWindowEvent(on_root);
    Key_Char(tree, WXK_INSERT);
    EXPECT_TRUE(tree->m_shown.empty());
    EXPECT_EQ(messages.Entries(),
              (std::vector<MessageCapture::Entry>{
                  {MessageLevel::Error, "FileTreeCtrl::OnItemRClick () :  item have unknown type 7"},
                  {MessageLevel::Error, "FileTreeCtrl::OnChar () :  wrong selected item 0 type 7"}}));
}

// Delete removes the selected waves, Insert on the file item opens the waves
// dialog; other combinations do nothing.
TEST_F(FileTreeTest, DeleteAndInsertKeys)
{
    Open_Three();
    FileTreeCtrl *tree = Tree(1);

    Tree_Select(tree, {"File 1"});
    Key_Char(tree, WXK_DELETE);
    EXPECT_EQ(Tree_Labels(tree), (Labels{"File 1", "0 Wave 1", "1 Wave 2"}));

    {
        ModalScript modal([](wxDialog *dialog) {
            EXPECT_EQ(dialog->GetTitle(), "Manage file waves");
            Button_Click(dialog, wxID_CANCEL);
        });
        Key_Char(tree, WXK_INSERT);
        EXPECT_EQ(modal.Shown(), 1);
    }
    EXPECT_EQ(Tree_Labels(tree), (Labels{"File 1", "0 Wave 1", "1 Wave 2"}));

    Tree_Select(tree, {"0 Wave 1"});
    Key_Char(tree, WXK_INSERT);
    EXPECT_EQ(Tree_Labels(tree), (Labels{"File 1", "0 Wave 1", "1 Wave 2"}));
    Key_Char(tree, WXK_DELETE);
    EXPECT_EQ(Tree_Labels(tree), (Labels{"File 1 *", "0 Wave 2"}));
    EXPECT_EQ(File_Get(1).m_containing_waves_num, 1);
    EXPECT_EQ(File_Get(1).m_info.channels_num, 1u);
    // The wave stays in the project.
    EXPECT_EQ(Project_Get().m_waves_num, 4u);
}

// The root never collapses.
TEST_F(FileTreeTest, RootRefusesToCollapse)
{
    Open_Three();
    FileTreeCtrl *tree = Tree(1);
    tree->Collapse(tree->GetRootItem());
    EXPECT_TRUE(tree->IsExpanded(tree->GetRootItem()));
}

// Samples commands need wave items: without any, a program error and no dialog.
// The file item among the selection is also reported by the toolkit's debug check.
TEST_F(FileTreeTest, SamplesCommandWithoutWavesIsAProgramError)
{
    Open_Three();
    FileTreeCtrl *tree = Tree(1);
    const MessageCapture::Entry no_waves{MessageLevel::ProgramError,
                                         "FileProperties::Waves_Samples_InsertRemove () :  no waves selected"};
    for (bool file_item : {false, true})
    {
        Tree_Select(tree, file_item ? std::vector<wxString>{"File 1"} : std::vector<wxString>{});
        MessageCapture messages;
        AssertCapture asserts;
        Menu_Choose(tree, file_item ? FILE_TREE_CTRL_MENU__SAMPLES_INSERT : FILE_TREE_CTRL_MENU__SAMPLES_REMOVE);
        EXPECT_EQ(messages.Entries(), std::vector<MessageCapture::Entry>{no_waves}) << file_item;
        EXPECT_EQ(asserts.m_conditions, file_item ? std::vector<std::string>{"item_data->m_type == "
                                                                             "FILE_TREE_CTRL_ITEM_TYPE__WAVE"}
                                                  : std::vector<std::string>{});
        EXPECT_TRUE(File_Get(1).m_selected_waves.empty());
    }
}

// Insertion into both waves of a stereo file, then removal from one, with the file
// information following when asked.
TEST_F(FileTreeTest, SamplesInsertAndRemoveOnTheSelectedWaves)
{
    Open_Three();
    FileTreeCtrl *tree = Tree(1);
    File &file = File_Get(1);
    Wave &wave_0 = *file.m_waves[0];
    Wave &wave_1 = *file.m_waves[1];
    const int32_t first = wave_0.m_data[0];

    Tree_Select(tree, {"0 Wave 1", "1 Wave 2"});
    {
        ModalScript modal([](wxDialog *dialog) {
            auto *samples = dynamic_cast<DialogSamples *>(dialog);
            ASSERT_NE(samples, nullptr);
            EXPECT_EQ(samples->GetTitle(), "Insert samples");
            EXPECT_EQ(samples->m_text_samples_total->GetValue(), "1000");
            Text_Type(samples->m_text_offset, "0");
            Text_Type(samples->m_text_count, "10");
            Button_Click(dialog, wxID_OK);
        });
        Menu_Choose(tree, FILE_TREE_CTRL_MENU__SAMPLES_INSERT);
    }
    EXPECT_EQ(wave_0.m_samples_num, 1010u);
    EXPECT_EQ(wave_1.m_samples_num, 1010u);
    EXPECT_EQ(wave_0.m_data[9], 0);
    EXPECT_EQ(wave_0.m_data[10], first);
    EXPECT_EQ(file.m_info.samples_num, 1010u);
    EXPECT_EQ(Tree_Labels(tree), (Labels{"File 1 *", "0 Wave 1", "1 Wave 2"}));

    // Remove everything after 100 from the first wave only, without updating the file.
    Tree_Select(tree, {"0 Wave 1"});
    {
        ModalScript modal([](wxDialog *dialog) {
            auto *samples = dynamic_cast<DialogSamples *>(dialog);
            ASSERT_NE(samples, nullptr);
            EXPECT_EQ(samples->GetTitle(), "Remove samples");
            Text_Type(samples->m_text_offset, "100");
            samples->m_check_update_file_info->SetValue(false);
            Button_Click(dialog, wxID_OK);
        });
        Menu_Choose(tree, FILE_TREE_CTRL_MENU__SAMPLES_REMOVE);
    }
    EXPECT_EQ(wave_0.m_samples_num, 100u);
    EXPECT_EQ(wave_1.m_samples_num, 1010u);
    EXPECT_EQ(file.m_info.samples_num, 1010u);

    // Different lengths: a number is needed, and a count past the end takes what remains.
    Tree_Select(tree, {"0 Wave 1", "1 Wave 2"});
    {
        ModalScript modal([](wxDialog *dialog) {
            auto *samples = dynamic_cast<DialogSamples *>(dialog);
            ASSERT_NE(samples, nullptr);
            EXPECT_EQ(samples->m_text_samples_total->GetValue(), "");
            Text_Type(samples->m_text_offset, "50");
            Text_Type(samples->m_text_count, "100");
            Button_Click(dialog, wxID_OK);
        });
        Menu_Choose(tree, FILE_TREE_CTRL_MENU__SAMPLES_REMOVE);
    }
    EXPECT_EQ(wave_0.m_samples_num, 50u);
    EXPECT_EQ(wave_1.m_samples_num, 910u);
    EXPECT_EQ(file.m_info.samples_num, 910u);

    // Cancel changes nothing.
    {
        ModalScript modal([](wxDialog *dialog) { Button_Click(dialog, wxID_CANCEL); });
        Menu_Choose(tree, FILE_TREE_CTRL_MENU__SAMPLES_INSERT);
    }
    EXPECT_EQ(wave_0.m_samples_num, 50u);
}

// A wave that stands twice in a file is changed once by one command.
TEST_F(FileTreeTest, AWaveTwiceInAFileIsChangedOnce)
{
    Open({m_dir.File_Write("a.raw16", 200)});
    File &file = File_Get(0);
    ASSERT_TRUE(file.Wave_Add(1, file.m_waves[0]));
    FileTreeCtrl *tree = Tree(0);
    tree->Rebuild();
    EXPECT_EQ(Tree_Labels(tree), (Labels{"File 0", "0 Wave 0", "1 Wave 0"}));
    Tree_Select(tree, {"0 Wave 0", "1 Wave 0"});
    ModalScript modal([](wxDialog *dialog) {
        auto *samples = dynamic_cast<DialogSamples *>(dialog);
        ASSERT_NE(samples, nullptr);
        Text_Type(samples->m_text_count, "5");
        Button_Click(dialog, wxID_OK);
    });
    Menu_Choose(tree, FILE_TREE_CTRL_MENU__SAMPLES_INSERT);
    EXPECT_EQ(file.m_waves[0]->m_samples_num, 105u);
}

// Properties from the file's popup command: the dialog edits the tree's file.
TEST_F(FileTreeTest, PropertiesCommandEditsTheTreesFile)
{
    Open_Three();
    ModalScript modal([](wxDialog *dialog) {
        EXPECT_EQ(dialog->GetTitle(), "File properties");
        Button_Click(dialog, wxID_CANCEL);
    });
    Tree_Select(Tree(1), {"File 1"});
    Menu_Choose(Tree(1), FILE_TREE_CTRL_MENU__PROPERTIES);
    EXPECT_EQ(modal.Shown(), 1);
}
