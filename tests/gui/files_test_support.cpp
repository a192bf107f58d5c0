/*
 * Builds PCM WAVE files byte by byte, plays user input into toolkit controls, and reads lists,
 * trees and static texts back as UTF-8 strings that tests can compare. Input goes in as hand-made
 * events through ProcessWindowEvent, which runs the handlers before it returns, so a test can
 * check the outcome on its next line. The tree readers share one recursive walk. Nothing is kept
 * between calls.
 */
#include "files_test_support.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

#include "app/file_tree_ctrl.h"
#include "gui_test_support.h"

namespace {

// Appends the lowest `size` bytes of the value, low byte first, whatever the host's byte order:
// 44100 (0xAC44) in 4 bytes gives 44 AC 00 00. Higher bytes are dropped.
void Le_Put(std::vector<uint8_t> &bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

// Takes the item before its children, depth first. The filter holds back only the label, not the
// descent, so a selected child of an unselected parent is still found.
void Tree_Collect(const FileTreeCtrl *tree, const wxTreeItemId &item, bool selected_only,
                  std::vector<std::string> &labels)
{
    if (!selected_only || tree->IsSelected(item))
        labels.push_back(tree->GetItemText(item).utf8_string());
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
         child = tree->GetNextChild(item, cookie))
        Tree_Collect(tree, child, selected_only, labels);
}

} // namespace

std::vector<uint8_t> Wav_Bytes(uint16_t channels, uint16_t bits, uint32_t rate, uint32_t frames)
{
    // Bytes per frame over all channels: 2 channels of 16 bits give 4, so 300 frames make 1200
    // bytes of data.
    const uint32_t block = uint32_t(channels) * bits / 8;
    const uint32_t data_size = block * frames;
    std::vector<uint8_t> bytes;
    for (char c : std::string("RIFF"))
        bytes.push_back(uint8_t(c));
    // The RIFF size leaves out its own 8-byte chunk header: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36.
    Le_Put(bytes, 36 + data_size, 4);
    for (char c : std::string("WAVEfmt "))
        bytes.push_back(uint8_t(c));
    Le_Put(bytes, 16, 4);
    // Format tag 1 is integer PCM.
    Le_Put(bytes, 1, 2);
    Le_Put(bytes, channels, 2);
    Le_Put(bytes, rate, 4);
    Le_Put(bytes, block * rate, 4);
    Le_Put(bytes, block, 2);
    Le_Put(bytes, bits, 2);
    for (char c : std::string("data"))
        bytes.push_back(uint8_t(c));
    Le_Put(bytes, data_size, 4);
    for (uint32_t f = 0; f < frames; ++f)
        for (uint16_t c = 0; c < channels; ++c)
        {
            // Channel 0 runs 1000, 1007, 1014 and channel 1 starts at 2000, so swapped channels or
            // shifted frames show up in a comparison. With 8 bits only the low byte stays: 2000
            // becomes 208.
            const uint32_t value = (c + 1) * 1000 + f * 7;
            Le_Put(bytes, bits == 8 ? value & 0xFF : value, bits / 8);
        }
    return bytes;
}

std::string Wav_Write(const TempDir &dir, const std::string &name, uint16_t channels, uint16_t bits, uint32_t rate,
                      uint32_t frames)
{
    const std::vector<uint8_t> bytes = Wav_Bytes(channels, bits, rate, frames);
    return dir.File_Write(name, bytes.size(), [&bytes](size_t i) { return bytes[i]; });
}

void Choice_Select(wxChoice *choice, int selection)
{
    // SetSelection sends no event, so the handlers run only through the one built below.
    choice->SetSelection(selection);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetInt(selection);
    event.SetString(choice->GetString(unsigned(selection)));
    event.SetEventObject(choice);
    choice->ProcessWindowEvent(event);
}

void Combo_Type(wxComboBox *combo, const wxString &text)
{
    // ChangeValue, unlike SetValue, sends no text event; the handlers would otherwise run twice.
    combo->ChangeValue(text);
    wxCommandEvent event(wxEVT_TEXT, combo->GetId());
    event.SetString(text);
    event.SetEventObject(combo);
    combo->ProcessWindowEvent(event);
}

void List_SelectOnly(wxListBox *list, const std::vector<int> &entries)
{
    // In a multiple-selection list SetSelection adds to what is already selected.
    list->DeselectAll();
    for (int entry : entries)
        list->SetSelection(entry);
}

std::vector<std::string> List_Entries(const wxListBox *list)
{
    std::vector<std::string> entries;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        entries.push_back(list->GetString(i).utf8_string());
    return entries;
}

void Key_Char(wxWindow *window, int key_code)
{
    wxKeyEvent event(wxEVT_CHAR);
    event.m_keyCode = key_code;
    event.SetId(window->GetId());
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
}

void Tree_Click(FileTreeCtrl *tree, const wxTreeItemId &item, bool ctrl)
{
    // Item positions are worked out when the tree is idle.
    wxTheApp->ProcessIdle();
    wxRect rect;
    // A failed assertion leaves only this function; the calling test goes on without the click.
    ASSERT_TRUE(tree->GetBoundingRect(item, rect, true)) << tree->GetItemText(item);
    const wxPoint point = rect.GetPosition() + wxSize(rect.width / 2, rect.height / 2);
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
    {
        wxMouseEvent event(type);
        event.SetPosition(point);
        event.SetControlDown(ctrl);
        // The button counts as held during the press and no longer at the release.
        event.SetLeftDown(type == wxEVT_LEFT_DOWN);
        event.SetEventObject(tree);
        event.SetId(tree->GetId());
        tree->ProcessWindowEvent(event);
    }
}

std::vector<std::string> Tree_Labels(const FileTreeCtrl *tree)
{
    std::vector<std::string> labels;
    if (tree->GetRootItem().IsOk())
        Tree_Collect(tree, tree->GetRootItem(), false, labels);
    return labels;
}

std::vector<std::string> Tree_SelectedLabels(const FileTreeCtrl *tree)
{
    std::vector<std::string> labels;
    if (tree->GetRootItem().IsOk())
        Tree_Collect(tree, tree->GetRootItem(), true, labels);
    return labels;
}

// Looks at the root and its direct children only; the first match wins. An empty tree gives back
// its invalid root.
wxTreeItemId Tree_Find(const FileTreeCtrl *tree, const wxString &label)
{
    const wxTreeItemId root = tree->GetRootItem();
    if (!root.IsOk() || tree->GetItemText(root) == label)
        return root;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(root, cookie); child.IsOk();
         child = tree->GetNextChild(root, cookie))
        if (tree->GetItemText(child) == label)
            return child;
    return wxTreeItemId();
}

std::vector<std::string> StaticTexts(const wxWindow *window)
{
    std::vector<std::string> labels;
    // Texts nested in inner panels are not reached.
    for (const wxWindow *child : window->GetChildren())
        if (auto *text = dynamic_cast<const wxStaticText *>(child))
            labels.push_back(text->GetLabel().utf8_string());
    return labels;
}
