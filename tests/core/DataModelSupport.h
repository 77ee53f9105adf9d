#pragma once
// Helpers of the data model tests: assembly values by id, streams from and to text, golden files,
// and a fixed date.

#include "core/AssemblyInfoSource.h"
#include "platform/vcl/DateUtils.h"
#include "platform/testing/TextStreams.h"
#include "platform/vcl/Streams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

class FakeAssemblies : public AssemblyInfoSource {
public:
    const AssemblyInfo& getAssemblyInfo(std::uint64_t id) override
    {
        ++calls;
        auto found = infos.find(id);
        return found != infos.end() ? found->second : m_unknown;
    }

    std::map<std::uint64_t, AssemblyInfo> infos;
    int calls{0};

private:
    AssemblyInfo m_unknown;
};

inline std::string golden(const std::string& name)
{
    return file_text(std::filesystem::path(BRENSO_TEST_DATA_DIR) / "core" / name);
}

// Today is 29 February 2024 (day 45351) for the length of a test.
class FixedDateTest : public ::testing::Test {
protected:
    static constexpr std::int32_t kToday = 45351;
    void SetUp() override
    {
        vcl_testing::set_clock([] { return TDateTime(kToday + 0.6); });
    }
    void TearDown() override { vcl_testing::set_clock({}); }
};
