/*
 * Keeps the declared variables in one singly linked list, appending at the tail and removing by
 * id. No lock is taken, so callers must not use it from two threads at once.
 */
#include "VariableList.h"

#include <new>

#include "StrUtil.h"

namespace {
DialbankVariable* g_head = NULL;
}

DialbankVariable* DialbankVariableHead()
{
    return g_head;
}

DialbankVariable* WINAPI TSHWCP_UI_AddVariable(int id, int kind, int page, const char* name)
{
    DialbankVariable* variable = new (std::nothrow) DialbankVariable();
    if (variable == NULL)
        return NULL;
    variable->id = id;
    variable->kind = kind;
    variable->page = page;
    TSU_StrCopy(variable->name, name != NULL ? name : "", sizeof variable->name);
    // Walks the links rather than the records, so an empty list needs no special case: tail then
    // points at g_head.
    DialbankVariable** tail = &g_head;
    while (*tail != NULL)
        tail = &(*tail)->next;
    *tail = variable;
    return variable;
}

void WINAPI TSHWCP_UI_RemoveVariable(int id)
{
    for (DialbankVariable** link = &g_head; *link != NULL; link = &(*link)->next) {
        if ((*link)->id == id) {
            DialbankVariable* found = *link;
            *link = found->next;
            delete found;
            return;
        }
    }
}
