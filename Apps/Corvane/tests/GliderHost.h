#pragma once
// A dialog holding parameter gliders on its items, as a page holds them: each constructed with
// its controller, channel and mode, attached to the next glider item, its range set up by the
// test.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "Framework.h"
#include "controls/ParameterGliders.h"
#include "host_ids.h"

struct GliderItem
{
    GliderKind kind;
    int channel;
    int mode;
};

// Every parameter glider class once, on the channel and mode a page constructs it with.
std::vector<GliderItem> AllParameterGliders();
// A new glider of the class of that kind.
std::unique_ptr<CQMGlider> MakeParameterGlider(CQM417Controller* pController, const GliderItem& item);
// The class name, for messages.
std::string GliderName(GliderKind kind);

class CParameterGliderHost : public CDialog
{
public:
    CParameterGliderHost(CQM417Controller* pController, const std::vector<GliderItem>& items);
    ~CParameterGliderHost() override;

    // Creates the dialog (hidden); FALSE when it could not be.
    bool Open();
    CQMGlider& Glider(size_t index) { return *m_gliders[index]; }
    // The first glider of that kind.
    CQMGlider& Glider(GliderKind kind);
    template <typename T>
    T& As(GliderKind kind)
    {
        return dynamic_cast<T&>(Glider(kind));
    }
    size_t Count() const { return m_gliders.size(); }

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    std::vector<std::unique_ptr<CQMGlider>> m_gliders;
};
