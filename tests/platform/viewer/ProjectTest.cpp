// Project files through the host API: plug-ins write their sub-files when the project is saved and
// read them back when it is opened again.

#include "HostUiTestSupport.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/viewer/ProjectFile.h"
#include "platform/win/CodePages.h"

#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What one test plug-in does when the host saves or opens a project.
struct PluginScript {
    void* handle{nullptr};
    std::vector<std::pair<std::u16string, std::string>> to_write;
    bool clear_mark{false};
    std::vector<std::u16string> to_read;
    std::map<std::u16string, std::optional<std::string>> read;
    std::u16string loaded_path;
    int loads{0};
};

PluginScript g_first;
PluginScript g_second;

void save(PluginScript& script)
{
    for (const auto& [name, data] : script.to_write) {
        ASSERT_TRUE(viewer_api_begin_write_tlm(script.handle, name.c_str()));
        ASSERT_TRUE(viewer_api_write_tlm(script.handle, data.data(), static_cast<std::uint32_t>(data.size())));
    }
    if (script.clear_mark)
        viewer_api_need_save_tlm(script.handle, false);
}

void load(PluginScript& script)
{
    ++script.loads;
    const char16_t* path = viewer_api_get_loaded_ifc_path(script.handle);
    script.loaded_path = path != nullptr ? path : u"";
    script.read.clear();
    for (const std::u16string& name : script.to_read) {
        if (!viewer_api_begin_read_tlm(script.handle, name.c_str())) {
            script.read[name] = std::nullopt;
            continue;
        }
        std::string data(viewer_api_get_tlm_size(script.handle), '\0');
        viewer_api_read_tlm(script.handle, data.data(), static_cast<std::uint32_t>(data.size()));
        script.read[name] = data;
    }
}

void on_save_first() { save(g_first); }
void on_save_second() { save(g_second); }
void on_load_first() { load(g_first); }
void on_load_second() { load(g_second); }

std::string read_file(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

// A zip archive of exactly these entries, for projects the host did not write itself.
void write_zip(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, data] : entries) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// A zip archive with one entry that claims far more content than it holds.
void write_bomb(const fs::path& path)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    zip_fileinfo info{};
    ASSERT_EQ(zipOpenNewFileInZip2_64(zip, "kutarn/bomb", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      Z_DEFAULT_COMPRESSION, 1, 0),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, "\x03\x00", 2), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZipRaw64(zip, std::uint64_t(600) << 20, 0), ZIP_OK);
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// The entries of a zip archive, each name with its content.
std::map<std::string, std::string> zip_entries(const fs::path& path)
{
    std::map<std::string, std::string> entries;
    unzFile zip = unzOpen64(path.c_str());
    if (zip == nullptr)
        return entries;
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[512] = {};
        unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0);
        std::string data(info.uncompressed_size, '\0');
        unzOpenCurrentFile(zip);
        unzReadCurrentFile(zip, data.data(), static_cast<unsigned>(data.size()));
        unzCloseCurrentFile(zip);
        entries[name] = data;
    }
    unzClose(zip);
    return entries;
}

// Bytes that do not compress, so a damaged byte lands in stored data the CRC covers.
std::string noise(size_t size)
{
    std::string out(size, '\0');
    std::uint32_t state = 12345;
    for (char& c : out) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    return out;
}

// An entry as the archive stores it: the packed bytes, the checksum and size of what they unpack to.
struct StoredEntry {
    std::string bytes;
    unsigned long crc{0};
    std::uint64_t size{0};
    friend bool operator==(const StoredEntry&, const StoredEntry&) = default;
};

std::map<std::string, StoredEntry> stored_entries(const fs::path& path)
{
    std::map<std::string, StoredEntry> entries;
    unzFile zip = unzOpen64(path.c_str());
    if (zip == nullptr)
        return entries;
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[512] = {};
        unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0);
        StoredEntry& entry = entries[name];
        entry.bytes.assign(info.compressed_size, '\0');
        entry.crc = info.crc;
        entry.size = info.uncompressed_size;
        int method = 0;
        unzOpenCurrentFile2(zip, &method, nullptr, 1);
        unzReadCurrentFile(zip, entry.bytes.data(), static_cast<unsigned>(entry.bytes.size()));
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return entries;
}

// The unpacked content of one entry, read as far as it goes; empty when there is none.
std::string entry_content(const fs::path& path, const char* name)
{
    std::string data;
    unzFile zip = unzOpen64(path.c_str());
    if (zip == nullptr)
        return data;
    if (unzLocateFile(zip, name, 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char chunk[4096];
        for (int read; (read = unzReadCurrentFile(zip, chunk, sizeof chunk)) > 0;)
            data.append(chunk, static_cast<std::size_t>(read));
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return data;
}

std::vector<std::string> names_in(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ProjectTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_first = {};
        g_second = {};
        g_first.handle = host_ui_test::add_plugin(m_viewer).handle();
        viewer_api_on_save_tlm(g_first.handle, on_save_first);
        viewer_api_on_model_load(g_first.handle, on_load_first);
        m_model = m_folder.write("model/sample.ifc", kMinimalIfc);
        fs::create_directories(m_folder.path() / "projects");
        m_viewer.project().model_opened(m_model.string());
    }

    void add_second_plugin()
    {
        g_second.handle = host_ui_test::add_plugin(m_viewer).handle();
        viewer_api_on_save_tlm(g_second.handle, on_save_second);
        viewer_api_on_model_load(g_second.handle, on_load_second);
    }

    fs::path project(const std::string& name = "plan.tlm") const { return m_folder.path() / "projects" / name; }

    test_support::TemporaryFolder m_folder;
    fs::path m_model;
    talmera::Viewer m_viewer;
};

TEST_F(ProjectTest, SubFilesComeBackByteForByteUnderTheirNames)
{
    std::string binary;
    for (int i = 0; i < 256; ++i)
        binary += static_cast<char>(i);
    const std::u16string czech = u"kutarn/Přepravy – plán žlutý";
    g_first.to_write = {
        {u"kutarn/transportList", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TransportList Version=\"2\"/>"},
        {u"kutarn/binary", binary},
        {czech, "Plán"},
        {u"kutarn/empty", ""},
    };
    ASSERT_TRUE(m_viewer.save_project_as(project().string()));

    // Names are stored in UTF-8, and the model by its path relative to the project.
    auto entries = zip_entries(project());
    EXPECT_EQ(entries["model.txt"], "../model/sample.ifc\n");
    EXPECT_EQ(entries.count(win::utf16_to_utf8(czech)), 1u);
    EXPECT_EQ(entries.size(), 5u);

    // Both files move elsewhere together; the project still finds its model.
    fs::path moved = m_folder.path() / "moved";
    fs::create_directories(moved);
    fs::rename(m_folder.path() / "projects", moved / "projects");
    fs::rename(m_folder.path() / "model", moved / "model");
    fs::path moved_project = moved / "projects" / "plan.tlm";

    g_first.to_read = {u"kutarn/transportList", u"kutarn/binary", czech, u"kutarn/empty", u"kutarn/parameters"};
    ASSERT_TRUE(m_viewer.open_project(moved_project.string()));
    EXPECT_EQ(g_first.loads, 1);
    EXPECT_EQ(g_first.loaded_path, moved_project.u16string());
    EXPECT_EQ(m_viewer.project().model_path(), (moved / "model" / "sample.ifc").generic_string());
    EXPECT_EQ(g_first.read[u"kutarn/transportList"], g_first.to_write[0].second);
    EXPECT_EQ(g_first.read[u"kutarn/binary"], binary);
    EXPECT_EQ(g_first.read[czech], std::optional<std::string>("Plán"));
    EXPECT_EQ(g_first.read[u"kutarn/empty"], std::optional<std::string>(""));
    EXPECT_EQ(g_first.read[u"kutarn/parameters"], std::nullopt);
    EXPECT_FALSE(viewer_api_file_was_added(g_first.handle));
}

TEST_F(ProjectTest, SaveKeepsSubFilesNotRewrittenAndThoseOfOtherPlugins)
{
    add_second_plugin();
    g_first.to_write = {{u"first/one", "one v1"}, {u"first/two", "two v1"}};
    g_second.to_write = {{u"second/data", "second v1"}};
    ASSERT_TRUE(m_viewer.save_project_as(project().string()));
    ASSERT_TRUE(m_viewer.open_project(project().string()));

    g_first.to_write = {{u"first/one", "one v2"}};
    g_second.to_write = {};
    ASSERT_TRUE(m_viewer.save_project_as(project().string()));

    g_first.to_read = {u"first/one", u"first/two"};
    g_second.to_read = {u"second/data"};
    ASSERT_TRUE(m_viewer.open_project(project().string()));
    EXPECT_EQ(g_first.read[u"first/one"], std::optional<std::string>("one v2"));
    EXPECT_EQ(g_first.read[u"first/two"], std::optional<std::string>("two v1"));
    EXPECT_EQ(g_second.read[u"second/data"], std::optional<std::string>("second v1"));
}

TEST_F(ProjectTest, UnsavedMarkIsClearedOnlyByASaveThatSucceedsAndAsksForIt)
{
    viewer_api_need_save_tlm(g_first.handle, true);
    ASSERT_TRUE(m_viewer.project().need_save());

    g_first.to_write = {{u"kutarn/transportList", "v1"}};
    ASSERT_TRUE(m_viewer.save_project_as(project().string()));
    EXPECT_TRUE(m_viewer.project().need_save()) << "the plug-in did not clear it";

    g_first.clear_mark = true;
    EXPECT_FALSE(m_viewer.save_project_as((m_folder.path() / "missing" / "plan.tlm").string()));
    EXPECT_TRUE(m_viewer.project().need_save()) << "nothing was saved";

    ASSERT_TRUE(m_viewer.save_project_as(project().string()));
    EXPECT_FALSE(m_viewer.project().need_save());
}

TEST_F(ProjectTest, FailedSaveLeavesNoFileAndKeepsTheOpenProject)
{
    g_first.to_write = {{u"kutarn/transportList", "saved"}};
    ASSERT_TRUE(m_viewer.save_project_as(project().string()));
    ASSERT_TRUE(m_viewer.open_project(project().string()));
    std::string saved_bytes = read_file(project());
    fs::create_directories(m_folder.path() / "projects" / "taken.tlm");

    g_first.to_write = {{u"kutarn/transportList", "lost"}};
    const fs::path targets[] = {m_folder.path() / "missing" / "plan.tlm", project("taken.tlm"), project("plan.zip")};
    for (const fs::path& target : targets) {
        SCOPED_TRACE(target.string());
        talmera::ActionResult result = m_viewer.save_project_as(target.string());
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find(target.filename().string()), std::string::npos) << result.error;
    }
    EXPECT_FALSE(fs::exists(m_folder.path() / "missing"));
    EXPECT_TRUE(fs::is_empty(project("taken.tlm")));
    EXPECT_EQ(names_in(m_folder.path() / "projects"), (std::vector<std::string>{"plan.tlm", "taken.tlm"}));
    EXPECT_EQ(read_file(project()), saved_bytes);
    EXPECT_EQ(m_viewer.project().project_path(), project().generic_string());
    EXPECT_EQ(m_viewer.project().sub_files().at("kutarn/transportList"), "saved");
}

TEST_F(ProjectTest, SaveThroughALinkKeepsTheLinkAndAReadOnlyProjectIsNotReplaced)
{
    g_first.to_write = {{u"kutarn/transportList", "first"}};
    ASSERT_TRUE(m_viewer.save_project_as(project().string()));
    fs::create_symlink("plan.tlm", project("link.tlm"));

    g_first.to_write = {{u"kutarn/transportList", "through the link"}};
    ASSERT_TRUE(m_viewer.save_project_as(project("link.tlm").string()));
    EXPECT_TRUE(fs::is_symlink(project("link.tlm")));
    ASSERT_TRUE(m_viewer.open_project(project().string()));
    EXPECT_EQ(m_viewer.project().sub_files().at("kutarn/transportList"), "through the link");

    fs::permissions(project(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::string saved_bytes = read_file(project());
    g_first.to_write = {{u"kutarn/transportList", "lost"}};
    talmera::ActionResult result = m_viewer.save_project_as(project().string());
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("plan.tlm"), std::string::npos) << result.error;
    EXPECT_EQ(read_file(project()), saved_bytes);
    EXPECT_EQ(fs::status(project()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(ProjectTest, DamagedProjectGivesAnErrorAndKeepsWhatWasOpen)
{
    g_first.to_write = {{u"kutarn/transportList", "kept"}, {u"kutarn/noise", noise(4000)}};
    ASSERT_TRUE(m_viewer.save_project_as(project().string()));
    ASSERT_TRUE(m_viewer.open_project(project().string()));
    std::string good = read_file(project());

    write_file(project("truncated.tlm"), good.substr(0, good.size() / 2));
    write_file(project("garbage.tlm"), "this is no zip archive at all");
    write_file(project("empty.tlm"), "");
    write_zip(project("no_model.tlm"), {{"kutarn/transportList", "x"}});
    write_zip(project("lost_model.tlm"), {{"model.txt", "../model/gone.ifc\n"}});
    std::string damaged = good;
    size_t data = damaged.find("kutarn/noise") + std::string("kutarn/noise").size();
    for (size_t i = data + 100; i < data + 110; ++i)
        damaged[i] = static_cast<char>(~damaged[i]);
    write_file(project("damaged.tlm"), damaged);
    write_bomb(project("bomb.tlm"));
    fs::copy_file(project(), project("plan.zip"));

    const char* names[] = {"truncated.tlm", "garbage.tlm", "empty.tlm",  "no_model.tlm", "lost_model.tlm",
                           "damaged.tlm",   "bomb.tlm",    "absent.tlm", "plan.zip"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        talmera::ActionResult result = m_viewer.open_project(project(name).string());
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find(name), std::string::npos) << result.error;
    }
    EXPECT_EQ(g_first.loads, 1);
    EXPECT_EQ(m_viewer.project().project_path(), project().generic_string());
    EXPECT_EQ(m_viewer.project().model_path(), m_model.generic_string());
    ASSERT_TRUE(viewer_api_begin_read_tlm(g_first.handle, u"kutarn/transportList"));
    EXPECT_EQ(viewer_api_get_tlm_size(g_first.handle), 4u);
}

// A sub-file that would unpack past the bound is never unpacked, whether it holds that much or
// only claims to: a plug-in that selects it is told its size and reads nothing, and a save writes
// back what the archive held, unless a plug-in wrote the sub-file anew.
TEST_F(ProjectTest, SubFilePastTheBoundIsKeptPackedAndSavedAsStored)
{
    const std::string large(talmera::kMaxUnpackedSubFile + 1, 'x');
    {
        zipFile zip = zipOpen64(project("source.tlm").c_str(), APPEND_STATUS_CREATE);
        ASSERT_NE(zip, nullptr);
        zip_fileinfo info{};
        for (const auto& [name, data] : std::vector<std::pair<std::string, std::string>>{
                 {"model.txt", "../model/sample.ifc\n"}, {"kutarn/large", large}, {"kutarn/small", "kept"}}) {
            ASSERT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                            Z_BEST_SPEED, 0),
                      ZIP_OK);
            ASSERT_EQ(zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())), ZIP_OK);
            ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
        }
        ASSERT_EQ(zipOpenNewFileInZip2_64(zip, "kutarn/claims", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                          Z_DEFAULT_COMPRESSION, 1, 0),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, "\x03\x00", 2), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZipRaw64(zip, std::uint64_t(600) << 20, 0x1234), ZIP_OK);
        ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
    }
    ASSERT_LT(fs::file_size(project("source.tlm")), 1024u * 1024u);
    const auto source = stored_entries(project("source.tlm"));

    talmera::ActionResult opened = m_viewer.open_project(project("source.tlm").string());
    ASSERT_TRUE(opened) << opened.error;
    EXPECT_EQ(m_viewer.project().sub_files().count("kutarn/large"), 0u) << "not unpacked";
    const std::pair<const char16_t*, std::uint32_t> sizes[] = {{u"kutarn/large", talmera::kMaxUnpackedSubFile + 1},
                                                               {u"kutarn/claims", 600u << 20}};
    for (const auto& [name, size] : sizes) {
        ASSERT_TRUE(viewer_api_begin_read_tlm(g_first.handle, name));
        EXPECT_EQ(viewer_api_get_tlm_size(g_first.handle), size);
        char buffer[16];
        EXPECT_EQ(viewer_api_read_tlm(g_first.handle, buffer, sizeof buffer), 0u);
    }
    ASSERT_TRUE(viewer_api_begin_read_tlm(g_first.handle, u"kutarn/small"));
    EXPECT_EQ(viewer_api_get_tlm_size(g_first.handle), 4u);

    ASSERT_TRUE(m_viewer.save_project_as(project("saved.tlm").string()));
    auto saved = stored_entries(project("saved.tlm"));
    EXPECT_TRUE(saved["kutarn/large"] == source.at("kutarn/large")) << "byte for byte";
    EXPECT_TRUE(saved["kutarn/claims"] == source.at("kutarn/claims")) << "byte for byte";
    EXPECT_EQ(entry_content(project("saved.tlm"), "kutarn/small"), "kept");

    // Written anew, it is a sub-file like any other; one past the bound cannot be written.
    g_first.to_write = {{u"kutarn/large", "smaller"}};
    ASSERT_TRUE(m_viewer.save_project_as(project("rewritten.tlm").string()));
    EXPECT_EQ(entry_content(project("rewritten.tlm"), "kutarn/large"), "smaller");
    EXPECT_TRUE(stored_entries(project("rewritten.tlm"))["kutarn/claims"] == source.at("kutarn/claims"));
    m_viewer.project().begin_save();
    EXPECT_TRUE(viewer_api_begin_write_tlm(g_first.handle, u"kutarn/large"));
    EXPECT_FALSE(viewer_api_write_tlm(g_first.handle, large.data(), static_cast<std::uint32_t>(large.size())));
    m_viewer.project().end_save(false, {});
}

// An entry whose name ends in a slash, a folder's or one holding data, comes back from a save as
// the archive held it, beside a sub-file of the same name without the slash that a plug-in wrote.
TEST_F(ProjectTest, EntriesUnderFolderNamesAreKeptByASave)
{
    write_zip(project("foreign.tlm"), {{"model.txt", "../model/sample.ifc\n"},
                                       {"kutarn/", ""},
                                       {"kutarn/transportList/", "<TransportList/>"},
                                       {"kutarn/transportList", "stored"}});
    talmera::ActionResult opened = m_viewer.open_project(project("foreign.tlm").string());
    ASSERT_TRUE(opened) << opened.error;
    g_first.to_write = {{u"kutarn/transportList", "written"}};
    ASSERT_TRUE(m_viewer.save_project_as(project("saved.tlm").string()));
    EXPECT_EQ(zip_entries(project("saved.tlm")), (std::map<std::string, std::string>{
                                                     {"model.txt", "../model/sample.ifc\n"},
                                                     {"kutarn/", ""},
                                                     {"kutarn/transportList/", "<TransportList/>"},
                                                     {"kutarn/transportList", "written"},
                                                 }));
}

TEST_F(ProjectTest, EntryNameWithANulByteIsRefusedOnOpen)
{
    g_first.to_write = {{u"kutarn/transportList", "kept"}};
    ASSERT_TRUE(m_viewer.save_project_as(project().string()));
    ASSERT_TRUE(m_viewer.open_project(project().string()));

    // The same name twice once cut at the NUL: a save could not be opened again.
    fs::copy_file(fs::path(BRENSO_TEST_DATA_DIR) / "archives" / "nul_in_name.tlm", project("nul.tlm"));
    talmera::ActionResult result = m_viewer.open_project(project("nul.tlm").string());
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("entry \"kutarn/transportList\\0old\" has a NUL byte in its name"), std::string::npos)
        << result.error;
    EXPECT_EQ(m_viewer.project().project_path(), project().generic_string());
    EXPECT_EQ(m_viewer.project().sub_files().at("kutarn/transportList"), "kept");
}

TEST_F(ProjectTest, ProjectOfMoreThan65535EntriesSavesAndReopens)
{
    // A count of 0xFFFF or more only fits the Zip64 end record.
    talmera::ProjectContents contents;
    contents.model_path = m_model.generic_string();
    for (int i = 0; i < 65535; ++i)
        contents.sub_files["kutarn/" + std::to_string(i)] = i % 5000 == 0 ? std::to_string(i) : std::string();
    ASSERT_TRUE(talmera::write_project_file(project().string(), contents));
    unzFile zip = unzOpen64(project().c_str());
    ASSERT_NE(zip, nullptr);
    unz_global_info64 info{};
    EXPECT_EQ(unzGetGlobalInfo64(zip, &info), UNZ_OK);
    EXPECT_EQ(info.number_entry, 65536u);
    unzClose(zip);

    // The tail as a strict reader reads it: the Zip64 end record (56 bytes), its locator (20)
    // and the classic end record (22), each field where the format puts it.
    std::ifstream file(project(), std::ios::binary);
    std::string tail(98, '\0');
    file.seekg(-98, std::ios::end);
    ASSERT_TRUE(file.read(tail.data(), 98));
    auto field = [&tail](std::size_t at, int size) {
        std::uint64_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(tail[at + i]);
        return value;
    };
    const std::uint64_t record_at = std::uint64_t(fs::file_size(project())) - 98;
    EXPECT_EQ(field(0, 4), 0x06064b50u);
    EXPECT_EQ(field(4, 8), 44u);  // the record's size after this field
    EXPECT_EQ(field(12, 2), 45u);
    EXPECT_EQ(field(14, 2), 45u);
    EXPECT_EQ(field(24, 8), 65536u);
    EXPECT_EQ(field(32, 8), 65536u);
    EXPECT_EQ(field(48, 8) + field(40, 8), record_at);  // the directory ends where the record starts
    EXPECT_EQ(field(56, 4), 0x07064b50u);
    EXPECT_EQ(field(64, 8), record_at);
    EXPECT_EQ(field(72, 4), 1u);
    EXPECT_EQ(field(76, 4), 0x06054b50u);
    EXPECT_EQ(field(86, 2), 0xFFFFu);

    talmera::ProjectContents reread;
    talmera::ActionResult read = talmera::read_project_file(project().string(), reread);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(reread.model_path, contents.model_path);
    EXPECT_TRUE(reread.sub_files == contents.sub_files);
}

void* g_checking = nullptr;
std::vector<bool> g_answers;

void on_save_checks()
{
    const char16_t* refused[] = {u"../escape", u"/absolute", u"model.txt", u"a//b", u"a\\b", u"C:x", u"", nullptr};
    for (const char16_t* name : refused)
        g_answers.push_back(viewer_api_begin_write_tlm(g_checking, name));
    g_answers.push_back(viewer_api_write_tlm(g_checking, "x", 1));
    g_answers.push_back(viewer_api_begin_write_tlm(g_checking, u"kutarn/ok"));
    g_answers.push_back(viewer_api_write_tlm(g_checking, nullptr, 3));
    g_answers.push_back(viewer_api_write_tlm(g_checking, "abc", 3));
    g_answers.push_back(viewer_api_write_tlm(g_checking, "def", 3));
}

TEST_F(ProjectTest, SubFileCallsOutOfPlaceAnswerFalse)
{
    // No project open, no save going on.
    EXPECT_FALSE(viewer_api_begin_read_tlm(g_first.handle, u"kutarn/transportList"));
    EXPECT_EQ(viewer_api_get_tlm_size(g_first.handle), 0u);
    char buffer[4];
    EXPECT_EQ(viewer_api_read_tlm(g_first.handle, buffer, 4), 0u);
    EXPECT_FALSE(viewer_api_begin_write_tlm(g_first.handle, u"kutarn/transportList"));
    EXPECT_EQ(std::u16string(viewer_api_get_loaded_ifc_path(g_first.handle)), m_model.u16string());

    g_checking = g_first.handle;
    g_answers.clear();
    viewer_api_on_save_tlm(g_first.handle, on_save_checks);
    ASSERT_TRUE(m_viewer.save_project_as(project().string()));
    // Eight refused names, a write before any begin, the good name, a null buffer with a size,
    // the whole content, and a second write without a new begin.
    std::vector<bool> expected(9, false);
    expected.insert(expected.end(), {true, false, true, false});
    EXPECT_EQ(g_answers, expected);
    EXPECT_EQ(zip_entries(project())["kutarn/ok"], "abc");
}

}
