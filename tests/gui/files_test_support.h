#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

class FileTreeCtrl;
class TempDir;
class wxChoice;
class wxComboBox;
class wxListBox;
class wxTreeItemId;
class wxWindow;

// The bytes of a canonical RIFF WAVE file of `frames` frames; sample j of channel c
// is a value that differs per channel and per frame.
std::vector<uint8_t> Wav_Bytes(uint16_t channels, uint16_t bits, uint32_t rate, uint32_t frames);
// Writes such a file into `dir`; returns its full path.
std::string Wav_Write(const TempDir &dir, const std::string &name, uint16_t channels, uint16_t bits, uint32_t rate,
                      uint32_t frames);

// A choice made the way the user makes it: the selection, then the event.
void Choice_Select(wxChoice *choice, int selection);
// Text typed into a combo box's field: the new text, then the text event.
void Combo_Type(wxComboBox *combo, const wxString &text);
// Selects exactly the given entries of a list box.
void List_SelectOnly(wxListBox *list, const std::vector<int> &entries);
// The entries of a list box, in order.
std::vector<std::string> List_Entries(const wxListBox *list);
// A character typed while `window` has the focus.
void Key_Char(wxWindow *window, int key_code);

// A left click on an item of a tree, with or without Ctrl, as the mouse sends it.
void Tree_Click(FileTreeCtrl *tree, const wxTreeItemId &item, bool ctrl);
// The labels of the tree's items, root first, in display order.
std::vector<std::string> Tree_Labels(const FileTreeCtrl *tree);
// The labels of the selected items, in display order.
std::vector<std::string> Tree_SelectedLabels(const FileTreeCtrl *tree);
// The item labelled `label`; invalid when there is none.
wxTreeItemId Tree_Find(const FileTreeCtrl *tree, const wxString &label);
// The labels of the static texts that are direct children of `window`, in creation order.
std::vector<std::string> StaticTexts(const wxWindow *window);
