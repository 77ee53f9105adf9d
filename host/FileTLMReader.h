#pragma once
// Sub-files kept as entries of a zip archive on disk, with UTF-8 entry names.

#include "host/TLMReader.h"
#include "host/ZipFile.h"
#include "platform/vcl/UnicodeString.h"

#include <memory>
#include <vector>

class FileTLMReader final : public TLMReader {
public:
    // An empty path means no archive; an archive that cannot be opened fails every operation.
    FileTLMReader(const UnicodeString& archivePath, const UnicodeString& prefix);

    bool begin_read_tlm(const char16_t* name) override;
    unsigned int read_tlm(void* buffer, unsigned int size) override;
    // The selected entry's size; 0 when it passes kMaxSubFileSize or its compressed bytes cannot
    // hold the size the archive declares.
    unsigned int get_tlm_size() override;
    // Every entry name of the archive, whole, in archive order.
    void get_file_list(std::vector<UnicodeString>& names);

private:
    std::unique_ptr<Zip_File> m_archive;
    UnicodeString m_prefix;
};

class FileTLMWriter final : public TLMWriter {
public:
    // `create` starts a new archive; otherwise entries are added to the existing one. An archive
    // that cannot be opened leaves the writer without one, and every write then fails.
    FileTLMWriter(const UnicodeString& archivePath, const UnicodeString& prefix, bool create);

    bool begin_write_tlm(const char16_t* name) override;
    bool write_tlm(void* data, unsigned int size) override;

private:
    std::unique_ptr<Zip_Write_File> m_archive;
    UnicodeString m_prefix;
};
