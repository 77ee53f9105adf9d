/*
 * Fills the record of window frame sizes and fonts from fixed values, except for the message font,
 * which tests can replace. Tests can also switch the query off, and it then fails before touching
 * the record.
 */
#include "platform/win/SystemParameters.h"

#include "platform/win/Fonts.h"

#include <cstring>

namespace {

LOGFONTW g_message_font = win::make_font(u"Tahoma", -11);
bool g_available = true;

}

BOOL SystemParametersInfoW(UINT action, UINT uiParam, void* param, UINT winIni)
{
    (void)uiParam;
    (void)winIni;
    if (action != SPI_GETNONCLIENTMETRICS || param == nullptr || !g_available)
        return FALSE;
    auto* metrics = static_cast<NONCLIENTMETRICSW*>(param);
    // Checked before anything is written, so a caller with a record of another size does not have
    // memory beyond it overwritten.
    if (metrics->cbSize != sizeof(NONCLIENTMETRICSW))
        return FALSE;
    *metrics = NONCLIENTMETRICSW{};
    // Clearing the record also wiped the size, so it is set again.
    metrics->cbSize = sizeof(NONCLIENTMETRICSW);
    metrics->iBorderWidth = 1;
    metrics->iScrollWidth = metrics->iScrollHeight = 17;
    metrics->iCaptionWidth = metrics->iCaptionHeight = 23;
    metrics->iSmCaptionWidth = metrics->iSmCaptionHeight = 18;
    metrics->iMenuWidth = metrics->iMenuHeight = 19;
    metrics->lfCaptionFont = win::make_font(u"Tahoma", -11, true);
    metrics->lfSmCaptionFont = metrics->lfCaptionFont;
    metrics->lfMenuFont = win::make_font(u"Tahoma", -11);
    metrics->lfStatusFont = metrics->lfMenuFont;
    metrics->lfMessageFont = g_message_font;
    return TRUE;
}

namespace win_testing {

void set_message_font(const LOGFONTW& font) { g_message_font = font; }
void set_nonclient_metrics_available(bool available) { g_available = available; }

}
