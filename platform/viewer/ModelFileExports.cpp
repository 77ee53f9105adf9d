// The host API that says which file is loaded.

#include "platform/viewer/ExportSupport.h"

using namespace talmera;
using namespace talmera::exports;

// Each export records the call under its name and answers from the viewer's project only when the
// record has a plug-in; otherwise null or false.
HOST_API const char16_t* viewer_api_get_loaded_ifc_path(void* h)
{
    Call call = record(h, "get_loaded_ifc_path");
    return call.plugin != nullptr ? call.viewer->project().loaded_path() : nullptr;
}

HOST_API bool viewer_api_file_was_added(void* h)
{
    Call call = record(h, "file_was_added");
    return call.plugin != nullptr && call.viewer->project().file_was_added();
}
