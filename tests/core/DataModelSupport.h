#pragma once
// Helpers of the data model tests: assembly values by id, streams from and to text, golden files,
// and a fixed date.

#include "core/AssemblyInfoSource.h"
#include "platform/testing/TextStreams.h"
#include "platform/testing/VirtualClock.h"
#include "platform/vcl/DateUtils.h"
#include "platform/vcl/Streams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

class FakeAssemblies : public AssemblyInfoSource {
public:
    const AssemblyInfo& getAssemblyInfo(std::uint64_t id) override
    {
        ++calls;
        auto found = infos.find(id);
        return found != infos.end() ? found->second : m_unknown;
    }
    void readAssemblyInfos(const std::vector<std::uint64_t>& ids,
                           const std::function<void(std::size_t, const AssemblyInfo&)>& take) override
    {
        ++listReads;
        AssemblyInfoSource::readAssemblyInfos(ids, take);
    }

    std::map<std::uint64_t, AssemblyInfo> infos;
    int calls{0};
    // How often a whole list of assemblies was asked for.
    int listReads{0};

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
    void SetUp() override { m_clock.set_local_time(2024, 2, 29, 14, 24); }

    test_support::VirtualClock m_clock;
};
