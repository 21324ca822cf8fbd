#pragma once
// Shown when the manual cannot be opened because no program reads PDF files: a link to the
// download page of a PDF reader.
#include "controls/StaticLink.h"
#include "Framework.h"

class CNoPdfReader : public CDialog
{
public:
    explicit CNoPdfReader(CWnd* pParent = NULL);

    BOOL OnInitDialog() override;

    CStaticLink m_link;
};
