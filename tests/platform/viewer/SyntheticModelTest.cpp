/*
 * Builds synthetic models from a unit count and a seed and checks their shape and their
 * repeatability. The first test goes from the assemblies through their children, adds up the part
 * weights and compares the sum with the weight stored on the unit, then walks each subtree to
 * count property sets and properties. The second reduces whole models to one text and compares
 * those texts across seeds. Objects are reached by id through the model that was built with them,
 * so an id is looked up in its own model.
 */
#include "platform/viewer/SyntheticModel.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using talmera::Model;
using talmera::ModelObject;
using talmera::SyntheticModel;

// Adds up the sizes of the sets, so a property name that occurs in two sets counts twice.
std::size_t property_count(const ModelObject& object)
{
    std::size_t count = 0;
    for (const auto& set : object.property_sets)
        count += set.properties.size();
    return count;
}

// std::to_string writes six decimals, so two values that differ by less than that can give the
// same text. Copying char by char into UTF-16 is enough because the output is ASCII.
std::u16string number_text(double value)
{
    std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

// A missing property gives -1, which the lower bounds in the test below reject, so a missing
// weight or length fails there and does not pass as zero.
double number_of(const ModelObject& object, std::u16string_view set, std::u16string_view name)
{
    const talmera::Property* property = object.find_property(set, name);
    return property != nullptr ? property->number : -1;
}

}

TEST(SyntheticModelTest, CastUnitsHoldThreeToEightPartsAndEveryObjectItsPropertySets)
{
    SyntheticModel built = SyntheticModel::build(300);
    const Model& model = *built.model;
    ASSERT_EQ(built.assemblies.size(), 300u);
    // The model must hold no assembly beyond the 300 listed ones.
    EXPECT_EQ(model.count_of_type("IfcElementAssembly"), 300u);

    std::set<std::size_t> part_counts;
    std::size_t parts = 0;
    for (talmera::ObjectId id : built.assemblies) {
        const ModelObject& unit = *model.find(id);
        SCOPED_TRACE(testing::Message() << "cast unit " << id);
        // The conversion compares in the type of size() and hands the macro a temporary, so the
        // constant itself is not bound to a reference.
        ASSERT_GE(unit.children.size(), std::size_t(SyntheticModel::kMinParts));
        ASSERT_LE(unit.children.size(), std::size_t(SyntheticModel::kMaxParts));
        part_counts.insert(unit.children.size());
        parts += unit.children.size();

        // The unit's weight is its parts' weights, and its first part is the largest.
        double weight = 0;
        const ModelObject& main = *model.find(unit.children.front());
        for (talmera::ObjectId part_id : unit.children) {
            const ModelObject& part = *model.find(part_id);
            EXPECT_FALSE(part.geometry.empty());
            EXPECT_GT(number_of(part, u"Tekla Quantity", u"Weight"), 0);
            weight += number_of(part, u"Tekla Quantity", u"Weight");
            // The main part is left out because it cannot be smaller than itself. Strictly less
            // also rules out a second part of the same size.
            if (part_id != main.id) {
                EXPECT_LT(part.geometry.diagonal(), main.geometry.diagonal());
            }
        }
        EXPECT_NEAR(number_of(unit, u"Tekla Assembly", u"Assembly/Cast unit weight"), weight, 1e-6);
        // Precast units weigh between a few hundred kilograms and some tens of tonnes.
        EXPECT_GT(weight, 300);
        EXPECT_LT(weight, 60000);
        EXPECT_GE(number_of(main, u"Tekla Quantity", u"Length"), 3000);
        EXPECT_LE(number_of(main, u"Tekla Quantity", u"Length"), 14000);
    }
    EXPECT_EQ(parts, built.parts.size());
    // Sizes from 3 to 8 allow 8 - 3 + 1 = 6 values, so six different ones within the bounds mean
    // that none is missing.
    EXPECT_EQ(part_counts.size(), 6u) << "every part count from 3 to 8 occurs";

    std::set<std::size_t> set_counts;
    for (talmera::ObjectId id : built.assemblies)
        for (talmera::ObjectId object_id : model.subtree(id)) {
            const ModelObject& object = *model.find(object_id);
            SCOPED_TRACE(testing::Message() << "object " << object_id);
            EXPECT_GE(object.property_sets.size(), 4u);
            EXPECT_LE(object.property_sets.size(), 6u);
            EXPECT_GE(property_count(object), 30u);
            EXPECT_LE(property_count(object), 50u);
            set_counts.insert(object.property_sets.size());
        }
    // With 4 to 6 sets allowed, at least two of these counts have to occur; a builder that gives
    // every object the same number fails here.
    EXPECT_GT(set_counts.size(), 1u);
    EXPECT_NE(model.find(built.assemblies.front())->find_property_set(u"Tekla Assembly"), nullptr);
}

TEST(SyntheticModelTest, TheSameSeedGivesTheSameModelAndAnotherSeedAnother)
{
    // Joins names, tags, types and properties in the order of all_ids(), so a changed order shows
    // as well as a changed value. Geometry and the names of the sets are not part of the text.
    auto fingerprint = [](const SyntheticModel& built) {
        std::u16string text;
        for (talmera::ObjectId id : built.model->all_ids()) {
            const ModelObject& object = *built.model->find(id);
            text += object.name + object.tag + std::u16string(object.type_name.str().begin(), object.type_name.str().end());
            for (const auto& set : object.property_sets)
                for (const auto& property : set.properties)
                    text += property.name.str() + property.text + number_text(property.number);
        }
        return text;
    };
    SyntheticModel first = SyntheticModel::build(50);
    SyntheticModel again = SyntheticModel::build(50);
    // The second argument is the seed. The default used above has to differ from 7, or the last
    // comparison would fail.
    SyntheticModel other = SyntheticModel::build(50, 7);
    EXPECT_EQ(first.parts, again.parts);
    EXPECT_EQ(fingerprint(first), fingerprint(again));
    EXPECT_NE(fingerprint(first), fingerprint(other));
    EXPECT_TRUE(SyntheticModel::build(0).assemblies.empty());
}
