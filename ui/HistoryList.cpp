/*
 * Keeps the password history shown in either a list box or a combo box. One template per task
 * serves both controls, and the EntryText overloads choose how an entry's text is read.
 */
#include "ui/HistoryList.h"

#include "framework/CComboBox.h"
#include "framework/CListBox.h"

namespace {

std::wstring EntryText(const CListBox& list, int i) { return list.GetTextW(i); }
std::wstring EntryText(const CComboBox& combo, int i) { return combo.GetLBTextW(i); }

template <class List> void RecordPassIn(List& list, const std::wstring& password)
{
    // An empty password leaves the list unchanged.
    if (password.empty()) return;
    const int count = list.GetCount();
    for (int i = 0; i < count; ++i) {
        // Only the first equal entry is removed before the insert, so a password that was listed
        // once stays listed once.
        if (EntryText(list, i) == password) {
            list.DeleteString(i);
            break;
        }
    }
    // The password always goes to index 0: [b, a, c] recording a gives [a, b, c], and recording d
    // gives [d, b, a, c].
    list.InsertString(0, password.c_str());
}

template <class List> std::vector<std::wstring> EntriesIn(const List& list)
{
    std::vector<std::wstring> entries;
    for (int i = 0; i < list.GetCount(); ++i) entries.push_back(EntryText(list, i));
    return entries;
}

} // namespace

void RecordPass(CListBox& list, const std::wstring& password) { RecordPassIn(list, password); }
void RecordPass(CComboBox& combo, const std::wstring& password) { RecordPassIn(combo, password); }
std::vector<std::wstring> EntriesOf(const CListBox& list) { return EntriesIn(list); }
std::vector<std::wstring> EntriesOf(const CComboBox& combo) { return EntriesIn(combo); }
