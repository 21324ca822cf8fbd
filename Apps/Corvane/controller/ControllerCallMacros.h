#pragma once
// Expands the entries of ControllerCalls.h: each (type, name) pair becomes a parameter of the
// controller's operation and an argument of the driver call, in the order written there.

#define CONTROLLER_CAT_(a, b) a##b
#define CONTROLLER_CAT(a, b) CONTROLLER_CAT_(a, b)
#define CONTROLLER_NTH_(_0, _1, _2, _3, _4, _5, _6, n, ...) n
#define CONTROLLER_COUNT(...) CONTROLLER_NTH_(_ __VA_OPT__(,) __VA_ARGS__, 6, 5, 4, 3, 2, 1, 0)

#define CONTROLLER_MAP_0(f)
#define CONTROLLER_MAP_1(f, a) f a
#define CONTROLLER_MAP_2(f, a, ...) f a, CONTROLLER_MAP_1(f, __VA_ARGS__)
#define CONTROLLER_MAP_3(f, a, ...) f a, CONTROLLER_MAP_2(f, __VA_ARGS__)
#define CONTROLLER_MAP_4(f, a, ...) f a, CONTROLLER_MAP_3(f, __VA_ARGS__)
#define CONTROLLER_MAP_5(f, a, ...) f a, CONTROLLER_MAP_4(f, __VA_ARGS__)
#define CONTROLLER_MAP_6(f, a, ...) f a, CONTROLLER_MAP_5(f, __VA_ARGS__)
#define CONTROLLER_MAP(f, ...) \
    CONTROLLER_CAT(CONTROLLER_MAP_, CONTROLLER_COUNT(__VA_ARGS__))(f __VA_OPT__(,) __VA_ARGS__)

#define CONTROLLER_PARAMETER(type, name) type name
#define CONTROLLER_ARGUMENT(type, name) name

// "type a, type b" and "a, b"
#define CONTROLLER_PARAMETERS(...) CONTROLLER_MAP(CONTROLLER_PARAMETER, __VA_ARGS__)
#define CONTROLLER_ARGUMENTS(...) CONTROLLER_MAP(CONTROLLER_ARGUMENT, __VA_ARGS__)
