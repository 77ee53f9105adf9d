/*
 * Defines the single settings object, which starts with its type's defaults.
 */
#include "platform/vcl/FormatSettings.h"

TFormatSettings FormatSettings;
