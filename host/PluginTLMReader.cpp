/*
 * Both classes forward to the host's sub-file functions, using the stored handle and putting the
 * prefix before each name. Which sub-file is selected is not recorded here, so a successful begin
 * call must come before reading or writing.
 */
#include "host/PluginTLMReader.h"

#include "host/ViewerApi.h"

PluginTLMReader::PluginTLMReader(void* plugin_handle, const UnicodeString& prefix)
    : m_plugin_handle(plugin_handle), m_prefix(prefix)
{
}

bool PluginTLMReader::begin_read_tlm(const char16_t* name)
{
    if (name == nullptr)
        return false;
    // With prefix "a_" and name "b" the host is asked for "a_b"; `full` keeps that text alive
    // during the call.
    UnicodeString full = m_prefix + name;
    return viewer::begin_read_tlm(m_plugin_handle, full.c_str());
}

unsigned int PluginTLMReader::read_tlm(void* buffer, unsigned int size)
{
    return viewer::read_tlm(m_plugin_handle, buffer, size);
}

unsigned int PluginTLMReader::get_tlm_size() { return viewer::get_tlm_size(m_plugin_handle); }

PluginTLMWriter::PluginTLMWriter(void* plugin_handle, const UnicodeString& prefix)
    : m_plugin_handle(plugin_handle), m_prefix(prefix)
{
}

bool PluginTLMWriter::begin_write_tlm(const char16_t* name)
{
    if (name == nullptr)
        return false;
    UnicodeString full = m_prefix + name;
    return viewer::begin_write_tlm(m_plugin_handle, full.c_str());
}

bool PluginTLMWriter::write_tlm(void* data, unsigned int size) { return viewer::write_tlm(m_plugin_handle, data, size); }
