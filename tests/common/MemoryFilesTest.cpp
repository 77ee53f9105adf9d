#include "common/MemoryFiles.h"

#include "common/FileHandles.h"
#include "common/Xml_Tree.h"
#include "DesktopUser.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/win/CodePages.h"
#include "tests/tools/DeflatedZeros.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string read_all(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_all(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class MemoryFilesTest : public ::testing::Test {
protected:
    std::u16string name(const std::string& file) const { return win::utf8_to_utf16((m_folder.path() / file).string()); }

    // A packed file of the library: a header, then 100 bytes of a counting body.
    std::string packed_file(const std::string& file)
    {
        KV_HEADER header(KVFL_type(7), 2, "PLAN2.15");
        kvfl_pack_header_description(header.description, "Plan of the hall, second floor");
        int handle = mmsm_create_kv_file(name(file).c_str(), MMSM_FILE_KV, &header, 2, KVFL_type(7));
        EXPECT_GE(handle, 0);
        for (int i = 0; i < 100; ++i) {
            auto byte = static_cast<unsigned char>(i * 7);
            mmsm_write(handle, &byte, 1);
        }
        EXPECT_TRUE(mmsm_save_file(handle));
        std::string image(mmsm_get_file_buffer(handle, 0), mmsm_filelength(handle));
        mmsm_close(handle);
        return image;
    }

    test_support::TemporaryFolder m_folder;
};

TEST_F(MemoryFilesTest, PackedFileReadsBackAsItsImage)
{
    std::string image = packed_file("plan.kv");
    ASSERT_EQ(image.size(), 393u);
    std::string disk = read_all(m_folder.path() / "plan.kv");
    EXPECT_EQ(disk.substr(0, 2), "KV");
    EXPECT_EQ(static_cast<unsigned char>(disk[8]) & 0x80, 0x80);
    EXPECT_NE(disk.substr(293), image.substr(293));
    // The body is one zlib stream packed at level 1 (its header 78 01), its first word masked;
    // the library's own file of the same plan holds the same body.
    const unsigned char mask[] = {0x5A, 0xA5, 0x56, 0x4B};
    EXPECT_EQ(static_cast<unsigned char>(disk[293]) ^ mask[0], 0x78);
    EXPECT_EQ(static_cast<unsigned char>(disk[294]) ^ mask[1], 0x01);
    EXPECT_EQ(disk.substr(293), read_all(BRENSO_TEST_DATA_DIR "/common/plan_packed.kv").substr(293));

    int handle = mmsm_open(name("plan.kv").c_str(), MMSM_FILE_KV, KVFL_O_RDWR, 0);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(std::string(mmsm_get_file_buffer(handle, 0), mmsm_filelength(handle)), image);
    EXPECT_FALSE(mmsm_is_dirty(handle));
    // Unpacking again rebuilds the image from the disk: unsaved growth is gone.
    mmsm_lseek(handle, 0, 2);
    mmsm_write(handle, std::string(50, 'z').data(), 50);
    ASSERT_TRUE(mmsm_unzip(handle));
    EXPECT_EQ(std::string(mmsm_get_file_buffer(handle, 0), mmsm_filelength(handle)), image);
    mmsm_close(handle);
    EXPECT_EQ(mmsm_open(name("plan.kv").c_str(), MMSM_FILE_MEMORY, KVFL_O_RDWR, 0), -1);
    // Cut to its header alone it is still a packed file, and still no memory image.
    m_folder.write("header.kv", read_all(m_folder.path() / "plan.kv").substr(0, KV_HEADER::kSize));
    EXPECT_EQ(mmsm_open(name("header.kv").c_str(), MMSM_FILE_MEMORY, KVFL_O_RDWR, 0), -1);
}

// A packed file needs both letters of the magic and the packed bit; anything else is read as it is.
TEST_F(MemoryFilesTest, OnlyTheMagicAndThePackedBitMakeAPackedFile)
{
    struct Case {
        const char* start;
        unsigned char flags;
        bool packed;
    };
    const Case cases[] = {{"KV", 0x80, true}, {"KX", 0x80, false}, {"XV", 0x80, false}, {"KV", 0x7F, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << int{c.flags});
        std::string bytes(400, 'b');
        bytes.replace(0, 2, c.start);
        bytes[8] = static_cast<char>(c.flags);
        write_all(m_folder.path() / "maybe.kv", bytes);
        int handle = mmsm_open(name("maybe.kv").c_str(), MMSM_FILE_MEMORY, KVFL_O_RDONLY, 0);
        EXPECT_EQ(handle < 0, c.packed);
        if (handle >= 0) {
            EXPECT_EQ(std::string(mmsm_get_file_buffer(handle, 0), mmsm_filelength(handle)), bytes);
            mmsm_close(handle);
        }
    }
}

// Only a memory image of the library's format is packed; anything else leaves the target alone.
TEST_F(MemoryFilesTest, PackingNeedsAnImageOfTheLibrary)
{
    std::string plan = (packed_file("plan.kv"), read_all(m_folder.path() / "plan.kv"));
    m_folder.write("short.kv", plan.substr(0, 100));
    m_folder.write("foreign.bin", "XY" + plan.substr(2));
    int target = kvfl_open(name("target.kv").c_str(), KVFL_O_RDWR | KVFL_O_CREAT, 0);
    ASSERT_GE(target, 0);
    EXPECT_FALSE(mmsm_zip(target, 9999));  // no file at all
    EXPECT_FALSE(mmsm_zip(target, -1));
    int direct = mmsm_open(name("plan.kv").c_str(), MMSM_FILE_DIRECT, KVFL_O_RDONLY, 0);
    int shorter = mmsm_open(name("short.kv").c_str(), MMSM_FILE_MEMORY, KVFL_O_RDONLY, 0);
    int foreign = mmsm_open(name("foreign.bin").c_str(), MMSM_FILE_MEMORY, KVFL_O_RDONLY, 0);
    for (int source : {direct, shorter, foreign}) {
        ASSERT_GE(source, 0);
        EXPECT_FALSE(mmsm_zip(target, source));
        mmsm_close(source);
    }
    EXPECT_EQ(kvfl_filelength(target), 0u);
    kvfl_close(target);
}

TEST_F(MemoryFilesTest, DamagedPackedFilesDoNotOpen)
{
    std::string disk = (packed_file("plan.kv"), read_all(m_folder.path() / "plan.kv"));
    // Cut anywhere after the flags byte, or one byte of the body flipped.
    std::vector<std::string> damaged;
    for (std::size_t length = 9; length < disk.size(); length += (length < 300 ? 37 : 1))
        damaged.push_back(disk.substr(0, length));
    for (std::size_t at = 293; at < disk.size(); ++at) {
        std::string flipped = disk;
        flipped[at] = static_cast<char>(flipped[at] ^ 0xFF);
        damaged.push_back(flipped);
    }
    for (const std::string& bytes : damaged) {
        write_all(m_folder.path() / "bad.kv", bytes);
        int handle = mmsm_open(name("bad.kv").c_str(), MMSM_FILE_KV, KVFL_O_RDONLY, 0);
        if (bytes.size() < 293) {
            // Too short to be a header: read as a plain file.
            ASSERT_GE(handle, 0) << bytes.size();
            EXPECT_EQ(mmsm_filelength(handle), bytes.size());
            mmsm_close(handle);
            continue;
        }
        EXPECT_EQ(handle, -1) << "length " << bytes.size();
        if (handle >= 0)
            mmsm_close(handle);
    }
}

TEST_F(MemoryFilesTest, PackedBodiesUnpackOnlyUpToTheBound)
{
    // A header, then zeros packed as tightly as deflate can: the last case is 2 MB on disk.
    struct Case {
        std::uint64_t image;
        bool opens;
    };
    const Case cases[] = {
        {kMaxPackedImageSize, true},
        {kMaxPackedImageSize + 1, false},
        {2ull << 30, false},
    };
    KV_HEADER header(KVFL_type(1), 1, "DOC");
    header.ex_size = 0;
    std::string head(reinterpret_cast<const char*>(&header), KV_HEADER::kSize);
    head[8] = static_cast<char>(head[8] | KV_HEADER::kPacked);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        std::string body = test_support::deflated_zeros(c.image - KV_HEADER::kSize).zlib();
        for (std::size_t i = 0; i < 4; ++i)
            body[i] = static_cast<char>(body[i] ^ static_cast<char>(kPackedBodyMask >> (8 * i)));
        write_all(m_folder.path() / "zeros.kv", head + body);
        if (c.image > 2 * kMaxPackedImageSize) {
            // The XML reader of packed files refuses it with its own words.
            const char* names[] = {"root"};
            Xml_Tree tree(names, 1, false);
            EXPECT_FALSE(tree.xml_read_tree_from_kvzip(name("zeros.kv").c_str(), nullptr, 0));
            EXPECT_EQ(tree.last_error(), "The file cannot be opened");
            continue;
        }
        int handle = mmsm_open(name("zeros.kv").c_str(), MMSM_FILE_KV, KVFL_O_RDONLY, 0);
        EXPECT_EQ(handle >= 0, c.opens);
        if (handle >= 0) {
            EXPECT_EQ(mmsm_filelength(handle), c.image);
            mmsm_close(handle);
        }
    }
}

TEST_F(MemoryFilesTest, RandomMutationsOpenAsTheOriginalOrNotAtAll)
{
    std::string image = packed_file("plan.kv");
    std::string disk = read_all(m_folder.path() / "plan.kv");
    std::mt19937 random(20240229);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = disk;
        int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i) {
            std::size_t at = random() % bytes.size();
            switch (random() % 3) {
            case 0:
                bytes[at] = static_cast<char>(random());
                break;
            case 1:
                bytes.erase(at, 1 + random() % 8);
                break;
            default:
                bytes.insert(at, 1, static_cast<char>(random()));
                break;
            }
        }
        write_all(m_folder.path() / "mutant.kv", bytes);
        int handle = mmsm_open(name("mutant.kv").c_str(), MMSM_FILE_KV, KVFL_O_RDONLY, 0);
        if (handle < 0)
            continue;
        std::string opened(mmsm_get_file_buffer(handle, 0), mmsm_filelength(handle));
        bool packed = bytes.size() >= 293 && bytes[0] == 'K' && bytes[1] == 'V' && (bytes[8] & 0x80) != 0;
        // A packed file opens only with its whole body; header bytes may have been changed.
        if (packed)
            EXPECT_EQ(opened.substr(293), image.substr(293)) << "round " << round;
        else
            EXPECT_EQ(opened, bytes) << "round " << round;
        mmsm_close(handle);
    }
}

TEST_F(MemoryFilesTest, MemoryImageReadsWritesAndFlags)
{
    m_folder.write("mem.bin", std::string(100, 'a'));
    int handle = mmsm_open(name("mem.bin").c_str(), MMSM_FILE_MEMORY, KVFL_O_RDWR, 0);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(mmsm_lseek(handle, static_cast<unsigned long long>(-4), 2), 96);
    char buffer[10];
    // Exactly what remains is handed out; one byte more is refused.
    EXPECT_EQ(mmsm_get_mem_buff(handle, 4), mmsm_get_file_buffer(handle, 96));
    EXPECT_EQ(mmsm_lseek(handle, 96, 0), 96);
    EXPECT_EQ(mmsm_read(handle, buffer, 10), 4);
    EXPECT_EQ(mmsm_read(handle, buffer, 10), 0);
    EXPECT_EQ(mmsm_get_mem_buff(handle, 1), nullptr);
    EXPECT_EQ(mmsm_get_file_offset(handle), 100u);
    EXPECT_TRUE(mmsm_is_clean(handle));

    // A seek before the start is kept: reads and writes there take nothing, and the way back
    // returns to where it was.
    mmsm_lseek(handle, 2, 0);
    EXPECT_EQ(mmsm_lseek(handle, static_cast<unsigned long long>(-5), 1), -3);
    EXPECT_EQ(mmsm_read(handle, buffer, 1), 0);
    EXPECT_EQ(mmsm_get_mem_buff(handle, 1), nullptr);
    EXPECT_EQ(mmsm_write(handle, "xxxxxxxx", 8), 0);
    EXPECT_EQ(mmsm_lseek(handle, 5, 1), 2);
    EXPECT_EQ(mmsm_filelength(handle), 100u);
    EXPECT_EQ(std::string(mmsm_get_file_buffer(handle, 0), 100), std::string(100, 'a'));
    mmsm_set_clean(handle);

    // A gap and a grown size read as zeros.
    EXPECT_EQ(mmsm_lwrite(handle, 110, "z", 1), 1);
    EXPECT_TRUE(mmsm_is_dirty(handle));
    EXPECT_EQ(mmsm_filelength(handle), 111u);
    EXPECT_EQ(mmsm_chsize(handle, 200), 0);
    const char* image = mmsm_get_file_buffer(handle, 0);
    EXPECT_EQ(std::string(image + 100, 10), std::string(10, '\0'));
    EXPECT_EQ(std::string(image + 111, 89), std::string(89, '\0'));

    EXPECT_TRUE(mmsm_save_file(handle));
    EXPECT_TRUE(mmsm_is_clean(handle));
    EXPECT_TRUE(mmsm_was_changed(handle));
    mmsm_close(handle);
    EXPECT_EQ(fs::file_size(m_folder.path() / "mem.bin"), 200u);
    // A handle that is closed, or none at all, was never changed.
    EXPECT_FALSE(mmsm_was_changed(handle));
    EXPECT_FALSE(mmsm_was_changed(-1));
}

// The image is allocated in blocks of 8 KiB and grows by about a megabyte at a time; its room
// shows where the address of a byte is still answered.
TEST_F(MemoryFilesTest, ImageGrowsInBlocksAndStepsOfAMegabyte)
{
    auto room = [](int handle) {
        unsigned long long size = 0;
        for (unsigned long long step = 1ULL << 24; step > 0; step /= 2) {
            if (mmsm_get_file_buffer(handle, size + step) != nullptr)
                size += step;
        }
        return size;
    };
    struct Case {
        std::size_t file;
        unsigned long long room;
    };
    for (const Case& c : {Case{0, 8192}, Case{100, 8192}, Case{8192, 8192}, Case{8193, 16384}}) {
        SCOPED_TRACE(c.file);
        m_folder.write("grow.bin", std::string(c.file, 'g'));
        int handle = mmsm_open(name("grow.bin").c_str(), MMSM_FILE_MEMORY, KVFL_O_RDWR, 0);
        ASSERT_GE(handle, 0);
        EXPECT_EQ(room(handle), c.room);
        mmsm_close(handle);
    }

    m_folder.write("grow.bin", std::string(100, 'g'));
    int handle = mmsm_open(name("grow.bin").c_str(), MMSM_FILE_MEMORY, KVFL_O_RDWR, 0);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(mmsm_lwrite(handle, 8191, "x", 1), 1);  // ends on the room: no growth
    EXPECT_EQ(room(handle), 8192u);
    EXPECT_EQ(mmsm_lwrite(handle, 8192, "y", 1), 1);  // the position plus 1 MiB
    EXPECT_EQ(room(handle), 8192u + 1048576u);
    EXPECT_EQ(mmsm_chsize(handle, 2000000), 0);  // a size, raised to a block
    EXPECT_EQ(room(handle), 2007040u);
    std::string big(3 * 1048576, 'b');
    EXPECT_EQ(mmsm_lwrite(handle, 100, big.data(), big.size()), static_cast<long long>(big.size()));
    EXPECT_EQ(room(handle), 3153920u);  // a long write: its end, raised to a block
    EXPECT_EQ(mmsm_filelength(handle), 100u + big.size());
    EXPECT_EQ(std::string(mmsm_get_file_buffer(handle, 8191), 2), "bb");
    // A reallocation asks for a size, raised to a block and never below the length.
    mmsm_realoc(handle, 4000000);
    EXPECT_EQ(room(handle), 4005888u);
    mmsm_realoc(handle, 10);
    EXPECT_EQ(room(handle), 3153920u);
    EXPECT_EQ(mmsm_filelength(handle), 100u + big.size());
    EXPECT_EQ(std::string(mmsm_get_file_buffer(handle, 8191), 2), "bb");
    mmsm_close(handle);

    // An empty image let go of its block takes a write again.
    m_folder.write("empty.bin", "");
    handle = mmsm_open(name("empty.bin").c_str(), MMSM_FILE_MEMORY, KVFL_O_RDWR, 0);
    ASSERT_GE(handle, 0);
    mmsm_realoc(handle, 0);
    EXPECT_EQ(room(handle), 0u);
    EXPECT_EQ(mmsm_write(handle, "abc", 3), 3);
    EXPECT_EQ(room(handle), 1048576u);
    EXPECT_EQ(std::string(mmsm_get_file_buffer(handle, 0), mmsm_filelength(handle)), "abc");
    mmsm_close(handle);
}

// A save writes the image as it is now: a file that shrank is cut on disk, the packed body of a
// smaller image too; a clean file is not written at all.
TEST_F(MemoryFilesTest, SavingAShrunkImageCutsTheFile)
{
    m_folder.write("mem.bin", std::string(100, 'a'));
    int handle = mmsm_open(name("mem.bin").c_str(), MMSM_FILE_MEMORY, KVFL_O_RDWR, 0);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(mmsm_chsize(handle, 40), 0);
    EXPECT_TRUE(mmsm_is_dirty(handle));
    EXPECT_TRUE(mmsm_save_file(handle));
    EXPECT_EQ(read_all(m_folder.path() / "mem.bin"), std::string(40, 'a'));
    write_all(m_folder.path() / "mem.bin", "changed elsewhere");
    EXPECT_TRUE(mmsm_save_file(handle));
    EXPECT_EQ(read_all(m_folder.path() / "mem.bin"), "changed elsewhere");
    mmsm_close(handle);

    KV_HEADER header;
    int packed = mmsm_create_kv_file(name("shrink.kv").c_str(), MMSM_FILE_KV, &header, 1, KVFL_ANY);
    ASSERT_GE(packed, 0);
    std::mt19937 random(7);
    std::string noise(4000, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    mmsm_write(packed, noise.data(), noise.size());
    EXPECT_TRUE(mmsm_save_file(packed));
    EXPECT_GT(fs::file_size(m_folder.path() / "shrink.kv"), 4000u);
    EXPECT_EQ(mmsm_chsize(packed, 293 + 10), 0);
    EXPECT_TRUE(mmsm_save_file(packed));
    std::string image(mmsm_get_file_buffer(packed, 0), 303);
    mmsm_close(packed);
    EXPECT_LT(fs::file_size(m_folder.path() / "shrink.kv"), 400u);
    packed = mmsm_open(name("shrink.kv").c_str(), MMSM_FILE_KV, KVFL_O_RDONLY, 0);
    ASSERT_GE(packed, 0);
    EXPECT_EQ(std::string(mmsm_get_file_buffer(packed, 0), mmsm_filelength(packed)), image);
    mmsm_close(packed);
}

// A file's state moves to another number with its image and position; growing by a count answers
// where the new space begins, and a file that cannot grow asks the user.
TEST_F(MemoryFilesTest, StatesMoveBetweenNumbersAndFilesExpand)
{
    m_folder.write("a.bin", "first");
    m_folder.write("b.bin", "second!");
    int a = mmsm_open(name("a.bin").c_str(), MMSM_FILE_MEMORY, KVFL_O_RDWR, 0);
    int b = mmsm_open(name("b.bin").c_str(), MMSM_FILE_MEMORY, KVFL_O_RDWR, 0);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    mmsm_lseek(b, 3, 0);
    mmsm_change_file_handle(a, -1);  // a number that names no slot moves nothing
    mmsm_change_file_handle(-1, b);
    mmsm_change_file_handle(b, b);
    EXPECT_EQ(std::string(mmsm_get_file_buffer(a, 0), mmsm_filelength(a)), "first");
    EXPECT_EQ(std::string(mmsm_get_file_buffer(b, 0), mmsm_filelength(b)), "second!");
    mmsm_change_file_handle(a, b);
    EXPECT_EQ(mmsm_type(b), MMSM_FILE_type(0));
    EXPECT_EQ(mmsm_type(a), MMSM_FILE_MEMORY);
    EXPECT_EQ(std::string(mmsm_get_file_buffer(a, 0), mmsm_filelength(a)), "second!");
    EXPECT_EQ(mmsm_get_file_offset(a), 3u);
    char buffer[4] = {};
    EXPECT_EQ(mmsm_lread(a, 1, buffer, 3), 3);
    EXPECT_STREQ(buffer, "eco");
    EXPECT_EQ(mmsm_get_file_offset(a), 4u);

    EXPECT_EQ(kvfl_expand_file(a, 5), 7u);
    EXPECT_EQ(mmsm_filelength(a), 12u);
    EXPECT_TRUE(mmsm_is_dirty(a));
    mmsm_close(a);
    kvfl_close(b);

    int fixed = mmsm_open(name("a.bin").c_str(), MMSM_FILE_DIRECT, KVFL_O_RDONLY, 0);
    ASSERT_GE(fixed, 0);
    desktop_user::boxes().clear();
    desktop_user::answers().push_back(2);  // Cancel: the program goes on
    EXPECT_EQ(kvfl_expand_file(fixed, 10), 5u);
    ASSERT_EQ(desktop_user::boxes().size(), 1u);
    EXPECT_EQ(desktop_user::boxes()[0].text, u"expand_file");
    EXPECT_EQ(desktop_user::boxes()[0].caption, u"Error Exit");
    mmsm_close(fixed);
}

// A memory kind is opened without sharing, whatever share bits it is given; a direct file takes them.
TEST_F(MemoryFilesTest, OnlyDirectFilesAreOpenedShared)
{
    m_folder.write("b.bin", "bytes");
    int memory = mmsm_sopen(name("b.bin").c_str(), MMSM_FILE_MEMORY, KVFL_O_RDONLY, 0x40, 0);
    ASSERT_GE(memory, 0);
    EXPECT_EQ(kvfl_sopen(name("b.bin").c_str(), KVFL_O_RDONLY, 0x40, 0), -1);
    mmsm_close(memory);
    int direct = mmsm_sopen(name("b.bin").c_str(), MMSM_FILE_DIRECT, KVFL_O_RDONLY, 0x40, 0);
    ASSERT_GE(direct, 0);
    EXPECT_EQ(mmsm_type(direct), MMSM_FILE_DIRECT);
    int other = kvfl_sopen(name("b.bin").c_str(), KVFL_O_RDONLY, 0x40, 0);
    EXPECT_GE(other, 0);
    kvfl_close(other);
    mmsm_close(direct);

    KV_HEADER header;
    int created = mmsm_create_kv_file(name("access.kv").c_str(), MMSM_FILE_DIRECT, &header, 1, KVFL_ANY);
    ASSERT_GE(created, 0);
    EXPECT_EQ(kvfl_get_access(created), 1);
    close_kv_file(created);
    for (int access : {0, 2, 3, 0x102}) {
        SCOPED_TRACE(access);
        int handle = mmsm_open_kv_file(name("access.kv").c_str(), MMSM_FILE_DIRECT, access, &header, 0, 0, KVFL_ANY);
        ASSERT_GE(handle, 0);
        EXPECT_EQ(kvfl_get_access(handle), access & 3);
        close_kv_file(handle);
    }
    EXPECT_EQ(kvfl_get_access(4000), 3);  // outside the table: read only
}

TEST_F(MemoryFilesTest, SaveThatFailsKeepsTheChanges)
{
    m_folder.write("ro.bin", "abc");
    int handle = mmsm_open(name("ro.bin").c_str(), MMSM_FILE_MEMORY, KVFL_O_RDONLY, 0);
    ASSERT_GE(handle, 0);
    mmsm_lwrite(handle, 0, "xyz", 3);
    EXPECT_FALSE(mmsm_save_file(handle));
    EXPECT_TRUE(mmsm_is_dirty(handle));
    mmsm_close(handle);
    EXPECT_EQ(read_all(m_folder.path() / "ro.bin"), "abc");
}

bool stop_at_once(unsigned, void* calls)
{
    ++*static_cast<int*>(calls);
    return false;
}

TEST_F(MemoryFilesTest, CopyingStepsAndStops)
{
    m_folder.write("source.bin", std::string(70000, 's'));
    int source = mmsm_open(name("source.bin").c_str(), MMSM_FILE_MEMORY, KVFL_O_RDONLY, 0);
    int target = mmsm_open(name("target.bin").c_str(), MMSM_FILE_MEMORY, KVFL_O_RDWR | 0x300, 0);
    ASSERT_GE(source, 0);
    ASSERT_GE(target, 0);
    int calls = 0;
    EXPECT_EQ(mmsm_copy_file_h_h(target, source, stop_at_once, &calls), 4);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(mmsm_filelength(target), 65536u);
    EXPECT_EQ(mmsm_copy_file_h_h(target, source, nullptr, nullptr), 0);
    EXPECT_EQ(mmsm_filelength(target), 70000u);
    mmsm_close(source);
    mmsm_close(target);

    // A source that cannot be read: the copy is cut.
    int writer = mmsm_open(name("source.bin").c_str(), MMSM_FILE_DIRECT, KVFL_O_WRONLY, 0);
    int into = mmsm_open(name("target.bin").c_str(), MMSM_FILE_DIRECT, KVFL_O_RDWR, 0);
    EXPECT_EQ(mmsm_copy_file_h_h(into, writer, nullptr, nullptr), 2);
    mmsm_close(writer);
    mmsm_close(into);
}

TEST_F(MemoryFilesTest, HeaderFilesCountTheirUsersAndShareByMode)
{
    KV_HEADER header;
    int created = mmsm_create_kv_file(name("shared.kv").c_str(), MMSM_FILE_DIRECT, &header, 1, KVFL_ANY);
    ASSERT_GE(created, 0);
    close_kv_file(created);  // the creator's count of 1 goes back to 0
    // Each pair: the mode holding the file, the mode asking for it.
    const bool grants[4][4] = {
        {true, false, false, true},
        {false, false, false, false},
        {false, false, true, true},
        {true, false, true, true},
    };
    for (int held = 0; held < 4; ++held) {
        for (int asked = 0; asked < 4; ++asked) {
            SCOPED_TRACE(std::to_string(held) + " then " + std::to_string(asked));
            KV_HEADER first, second;
            int a = mmsm_open_kv_file(name("shared.kv").c_str(), MMSM_FILE_DIRECT, held, &first, 0, 0, KVFL_ANY);
            ASSERT_GE(a, 0);
            int b = mmsm_open_kv_file(name("shared.kv").c_str(), MMSM_FILE_DIRECT, asked, &second, 0, 0, KVFL_ANY);
            EXPECT_EQ(b >= 0, grants[held][asked]);
            if (b < 0) {
                EXPECT_EQ(kv_file_error, -7);
            } else {
                close_kv_file(b);
            }
            close_kv_file(a);
        }
    }
    KV_HEADER after;
    EXPECT_EQ(get_kv_header(name("shared.kv").c_str(), &after, 4, KVFL_ANY), 0);
    EXPECT_EQ(int{after.user_count}, 0);

    KV_HEADER opened;
    int counted = mmsm_open_kv_file(name("shared.kv").c_str(), MMSM_FILE_DIRECT, 0, &opened, 0, 0, KVFL_ANY);
    EXPECT_EQ(int{opened.user_count}, 1);
    EXPECT_EQ(kvfl_check_file(name("shared.kv").c_str(), 4, KVFL_ANY), -6);
    close_kv_file(counted);
    EXPECT_EQ(kvfl_check_file(name("shared.kv").c_str(), 4, KVFL_ANY), 0);

    // A read-only open is no user: the header it answers keeps the stored count, on disk too.
    KV_HEADER looked;
    int reader = mmsm_open_kv_file(name("shared.kv").c_str(), MMSM_FILE_DIRECT, 3, &looked, 0, 0, KVFL_ANY);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(int{looked.user_count}, 0);
    close_kv_file(reader);
    EXPECT_EQ(get_kv_header(name("shared.kv").c_str(), &after, 4, KVFL_ANY), 0);
    EXPECT_EQ(int{after.user_count}, 0);
}

TEST_F(MemoryFilesTest, UserCountStaysWithinAByte)
{
    KV_HEADER header;
    header.user_count = 255;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    write_all(m_folder.path() / "busy.kv", bytes);
    KV_HEADER read;
    int handle = mmsm_open_kv_file(name("busy.kv").c_str(), MMSM_FILE_DIRECT, 0, &read, 0, 0, KVFL_ANY);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(int{read.user_count}, 255);
    close_kv_file(handle);
    EXPECT_EQ(static_cast<unsigned char>(read_all(m_folder.path() / "busy.kv")[7]), 254);

    bytes[7] = 0;
    write_all(m_folder.path() / "busy.kv", bytes);
    handle = mmsm_open_kv_file(name("busy.kv").c_str(), MMSM_FILE_DIRECT, 0x100, &read, 0, 0, KVFL_ANY);
    kvfl_set_access_flags(handle, 0);  // now closed as a counted open of a file counting none
    close_kv_file(handle);
    EXPECT_EQ(read_all(m_folder.path() / "busy.kv")[7], 0);
}

TEST_F(MemoryFilesTest, OpenFailuresOfHeaderFiles)
{
    KV_HEADER header;
    EXPECT_EQ(mmsm_open_kv_file(name("missing.kv").c_str(), MMSM_FILE_DIRECT, 0, &header, 0, 0, KVFL_ANY), -1);
    EXPECT_EQ(kv_file_error, -1);
    EXPECT_EQ(mmsm_open_kv_file(name("missing.kv").c_str(), MMSM_FILE_DIRECT, 3, &header, 0, 0, KVFL_ANY), -1);
    EXPECT_EQ(kv_file_error, -11);
    m_folder.write("wrong.kv", std::string(300, 'x'));
    EXPECT_EQ(mmsm_open_kv_file(name("wrong.kv").c_str(), MMSM_FILE_DIRECT, 0, &header, 0, 0, KVFL_ANY), -1);
    EXPECT_EQ(kv_file_error, -2);
    KV_HEADER good;
    m_folder.write("short.kv", std::string(reinterpret_cast<const char*>(&good), 200));
    EXPECT_EQ(mmsm_open_kv_file(name("short.kv").c_str(), MMSM_FILE_DIRECT, 3, &header, 0, 0, KVFL_ANY), -1);
    EXPECT_EQ(kv_file_error, -2);
    // Creating a file clears the error of the failure before it; one in a missing folder fails.
    KV_HEADER fresh;
    int created = mmsm_create_kv_file(name("fresh.kv").c_str(), MMSM_FILE_DIRECT, &fresh, 3, KVFL_ANY);
    ASSERT_GE(created, 0);
    EXPECT_EQ(kv_file_error, 0);
    close_kv_file(created);
    EXPECT_EQ(mmsm_create_kv_file(name("none/fresh.kv").c_str(), MMSM_FILE_DIRECT, &fresh, 3, KVFL_ANY), -1);
    EXPECT_EQ(kv_file_error, -1);
    // A number the memory layer never opened has no image to build.
    EXPECT_FALSE(mmsm_unzip(-1));

    EXPECT_EQ(kvfl_compare_version(2, 1, 2, 0), 3);
    EXPECT_EQ(kvfl_compare_version(1, 9, 2, 0), 1);
    EXPECT_EQ(kvfl_compare_version(2, 3, 2, 3), 2);
    EXPECT_EQ(kvfl_compare_version(2, 0, 1, 9), 3);
    EXPECT_EQ(kvfl_compare_version(2, 2, 2, 3), 1);
}

TEST(PackedFixtureTest, TheLibrarysPackedFileReadsBack)
{
    std::u16string path = win::utf8_to_utf16(BRENSO_TEST_DATA_DIR "/common/plan_packed.kv");
    int handle = mmsm_open(path.c_str(), MMSM_FILE_KV, KVFL_O_RDONLY, 0);
    ASSERT_GE(handle, 0);
    ASSERT_EQ(mmsm_filelength(handle), 393u);
    KV_HEADER header;
    std::memcpy(&header, mmsm_get_file_buffer(handle, 0), sizeof header);
    EXPECT_EQ(std::string(header.kind_name), "PLAN2.15");
    EXPECT_EQ(get_header_version(&header), 215);
    char description[224];
    kvfl_unpack_header_description(description, header.description);
    EXPECT_STREQ(description, "Plan of the hall, second floor");
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(static_cast<unsigned char>(mmsm_get_file_buffer(handle, 293)[i]), static_cast<unsigned char>(i * 7));
    mmsm_close(handle);
}

}
