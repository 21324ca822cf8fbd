#pragma once
// A growable list of object pointers (pages of a dialog, or the buttons of a group) with a
// checked index for button groups.
#include <windows.h>

#include <vector>

class TDM_PtrList {
public:
    BOOL Add(void* element);
    // 0 for a negative index or one above the count; the count appends.
    BOOL Insert(int index, void* element);
    void* Get(int index) const;
    void* RemoveAt(int index);
    BOOL Remove(void* element);
    int GetCount() const { return (int)m_elements.size(); }
    // The elements are TDM_Control objects for these two.
    int ShowAll(int showCommand);
    int EnableAll(BOOL enable);
    // The elements are TDM_Button objects for these three: the one at the index is checked,
    // every other unchecked (an index equal to the count unchecks all).
    void SetCheckedIndex(int index);
    void ApplyChecked();
    int GetCheckedIndex() const;

private:
    std::vector<void*> m_elements;
    int m_checkedIndex = 0;
};
