/*
 * Saves and restores the Screen-wide cursor; nested guards must end innermost first.
 */
#include "controls/HourGlassCursor.h"

#include "platform/vcl/TScreen.h"

HourGlassCursor::HourGlassCursor() : m_previous(Screen->Cursor()) { Screen->SetCursor(crHourGlass); }

HourGlassCursor::~HourGlassCursor() { Screen->SetCursor(m_previous); }
