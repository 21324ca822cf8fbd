/*
 * Keeps properties in an ordered map and walks them with one shared cursor: First restarts the
 * walk, so walks cannot be nested, and Next at the end keeps returning NULL.
 */
#include "PropertyMap.h"

void CPropertyMap::Clear()
{
    m_items.clear();
    m_cursor = m_items.end();
}

BOOL CPropertyMap::Insert(int id, const CProperty& property)
{
    return m_items.emplace(id, property).second ? TRUE : FALSE;
}

CProperty* CPropertyMap::Find(int id)
{
    Items::iterator it = m_items.find(id);
    return it == m_items.end() ? NULL : &it->second;
}

CProperty* CPropertyMap::First()
{
    m_cursor = m_items.begin();
    return m_cursor == m_items.end() ? NULL : &m_cursor->second;
}

CProperty* CPropertyMap::Next()
{
    if (m_cursor == m_items.end())
        return NULL;
    ++m_cursor;
    return m_cursor == m_items.end() ? NULL : &m_cursor->second;
}
