// The host API of the project's sub-files and its unsaved-changes mark. Sub-file names arrive as
// UTF-16 and are kept as UTF-8, as the project file stores them.

#include "platform/viewer/ExportSupport.h"

#include <cstdint>

using namespace talmera;
using namespace talmera::exports;

HOST_API bool viewer_api_begin_read_tlm(void* h, const char16_t* name)
{
    Call call = record(h, "begin_read_tlm", [&] { return Args{text_arg(name)}; });
    // The null test has to stand before the conversion, which reads the name. A null name is still
    // recorded, answers false and leaves the project untouched.
    return call.plugin != nullptr && name != nullptr && call.viewer->project().begin_read(win::utf16_to_utf8(name));
}

HOST_API std::uint32_t viewer_api_get_tlm_size(void* h)
{
    Call call = record(h, "get_tlm_size");
    // Neither a name nor the handle is passed on, so the project cannot tell which plug-in asks;
    // begin_read, read_size and read all work on the one project of the viewer.
    return call.plugin != nullptr ? call.viewer->project().read_size() : 0;
}

HOST_API std::uint32_t viewer_api_read_tlm(void* h, void* buffer, std::uint32_t size)
{
    Call call = record(h, "read_tlm", [&] { return Args{number_arg(size)}; });
    // Only the size is recorded; the buffer is handed on as it came and must have room for that
    // many bytes.
    return call.plugin != nullptr ? call.viewer->project().read(buffer, size) : 0;
}

HOST_API bool viewer_api_begin_write_tlm(void* h, const char16_t* name)
{
    Call call = record(h, "begin_write_tlm", [&] { return Args{text_arg(name)}; });
    // A false answer can mean an unknown plug-in, a null name or a refusal by the project; the
    // caller cannot tell these apart.
    return call.plugin != nullptr && name != nullptr && call.viewer->project().begin_write(win::utf16_to_utf8(name));
}

HOST_API bool viewer_api_write_tlm(void* h, const void* data, std::uint32_t size)
{
    Call call = record(h, "write_tlm", [&] { return Args{number_arg(size)}; });
    return call.plugin != nullptr && call.viewer->project().write(data, size);
}

HOST_API void viewer_api_need_save_tlm(void* h, bool needed)
{
    if (Call call = record(h, "need_save_tlm", [&] { return Args{bool_arg(needed)}; }); call.plugin != nullptr)
        call.viewer->project().set_need_save(needed);
}
