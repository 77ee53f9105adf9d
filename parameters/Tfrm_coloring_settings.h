#pragma once
// The colouring settings window: the colour table of the production statuses ("coloring.csv" in
// the plug-in folder) and the path of the main status list.

#include "controls/VclKvDialog.h"
#include "parameters/CSV.h"
#include "platform/vcl/UnicodeString.h"

#include <cstdint>

class Plugin;
class TStream;

class Tfrm_coloring_settings : public vcl_kv::Dialog {
public:
    explicit Tfrm_coloring_settings(Plugin* plugin);

    UnicodeString getPathToMainCSV() const { return pathToMainCSV; }
    // The reader that holds the colour table.
    const CSV* getSettingsCSV() const { return &settingsCSV; }
    // The colour of the status from the colour table, top byte 255; opaque white when no row has it.
    std::uint32_t statusToColor(const UnicodeString& status);
    // Takes the main status list's path from the project's "mainCSV" sub-file.
    void loadFromTLM(TStream* stream);

    // The controller; the base's own pointer to the same object is of the base type.
    Plugin* plugin{nullptr};
    UnicodeString pathToMainCSV;
    UnicodeString pathToTxt;
    UnicodeString initialPathFromProject;
    UnicodeString initialPathFromTxt;
    CSV settingsCSV;
    // Set by the controller before it reads a project's path; chooses the reference path.
    bool loadedFromProject{false};
};
