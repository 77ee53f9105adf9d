/*
 * Tracks the open model or project, the sub-file being read and the save in progress. begin_read
 * picks a sub-file and read then hands it out piece by piece. Between begin_save and end_save,
 * each accepted begin_write allows one stored write, gathered in m_written; contents_to_save lays
 * these over the current contents, and end_save adopts the result only if it was written. The read
 * pointers point into m_contents, so they are cleared whenever it is replaced.
 */
#include "platform/viewer/Project.h"

#include "platform/win/CodePages.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>

namespace talmera {

void Project::model_opened(const std::string& model_path)
{
    m_project_path.clear();
    m_contents = {};
    m_contents.model_path = std::filesystem::absolute(model_path).lexically_normal().generic_string();
    m_reading = nullptr;
    m_reading_packed = nullptr;
    m_file_was_added = false;
    m_need_save = false;
    // Last, because it chooses between the project path and the model path set above.
    set_loaded_path();
}

void Project::project_opened(const std::string& project_path, ProjectContents contents)
{
    m_project_path = project_path;
    m_contents = std::move(contents);
    m_reading = nullptr;
    m_reading_packed = nullptr;
    m_file_was_added = false;
    m_need_save = false;
    set_loaded_path();
}

void Project::set_loaded_path()
{
    m_loaded_path = win::utf8_to_utf16(project_open() ? m_project_path : m_contents.model_path);
}

const char16_t* Project::loaded_path() const { return m_loaded_path.empty() ? nullptr : m_loaded_path.c_str(); }

bool Project::begin_read(const std::string& name)
{
    m_reading = nullptr;
    m_reading_packed = nullptr;
    if (!project_open())
        return false;
    // Packed sub-files are looked up first, so one hides an unpacked entry of the same name. For
    // it read_size gives the size, but read returns 0 since m_reading stays null.
    if (auto packed = m_contents.packed_sub_files.find(name); packed != m_contents.packed_sub_files.end()) {
        m_reading_packed = &packed->second;
        return true;
    }
    auto it = m_contents.sub_files.find(name);
    if (it == m_contents.sub_files.end())
        return false;
    m_reading = &it->second;
    m_read_position = 0;
    m_reading_shortened = !m_shortened_read.empty() && name == m_shortened_read;
    return true;
}

std::uint32_t Project::read_size() const
{
    // A packed sub-file's size, which may not fit the answer, stays past the bound when cut.
    if (m_reading_packed != nullptr)
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(m_reading_packed->size, UINT32_MAX));
    return m_reading != nullptr ? static_cast<std::uint32_t>(m_reading->size()) : 0;
}

std::uint32_t Project::read(void* buffer, std::uint32_t size)
{
    if (m_reading == nullptr || buffer == nullptr)
        return 0;
    std::size_t available = m_reading->size() - m_read_position;
    // For the shortened sub-file the last byte is held back: 10 bytes read 4 at a time come as 4,
    // 4, 1, then 0.
    if (m_reading_shortened && available > 0)
        --available;
    std::size_t count = std::min<std::size_t>(size, available);
    std::memcpy(buffer, m_reading->data() + m_read_position, count);
    m_read_position += count;
    return static_cast<std::uint32_t>(count);
}

void Project::begin_save()
{
    m_saving = true;
    m_written.clear();
    m_writing.reset();
    m_clear_mark_after_save = false;
}

bool Project::begin_write(const std::string& name)
{
    m_writing.reset();
    if (!m_saving || !is_valid_sub_file_name(name) || (!m_refused_write.empty() && name == m_refused_write))
        return false;
    m_writing = name;
    return true;
}

bool Project::write(const void* data, std::uint32_t size)
{
    if (!m_writing || (data == nullptr && size != 0) || size > kMaxUnpackedSubFile)
        return false;
    m_written[*m_writing] = size != 0 ? std::string(static_cast<const char*>(data), size) : std::string();
    // The content comes whole in one call; a second write needs a new begin_write.
    m_writing.reset();
    return true;
}

ProjectContents Project::contents_to_save() const
{
    ProjectContents contents = m_contents;
    for (const auto& [name, data] : m_written) {
        contents.sub_files[name] = data;
        // begin_read prefers packed entries, so an old one left here would hide the new content.
        contents.packed_sub_files.erase(name);
    }
    return contents;
}

void Project::end_save(bool written, const std::string& path)
{
    if (written) {
        // Must come before m_written is cleared, since the new contents are built from it.
        m_contents = contents_to_save();
        m_project_path = path;
        m_reading = nullptr;
        m_reading_packed = nullptr;
        if (m_clear_mark_after_save)
            m_need_save = false;
        set_loaded_path();
    }
    m_saving = false;
    m_written.clear();
    m_writing.reset();
    m_clear_mark_after_save = false;
}

void Project::set_need_save(bool needed)
{
    if (needed) {
        m_need_save = true;
        m_clear_mark_after_save = false;
    } else if (m_saving) {
        // The mark is cleared only once the save has succeeded; a failed save keeps it, and a
        // later set_need_save(true) during the save cancels the clearing.
        m_clear_mark_after_save = true;
    } else {
        m_need_save = false;
    }
}

}
