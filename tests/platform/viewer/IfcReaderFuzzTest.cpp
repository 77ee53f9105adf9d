// A short fuzz run of the IFC reader: the small fixture files, mutated a few thousand times from a
// fixed start. The reader must not crash (the sanitizer build watches for memory errors), must
// answer quickly, and must never read a damaged file into a model that does not hold together.

#include "platform/viewer/IfcReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace talmera;

namespace {

const std::filesystem::path kFolder = std::filesystem::path(BRENSO_TEST_DATA_DIR) / "ifc";
constexpr int kRoundsPerFile = 1000;
// A read of a few kilobytes that takes this long has gone wrong, sanitizers or not: it takes a few
// milliseconds with them, so only a hang reaches the bound, however busy the machine.
constexpr double kSlowestRead = 5.0;

// splitmix64: the same mutations on every run and every machine.
class Mutator {
public:
    // Mutates copies of the text; references are turned to the instances it defines.
    Mutator(const std::string& text, std::uint64_t start) : m_state(start)
    {
        for (std::size_t at = text.find("\n#"); at != std::string::npos; at = text.find("\n#", at + 1))
            m_ids.push_back(text.substr(at + 2, text.find_first_not_of("0123456789", at + 2) - at - 2));
    }

    std::string mutate(std::string text)
    {
        int changes = 1 + static_cast<int>(next(3));
        for (int i = 0; i < changes && !text.empty(); ++i) {
            // Most changes keep the syntax, so that most copies reach the model.
            switch (next(10)) {
            case 0:  // any byte
                text[next(text.size())] = static_cast<char>(next(256));
                break;
            case 1: {  // a byte that means something to the format
                static const char kSyntax[] = "#'(),;$*.=0123456789EX\\/\n-+ ";
                text[next(text.size())] = kSyntax[next(sizeof kSyntax - 1)];
                break;
            }
            case 2: {  // a piece taken out
                std::size_t at = next(text.size());
                text.erase(at, 1 + next(16));
                break;
            }
            case 3: {  // a piece repeated elsewhere
                std::size_t from = next(text.size());
                std::string piece = text.substr(from, 1 + next(64));
                text.insert(next(text.size() + 1), piece);
                break;
            }
            case 8:  // an instance of another entity
                swap_entity(text);
                break;
            case 9:  // the end cut off
                text.resize(next(text.size() + 1));
                break;
            default:  // a reference turned to another instance, or to its own
                redirect_reference(text);
                break;
            }
        }
        return text;
    }

private:
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::size_t next(std::size_t below) { return below == 0 ? 0 : static_cast<std::size_t>(next() % below); }

    // The entity name after a "= " takes the name of another instance's entity.
    void swap_entity(std::string& text)
    {
        auto name_at = [&](std::size_t from) -> std::pair<std::size_t, std::size_t> {
            std::size_t at = text.find("= IFC", from);
            if (at == std::string::npos)
                return {std::string::npos, 0};
            at += 2;
            std::size_t end = text.find('(', at);
            return {at, end == std::string::npos ? 0 : end - at};
        };
        auto [target, target_length] = name_at(next(text.size()));
        auto [source, source_length] = name_at(next(text.size()));
        if (target == std::string::npos || source == std::string::npos)
            return;
        std::string name = text.substr(source, source_length);
        text.replace(target, target_length, name);
    }

    void redirect_reference(std::string& text)
    {
        std::size_t at = text.find('#', next(text.size()));
        while (at != std::string::npos && at > 0 && text[at - 1] != '(' && text[at - 1] != ',')
            at = text.find('#', at + 1);
        if (at == std::string::npos || m_ids.empty())
            return;
        std::size_t end = at + 1;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        // Now and then the instance that holds the reference: a cycle of one.
        std::size_t own = text.rfind("\n#", at);
        std::string target = m_ids[next(m_ids.size())];
        if (next(4) == 0 && own != std::string::npos)
            target = text.substr(own + 2, text.find_first_not_of("0123456789", own + 2) - own - 2);
        text.replace(at + 1, end - at - 1, target);
    }

    std::uint64_t m_state;
    std::vector<std::string> m_ids;
};

std::string read_text(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream content;
    content << stream.rdbuf();
    return content.str();
}

// What a model read without fault must be: one tree under the project, every object reached
// from it once, parents and children agreeing, bounds of finite numbers.
void expect_whole(const Model& model)
{
    const ModelObject* root = model.find(model.root_id());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->type_name, "IfcProject");
    EXPECT_EQ(root->parent, 0u);
    std::vector<ObjectId> reached = model.all_ids();
    EXPECT_EQ(reached.size(), model.size());
    for (ObjectId id : reached) {
        const ModelObject& object = *model.find(id);
        for (ObjectId child : object.children)
            EXPECT_EQ(model.find(child)->parent, id);
        if (!object.geometry.empty()) {
            for (const Vector3d& corner : {object.geometry.min(), object.geometry.max()})
                EXPECT_TRUE(std::isfinite(corner.x) && std::isfinite(corner.y) && std::isfinite(corner.z)) << "#" << id;
        }
    }
}

class IfcReaderFuzzTest : public testing::TestWithParam<const char*> {};

TEST_P(IfcReaderFuzzTest, DamagedCopiesReadSoundlyOrFailWithAReason)
{
    const std::string original = read_text(kFolder / GetParam());
    ASSERT_FALSE(original.empty());
    Model unchanged;
    const bool original_reads = static_cast<bool>(IfcReader::read(original, unchanged));
    std::uint64_t start_value = 20240611;
    for (char c : std::string(GetParam()))
        start_value = start_value * 31 + static_cast<unsigned char>(c);
    Mutator mutator(original, start_value);
    double slowest = 0;
    int read = 0;
    for (int round = 0; round < kRoundsPerFile; ++round) {
        std::string text = mutator.mutate(original);
        SCOPED_TRACE("round " + std::to_string(round) + ":\n" + text);
        Model model;
        model.add_root(1);
        auto start = std::chrono::steady_clock::now();
        IfcReadResult result = IfcReader::read(text, model);
        slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        if (!result) {
            EXPECT_FALSE(result.description.empty());
            EXPECT_LE(result.line, lines);
            EXPECT_EQ(model.size(), 1u);
            continue;
        }
        ++read;
        // The end of the file is never made up.
        EXPECT_NE(text.find("END-ISO-10303-21"), std::string::npos);
        for (const IfcReadWarning& warning : result.warnings)
            EXPECT_LE(warning.line, lines) << warning.message();
        expect_whole(model);
        if (HasFailure())
            return;
    }
    EXPECT_LT(slowest, kSlowestRead);
    // The mutations leave enough files readable to reach past the parser.
    if (original_reads) {
        EXPECT_GT(read, kRoundsPerFile / 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, IfcReaderFuzzTest,
                         testing::Values("precast_unit.ifc", "reference_cycles.ifc", "aggregation_cycle.ifc"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name = name.substr(0, name.find('.'));
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name;
                         });

}
