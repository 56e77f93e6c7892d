#pragma once
// The password history as the dialogs show it: the main window's list and
// the command-line dialog's password combo box, top entry first.

#include <string>
#include <vector>

class CListBox;
class CComboBox;

// Moves password to the top of the list (RecordPass of HistoryFile.h).
void RecordPass(CListBox& list, const std::wstring& password);
void RecordPass(CComboBox& combo, const std::wstring& password);

// Entries of the list, top first.
std::vector<std::wstring> EntriesOf(const CListBox& list);
std::vector<std::wstring> EntriesOf(const CComboBox& combo);
