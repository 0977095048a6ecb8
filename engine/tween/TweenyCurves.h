#pragma once
// The one include of Tweeny: its headers use uint16_t without including <cstdint>, which g++ 12
// rejects unless <cstdint> comes first. Only Easing.cpp includes this.
#include <cstdint>
// clang-format off
#include <tweeny.h>
// clang-format on
