#pragma once
// Reading and writing named sub-files of a project file, each as one block.

// Selects a sub-file, tells its size and reads it. Created and destroyed through the concrete type.
class TLMReader {
public:
    // True when the sub-file named by the prefix and `name` exists and is now selected.
    virtual bool begin_read_tlm(const char16_t* name) = 0;
    // Reads up to `size` bytes of the selected sub-file; the number of bytes read.
    virtual unsigned int read_tlm(void* buffer, unsigned int size) = 0;
    virtual unsigned int get_tlm_size() = 0;

protected:
    ~TLMReader() = default;
};

// Starts a sub-file and writes its whole content in one call.
class TLMWriter {
public:
    virtual bool begin_write_tlm(const char16_t* name) = 0;
    virtual bool write_tlm(void* data, unsigned int size) = 0;

protected:
    ~TLMWriter() = default;
};
