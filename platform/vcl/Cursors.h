#pragma once
// The mouse cursors a control or the screen asks for. Without a screen nothing is shown: the
// choice is kept, so tests and sessions can read which cursor the user would see.

using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crHSplit = -14;
constexpr TCursor crHandPoint = -21;
