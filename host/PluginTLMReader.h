#pragma once
// Sub-files of the project file the host has open, read and written through the host.

#include "host/TLMReader.h"
#include "platform/vcl/UnicodeString.h"

class PluginTLMReader final : public TLMReader {
public:
    PluginTLMReader(void* plugin_handle, const UnicodeString& prefix);

    // A null name answers false without asking the host.
    bool begin_read_tlm(const char16_t* name) override;
    unsigned int read_tlm(void* buffer, unsigned int size) override;
    unsigned int get_tlm_size() override;

private:
    void* m_plugin_handle;
    UnicodeString m_prefix;
};

class PluginTLMWriter final : public TLMWriter {
public:
    PluginTLMWriter(void* plugin_handle, const UnicodeString& prefix);

    // A null name answers false without asking the host.
    bool begin_write_tlm(const char16_t* name) override;
    bool write_tlm(void* data, unsigned int size) override;

private:
    void* m_plugin_handle;
    UnicodeString m_prefix;
};
