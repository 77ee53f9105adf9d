#include "parameters/CSV.h"

CSV::CSV(Plugin* plugin) : plugin(plugin) {}

CSV::~CSV() { closeFile(); }

void CSV::readCSV(const UnicodeString&) {}

void CSV::closeFile()
{
    if (is_open())
        close();
}
