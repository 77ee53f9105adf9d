/*
 * Checks that StatusColorTable keeps a path's characters unchanged on its way through storage. One
 * test writes the path to a text file with one table and reads it back with another; the other
 * loads it from a project's XML held in a stream. Both compare UTF-16 text, where a character
 * beyond the basic plane takes two units.
 */
#include "parameters/StatusColorTable.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/vcl/Streams.h"

#include <gtest/gtest.h>

#include <string>

// The kept path reads back as written, the characters past the Basic Multilingual Plane too: the
// least and the greatest of the four-byte forms, and one with the first four-byte lead byte.
TEST(StatusPathTest, AKeptPathReadsBackWithCharactersBeyondTheBasicPlane)
{
    // The last path sets a three-byte, a four-byte and a two-byte UTF-8 form side by side.
    const std::u16string paths[] = {
        u"/data/\U0001F600 status.csv",
        u"/data/\U00010000.csv",
        u"/data/\U0010FFFF.csv",
        u"/data/\uFFFF\U0001F600\u0105.csv",
    };
    test_support::TemporaryFolder folder;
    const UnicodeString txt((folder.path() / "mainCSV.txt").u16string());
    for (const std::u16string& path : paths) {
        SCOPED_TRACE(testing::PrintToString(path));
        StatusColorTable written(nullptr);
        written.setPathToMainCSV(UnicodeString(path));
        written.writeInitialPathToCSV(txt);
        // A fresh table has only the file to get the path from.
        StatusColorTable read(nullptr);
        read.readInitialPathToCSV(txt);
        EXPECT_EQ(read.getPathToMainCSV().str(), path);
        EXPECT_EQ(read.initialPathFromTxt.str(), path);
    }
}

TEST(StatusPathTest, AProjectsPathKeepsACharacterBeyondTheBasicPlane)
{
    // The same character comes once as raw UTF-8 bytes and once as a character reference.
    const std::string documents[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><path>/data/\xF0\x9F\x98\x80.csv</path>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><path>/data/&#x1F600;.csv</path>",
    };
    for (const std::string& document : documents) {
        SCOPED_TRACE(document);
        TMemoryStream stream;
        stream.Write(document.data(), static_cast<std::int64_t>(document.size()));
        // Writing leaves the position at the end.
        stream.SetPosition(0);
        StatusColorTable table(nullptr);
        table.loadFromTLM(&stream);
        EXPECT_EQ(table.getPathToMainCSV().str(), u"/data/\U0001F600.csv");
        EXPECT_EQ(table.initialPathFromProject.str(), u"/data/\U0001F600.csv");
    }
}
