#pragma once
// Parameter gliders on their host dialog over an open amplifier, with a registry root of the
// test's own, so that stored sensitivities never reach another run.
#include <memory>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "GliderHost.h"

class GliderTest : public ControllerTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A host with those gliders (every class by default), created; ranges not yet set up.
    CParameterGliderHost& OpenHost(const std::vector<GliderItem>& items = AllParameterGliders());
    void CloseHost() { m_host.reset(); }
    // The host's glider of that kind, its range set up.
    CQMGlider& SetUpGlider(GliderKind kind);
    template <typename T>
    T& SetUpGlider(GliderKind kind)
    {
        return dynamic_cast<T&>(SetUpGlider(kind));
    }
    // Text of a position with units.
    static std::string Text(CQMGlider& glider, int pos);

    std::unique_ptr<CParameterGliderHost> m_host;
    std::string m_root;
};
