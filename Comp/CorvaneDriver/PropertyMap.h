#pragma once
// The properties of one set, by id in ascending order, with a cursor for First/Next walks.
#include "Property.h"

#include <map>

class CPropertyMap {
public:
    CPropertyMap() : m_cursor(m_items.end()) {}
    CPropertyMap(const CPropertyMap&) = delete;
    CPropertyMap& operator=(const CPropertyMap&) = delete;

    void Clear();
    // FALSE when the id is already present (the map keeps its property).
    BOOL Insert(int id, const CProperty& property);
    CProperty* Find(int id);
    // The property of the lowest id, NULL when the map is empty.
    CProperty* First();
    // The next property in ascending id, NULL at the end.
    CProperty* Next();
    size_t GetCount() const { return m_items.size(); }

private:
    typedef std::map<int, CProperty> Items;
    Items m_items;
    Items::iterator m_cursor;
};
