/*
 * Reads and writes named entries of one zip archive behind the sub-file interfaces. An entry is
 * selected or begun first; the size, read and write calls then act on that current entry, which
 * the archive object remembers. The writer turns the archive's std::runtime_error into a missing
 * archive or a false answer.
 */
#include "host/FileTLMReader.h"

#include "platform/win/CodePages.h"

#include <climits>
#include <stdexcept>

// Every size the reader answers fits its 32-bit answer.
static_assert(kMaxSubFileSize <= UINT_MAX);

namespace {

std::string entry_name(const UnicodeString& prefix, const char16_t* name)
{
    // No separator is put between the two: prefix "sub/" and name "a.xml" give "sub/a.xml", while
    // "sub" would give "suba.xml".
    return win::utf16_to_utf8((prefix + name).str());
}

}

FileTLMReader::FileTLMReader(const UnicodeString& archivePath, const UnicodeString& prefix) : m_prefix(prefix)
{
    if (!archivePath.IsEmpty())
        m_archive = std::make_unique<Zip_File>(archivePath, nullptr);
}

bool FileTLMReader::begin_read_tlm(const char16_t* name)
{
    if (!m_archive || name == nullptr)
        return false;
    return m_archive->goto_file(entry_name(m_prefix, name).c_str());
}

unsigned int FileTLMReader::read_tlm(void* buffer, unsigned int size)
{
    if (!m_archive || buffer == nullptr || size == 0)
        return 0;
    return static_cast<unsigned int>(m_archive->read_current_file(buffer, size));
}

unsigned int FileTLMReader::get_tlm_size()
{
    // The caller sizes its buffer to the answer: a size the entry cannot hold, or one past the
    // bound, is no size to allocate.
    if (!m_archive || !m_archive->current_size_is_credible())
        return 0;
    return static_cast<unsigned int>(m_archive->current_size());
}

void FileTLMReader::get_file_list(std::vector<UnicodeString>& names)
{
    // Cleared before the archive check, so a reader without an archive answers an empty list and
    // not the caller's old names.
    names.clear();
    if (!m_archive)
        return;
    // The walk moves the current entry, so begin_read_tlm must select again before the next read.
    // Names keep their prefix; handing one back to begin_read_tlm would add the prefix a second
    // time.
    for (bool more = m_archive->goto_first_file(); more; more = m_archive->goto_next_file())
        names.push_back(UnicodeString(win::utf8_to_utf16(m_archive->current_name())));
}

FileTLMWriter::FileTLMWriter(const UnicodeString& archivePath, const UnicodeString& prefix, bool create)
    : m_prefix(prefix)
{
    if (archivePath.IsEmpty())
        return;
    try {
        m_archive = std::make_unique<Zip_Write_File>(&archivePath, create, nullptr);
    } catch (const std::runtime_error&) {
        // Without an archive every write answers false.
    }
}

bool FileTLMWriter::begin_write_tlm(const char16_t* name)
{
    if (!m_archive || name == nullptr)
        return false;
    try {
        m_archive->begin_write_file(entry_name(m_prefix, name).c_str(), nullptr);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

bool FileTLMWriter::write_tlm(void* data, unsigned int size)
{
    // A write of no bytes counts as a failure, even after begin_write_tlm succeeded.
    if (!m_archive || data == nullptr || size == 0)
        return false;
    try {
        m_archive->write_file(data, size);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}
