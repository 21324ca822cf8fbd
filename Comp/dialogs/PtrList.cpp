/*
 * Keeps untyped pointers in order and runs show, enable and check operations over them by casting
 * each one. The list owns nothing: removing an element or destroying the list leaves the object
 * alive. The casts are unchecked, so the caller must store only objects of the type that the
 * methods it calls expect.
 */
#include "PtrList.h"

#include "Button.h"

#include <algorithm>

BOOL TDM_PtrList::Add(void* element)
{
    m_elements.push_back(element);
    return TRUE;
}

BOOL TDM_PtrList::Insert(int index, void* element)
{
    if (index < 0 || index > GetCount())
        return FALSE;
    m_elements.insert(m_elements.begin() + index, element);
    return TRUE;
}

void* TDM_PtrList::Get(int index) const
{
    return index >= 0 && index < GetCount() ? m_elements[index] : NULL;
}

void* TDM_PtrList::RemoveAt(int index)
{
    if (index < 0 || index >= GetCount())
        return NULL;
    void* element = m_elements[index];
    m_elements.erase(m_elements.begin() + index);
    return element;
}

BOOL TDM_PtrList::Remove(void* element)
{
    // Only the first match goes; a pointer added twice stays in the list once.
    auto it = std::find(m_elements.begin(), m_elements.end(), element);
    if (it == m_elements.end())
        return FALSE;
    m_elements.erase(it);
    return TRUE;
}

int TDM_PtrList::ShowAll(int showCommand)
{
    for (void* element : m_elements)
        static_cast<TDM_Control*>(element)->Show(showCommand);
    return GetCount();
}

int TDM_PtrList::EnableAll(BOOL enable)
{
    for (void* element : m_elements)
        static_cast<TDM_Control*>(element)->Enable(enable);
    return GetCount();
}

void TDM_PtrList::SetCheckedIndex(int index)
{
    m_checkedIndex = index;
    ApplyChecked();
}

void TDM_PtrList::ApplyChecked()
{
    // The stored index does not follow insertions or removals, so it is checked against the
    // current count here; outside it, the buttons keep their state.
    if (m_checkedIndex < 0 || m_checkedIndex > GetCount())
        return;
    for (int i = 0; i < GetCount(); ++i)
        static_cast<TDM_Button*>(m_elements[i])->SetCheckState(i == m_checkedIndex ? 1 : 0);
}

int TDM_PtrList::GetCheckedIndex() const
{
    // Asks the buttons themselves, since a click can change them without touching m_checkedIndex.
    // The result is also 0 when no button is checked.
    for (int i = 0; i < GetCount(); ++i)
        if (static_cast<TDM_Button*>(m_elements[i])->GetCheckState() != 0)
            return i;
    return 0;
}
