#pragma once
// What the viewer has open: the model file and, when it came from one, the project file with
// the plug-ins' sub-files; the sub-file a plug-in reads; the sub-files written during a save; and
// the mark that the project has unsaved changes.

#include "platform/viewer/ProjectFile.h"

#include <cstdint>
#include <optional>
#include <string>

namespace talmera {

class Project {
public:
    // A model opened on its own: no project file and no sub-files.
    void model_opened(const std::string& model_path);
    void project_opened(const std::string& project_path, ProjectContents contents);

    const std::string& model_path() const { return m_contents.model_path; }
    const std::string& project_path() const { return m_project_path; }
    bool project_open() const { return !m_project_path.empty(); }
    // The project's path when one is open, else the model's; null when nothing is loaded.
    const char16_t* loaded_path() const;
    const std::map<std::string, std::string>& sub_files() const { return m_contents.sub_files; }

    // Whether the file just loaded was added to the model that was open.
    bool file_was_added() const { return m_file_was_added; }
    void set_file_was_added(bool added) { m_file_was_added = added; }

    // Reading: selects a sub-file of the open project (false when it has none of that name); the
    // reads then go through it from its start. A sub-file kept packed answers its size and reads
    // nothing.
    bool begin_read(const std::string& name);
    std::uint32_t read_size() const;
    std::uint32_t read(void* buffer, std::uint32_t size);
    // Every later read of this sub-file delivers one byte less than it could, as a failing
    // medium would; the empty name spares all.
    void shorten_reads_of(std::string name) { m_shortened_read = std::move(name); }

    // Saving: between begin_save and end_save the plug-ins write sub-files, each started by name
    // and given its whole content in one write.
    void begin_save();
    bool saving() const { return m_saving; }
    // A sub-file is written whole in one write of at most kMaxUnpackedSubFile bytes.
    bool begin_write(const std::string& name);
    // Every later write of this sub-file fails, as on a full disk; the empty name fails none.
    void refuse_writes_of(std::string name) { m_refused_write = std::move(name); }
    bool write(const void* data, std::uint32_t size);
    // The sub-files written since begin_save.
    const std::map<std::string, std::string>& written() const { return m_written; }
    // The open sub-files with those written during the save in place of their earlier content.
    ProjectContents contents_to_save() const;
    // After the file was written: the project is now the saved one. After a failure: the written
    // sub-files are dropped and the open project stays as it was.
    void end_save(bool written, const std::string& path);

    // The unsaved-changes mark. A plug-in clearing it during a save is honoured only once the
    // save has succeeded, so a failed save never loses the mark.
    bool need_save() const { return m_need_save; }
    void set_need_save(bool needed);

private:
    void set_loaded_path();

    std::string m_project_path;
    ProjectContents m_contents;
    std::u16string m_loaded_path;
    bool m_file_was_added{false};

    const std::string* m_reading{nullptr};
    const PackedSubFile* m_reading_packed{nullptr};
    std::size_t m_read_position{0};
    std::string m_shortened_read;
    bool m_reading_shortened{false};

    bool m_saving{false};
    std::map<std::string, std::string> m_written;
    std::optional<std::string> m_writing;
    std::string m_refused_write;
    bool m_clear_mark_after_save{false};
    bool m_need_save{false};
};

}
