// Every forwarded driver function, called through the controller with one bad argument at a
// time: the driver judges the arguments by position, the test names them by their names in the
// controller's list, so a wrapper that swaps or drops an argument shows as a wrong error.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "controller/ControllerCallMacros.h"
#include "ControllerTestSupport.h"

namespace {

enum class Bad
{
    None,
    Channel,  // channel or output 2
    Mode,     // mode 6
    Meter     // meter 4
};

// Arguments made from the parameter's type and name: valid ones, or the one bad argument asked
// for. Every out-pointer points into one scratch area large enough for any record.
class Arguments
{
public:
    Arguments(Bad bad, const std::string& appKey) : m_bad(bad), m_appKey(appKey)
    {
        memset(m_scratch, 0, sizeof m_scratch);
    }

    template <typename T>
    T Get(const char* name);

private:
    bool Is(const char* name, const char* what) const { return strcmp(name, what) == 0; }

    Bad m_bad;
    std::string m_appKey;
    alignas(8) char m_scratch[4096];
};

template <>
UINT Arguments::Get<UINT>(const char* name)
{
    if (Is(name, "uChannel") || Is(name, "uOutput"))
        return m_bad == Bad::Channel ? 2 : 0;
    if (Is(name, "uMode"))
        return m_bad == Bad::Mode ? 6 : TSC_MODE_ICLAMP;
    if (Is(name, "uMeter"))
        return m_bad == Bad::Meter ? 4 : 0;
    if (Is(name, "uBufSize"))
        return 64;
    return 0;
}

template <>
BOOL Arguments::Get<BOOL>(const char*)
{
    return FALSE;
}

template <>
double Arguments::Get<double>(const char*)
{
    return 0.0;
}

template <>
const char* Arguments::Get<const char*>(const char* name)
{
    return Is(name, "pszAppKey") ? m_appKey.c_str() : TSC_CONFIG_DEFAULT;
}

template <typename T>
T Arguments::Get(const char* name)
{
    static_assert(std::is_pointer<T>::value, "an argument type the table does not know");
    // A table asked for without a buffer gives its length only.
    if (Is(name, "pdTable"))
        return nullptr;
    return reinterpret_cast<T>(m_scratch);
}

struct Wrapper
{
    const char* name;
    BOOL (*call)(CQM417Controller& controller, Arguments& arguments);
    std::vector<std::string> parameters;
};

#define TEST_ARGUMENT(type, name) arguments.Get<type>(#name)
#define TEST_PARAMETER_NAME(type, name) #name
#define CONTROLLER_CALL(name, ...)                                                      \
    {#name,                                                                             \
     [](CQM417Controller& controller, Arguments& arguments) {                          \
         (void)arguments;                                                               \
         return controller.name(CONTROLLER_MAP(TEST_ARGUMENT, __VA_ARGS__));           \
     },                                                                                 \
     {CONTROLLER_MAP(TEST_PARAMETER_NAME, __VA_ARGS__)}},
#define CONTROLLER_NOTIFYING_CALL(name, hint, hintChannel, hintMode, telegraph, ...) \
    CONTROLLER_CALL(name, __VA_ARGS__)

const Wrapper kWrappers[] = {
#include "controller/ControllerCalls.h"
};

#undef CONTROLLER_CALL
#undef CONTROLLER_NOTIFYING_CALL

// Arguments the driver takes but does not judge: every scaled-output setting but the signal
// (and the cache) holds for any mode value, and the signal table is the same for every output
// and mode. A swap with another argument still shows through the one it does judge.
const struct
{
    const char* wrapper;
    const char* parameter;
} kNotJudged[] = {
    {"GetScaledOutputSignalTable", "uOutput"},
    {"GetScaledOutputSignalTable", "uMode"},
    {"GetScaledOutputLPFType", "uMode"},     {"SetScaledOutputLPFType", "uMode"},
    {"GetScaledOutputZeroEnable", "uMode"},  {"SetScaledOutputZeroEnable", "uMode"},
    {"GetScaledOutputGain", "uMode"},        {"SetScaledOutputGain", "uMode"},
    {"GetScaledOutputLPF", "uMode"},         {"SetScaledOutputLPF", "uMode"},
    {"GetScaledOutputHPF", "uMode"},         {"SetScaledOutputHPF", "uMode"},
    {"GetScaledOutputZeroLevel", "uMode"},   {"SetScaledOutputZeroLevel", "uMode"},
    {"GetScaledOutputZeroRange", "uMode"},   {"GetScaledOutputGainTable", "uMode"},
    {"GetScaledOutputLPFTable", "uMode"},    {"GetScaledOutputHPFTable", "uMode"},
    {"GetScaledOutputSignal", "uMode"},      {"AutoScaledOutputZero", "uMode"},
    {"GetAudioSignal", "uMode"},             {"SetAudioSignal", "uMode"},
};

bool Takes(const Wrapper& wrapper, const char* parameter)
{
    for (const auto& exception : kNotJudged) {
        if (strcmp(exception.wrapper, wrapper.name) == 0 && strcmp(exception.parameter, parameter) == 0)
            return false;
    }
    for (const std::string& name : wrapper.parameters) {
        if (name == parameter)
            return true;
    }
    return false;
}

class ControllerCalls : public ControllerTest
{
};

TEST_P(ControllerCalls, OneBadArgumentGivesTheDriversError)
{
    OpenAmplifier();
    const struct
    {
        Bad bad;
        const char* parameters[2];
        int error;
    } cases[] = {
        {Bad::Channel, {"uChannel", "uOutput"}, TSC_ERROR_INVALID_CHANNEL},
        {Bad::Mode, {"uMode", nullptr}, TSC_ERROR_INVALID_MODE},
        {Bad::Meter, {"uMeter", nullptr}, TSC_ERROR_INVALID_METER},
    };
    int checked = 0;
    for (const Wrapper& wrapper : kWrappers) {
        for (const auto& c : cases) {
            bool takes = false;
            for (const char* parameter : c.parameters)
                takes = takes || (parameter != nullptr && Takes(wrapper, parameter));
            if (!takes)
                continue;
            ++checked;
            Arguments arguments(c.bad, m_appKey);
            m_controller.SetLastError(0);
            EXPECT_FALSE(wrapper.call(m_controller, arguments)) << wrapper.name;
            EXPECT_EQ(m_controller.GetLastError(), c.error) << wrapper.name;
        }
    }
    EXPECT_GT(checked, 130);
}

// A success leaves whatever error was there; a failure replaces it with the driver's code.
TEST_P(ControllerCalls, NoWrapperClearsTheError)
{
    if (Simulated())
        GTEST_SKIP() << "an open of the simulated amplifier per wrapper takes minutes";
    const int kEarlier = 4711;
    int succeeded = 0;
    for (const Wrapper& wrapper : kWrappers) {
        // Each call on a freshly opened amplifier: closing and resetting are in the list too.
        OpenAmplifier();
        Arguments arguments(Bad::None, m_appKey);
        m_controller.SetLastError(kEarlier);
        BOOL result = wrapper.call(m_controller, arguments);
        if (result) {
            ++succeeded;
            EXPECT_EQ(m_controller.GetLastError(), kEarlier) << wrapper.name;
        } else {
            EXPECT_NE(m_controller.GetLastError(), kEarlier) << wrapper.name;
            EXPECT_NE(m_controller.GetLastError(), 0) << wrapper.name;
        }
    }
    EXPECT_GT(succeeded, 100);
}

TEST_P(ControllerCalls, MeterSignalNamesTheChannelOnlyInTheNotification)
{
    OpenAmplifier();
    CRecordingClient client(m_controller);
    EXPECT_TRUE(m_controller.SetMeterSignal(0, 3, 2, TSC_MODE_ICLAMP));
    UINT signal = 99;
    EXPECT_TRUE(m_controller.GetMeterSignal(0, &signal, 2, TSC_MODE_ICLAMP));
    EXPECT_EQ(signal, 3u);
    EXPECT_FALSE(m_controller.SetMeterSignal(4, 3, 0, TSC_MODE_ICLAMP));
    EXPECT_EQ(m_controller.GetLastError(), TSC_ERROR_INVALID_METER);
    EXPECT_FALSE(m_controller.GetMeterSignal(4, &signal, 0, TSC_MODE_ICLAMP));
    EXPECT_EQ(m_controller.GetLastError(), TSC_ERROR_INVALID_METER);
    EXPECT_EQ(client.m_updates, (std::vector<Update>{{HINT_METER_SIGNAL, 2, TSC_MODE_ICLAMP},
                                                     {HINT_METER_SIGNAL, 0, TSC_MODE_ICLAMP}}));
}

TEST_P(ControllerCalls, MeterRecordIsKeptWhateverTheResult)
{
    OpenAmplifier();
    TSC_MeterData data;
    memset(&data, 0, sizeof data);
    ASSERT_TRUE(m_controller.AcquireMeterData(&data));
    TSC_MeterData kept;
    memset(&kept, 0x5A, sizeof kept);
    m_controller.GetMeterData(&kept);
    EXPECT_EQ(memcmp(&kept, &data, sizeof data), 0);
    EXPECT_EQ(kept.bHeadstage1, TRUE);

    if (!Simulated())
        return;
    // A meter frame the amplifier does not send: the caller's record, as the driver left it, is
    // kept.
    Sim("set serial=" + m_serial + ";timeouts=10");
    memset(&data, 0x33, sizeof data);
    EXPECT_FALSE(m_controller.AcquireMeterData(&data));
    EXPECT_NE(m_controller.GetLastError(), 0);
    m_controller.GetMeterData(&kept);
    EXPECT_EQ(memcmp(&kept, &data, sizeof data), 0);
    Sim("set serial=" + m_serial + ";timeouts=0");
}

INSTANTIATE_TEST_SUITE_P(Amplifiers, ControllerCalls,
                         ::testing::Values(Amplifier::Demo, Amplifier::Simulated), AmplifierName);

}  // namespace
