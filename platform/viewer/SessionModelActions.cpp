// The session script's actions on the model: opening a model file, selecting and hovering as a
// user does in the 3D view, and printing the selection and the objects' colours.

#include "platform/viewer/SessionRunner.h"
#include "platform/viewer/Viewer.h"
#include "platform/win/CodePages.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace talmera {

namespace {

std::string utf8(const std::u16string& text) { return win::utf16_to_utf8(text); }

// "#12 IfcBeam "B-1"": how an object is named in what the session prints.
std::string describe(const ModelObject& object)
{
    std::string text = "#";
    text += std::to_string(object.id);
    text += ' ';
    text += object.type_name;
    // The tag wins over the name; with neither, the text ends after the type, as in "#12 IfcBeam".
    const std::u16string& label = !object.tag.empty() ? object.tag : object.name;
    if (!label.empty()) {
        text += " \"";
        text += utf8(label);
        text += '"';
    }
    return text;
}

std::string color_text(const Color& color)
{
    // Four channels of up to three digits, three commas and the terminator need 16 characters.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%u,%u,%u,%u", color.red, color.green, color.blue, color.alpha);
    return buffer;
}

// A property's value as the session compares it: the text, or the number without needless digits.
std::string value_text(const Property& property)
{
    if (property.type == PropertyType::text)
        return utf8(property.text);
    char buffer[64];
    // Fifteen significant digits hide binary rounding: 0.3 prints as "0.3" and 12.0 as "12".
    // Scripts must write numbers in this form to match.
    std::snprintf(buffer, sizeof buffer, "%.15g", property.number);
    return buffer;
}

}

// Registers the opener, the event pump, two actions and two printers. Their callbacks capture
// this, so they stay bound to this one runner object.
void SessionRunner::add_model_actions()
{
    m_model_opener = [this](const std::string& path) {
        IfcReadResult read = m_viewer.open_model(path);
        if (!read)
            return ActionResult::failure("cannot open the model " + path + ": " + read.message());
        // Events are processed before success is reported, so the script's next step starts after
        // they have been delivered.
        m_viewer.process_events();
        return ActionResult::success();
    };
    m_event_pump = [this] { return m_viewer.process_events(); };

    // Asks the viewer at every run instead of keeping a pointer, since there may be no model yet
    // when the actions are registered.
    auto need_model = [this]() -> Model* { return m_viewer.model(); };
    // Common end of all forms of select. The selection is counted after the events have run, so
    // the printed number is what remains then and may differ from the ids passed in. It
    // dereferences the model, so callers check for one first.
    auto select = [this](std::vector<ObjectId> ids, const std::string& what) {
        m_viewer.user_select(ids);
        int delivered = m_viewer.process_events();
        say("selected " + std::to_string(m_viewer.model()->selection().size()) + " objects (" + what + "), " +
            std::to_string(delivered) + (delivered == 1 ? " event" : " events"));
        return ActionResult::success();
    };

    // The first word chooses the form, and anything that is not a keyword is read as a list of
    // ids. At least one word is required, which makes words[0] valid. Each form gathers all its
    // ids before calling select, so a failed line leaves the selection as it was.
    add_action({"select", "select ID... | select tag TAG... | select guid GUID... | select where SET PROPERTY VALUE | select none",
                1, kAnyCount, false, nullptr, [need_model, select](const ScriptLine& line) {
                    Model* model = need_model();
                    if (model == nullptr)
                        return ActionResult::failure("no model is open");
                    const std::vector<std::string>& words = line.words;
                    std::vector<ObjectId> ids;
                    if (words[0] == "none")
                        return select({}, "none");
                    if (words[0] == "tag" || words[0] == "guid") {
                        // Each word may match several objects, and all of them are taken.
                        for (size_t i = 1; i < words.size(); ++i) {
                            std::u16string wanted = win::utf8_to_utf16(words[i]);
                            // Remembering the size shows whether this particular word matched; one
                            // word without a match fails the whole line, even if others did match.
                            size_t before = ids.size();
                            for (ObjectId id : model->all_ids()) {
                                const ModelObject& object = *model->find(id);
                                const std::u16string& field = words[0] == "tag" ? object.tag : object.global_id;
                                // A tag is also looked for among the names, matching the label
                                // describe prints; a guid is compared with the global id alone.
                                if (field == wanted || (words[0] == "tag" && object.name == wanted))
                                    ids.push_back(id);
                            }
                            if (ids.size() == before)
                                return ActionResult::failure("no object has the " + words[0] + " " + words[i]);
                        }
                        return select(ids, words[0]);
                    }
                    if (words[0] == "where") {
                        // The count includes "where" itself, so a value containing spaces must
                        // reach this point as one word.
                        if (words.size() != 4)
                            return ActionResult::failure("usage: select where SET PROPERTY VALUE");
                        for (ObjectId id : model->all_ids()) {
                            const Property* property = model->find(id)->find_property(
                                win::utf8_to_utf16(words[1]), win::utf8_to_utf16(words[2]));
                            // Compared as text, exactly: a property of 2.5 matches "2.5" but not
                            // "2.50". Objects without the property are passed over.
                            if (property != nullptr && value_text(*property) == words[3])
                                ids.push_back(id);
                        }
                        if (ids.empty())
                            return ActionResult::failure("no object has " + words[1] + "." + words[2] + " = " + words[3]);
                        return select(ids, "where " + words[2] + " = " + words[3]);
                    }
                    for (const std::string& word : words) {
                        char* end = nullptr;
                        unsigned long long id = std::strtoull(word.c_str(), &end, 10);
                        // Rejects a word with no leading digits, one with something after the
                        // number such as "12a", and an id the model does not know.
                        if (end == word.c_str() || *end != '\0' || model->find(id) == nullptr)
                            return ActionResult::failure("the model has no object " + word);
                        ids.push_back(id);
                    }
                    return select(ids, "by id");
                }});
    add_action({"hover", "hover ID (0: nothing)", 1, 1, false, nullptr, [this, need_model](const ScriptLine& line) {
                    Model* model = need_model();
                    if (model == nullptr)
                        return ActionResult::failure("no model is open");
                    char* end = nullptr;
                    unsigned long long id = std::strtoull(line.words[0].c_str(), &end, 10);
                    // 0 skips the lookup because it stands for no object; any other number must be
                    // an object of the model.
                    if (end == line.words[0].c_str() || *end != '\0' || (id != 0 && model->find(id) == nullptr))
                        return ActionResult::failure("the model has no object " + line.words[0]);
                    m_viewer.user_hover(id);
                    // Handles the hover's events within this action, before its message is
                    // printed.
                    m_viewer.process_events();
                    say("the pointer rests on " + line.words[0]);
                    return ActionResult::success();
                }});

    add_printer("selection", [this](std::string& out) {
        Model* model = m_viewer.model();
        if (model == nullptr)
            return ActionResult::failure("no model is open");
        out += "selected: " + std::to_string(model->selection().size()) + "\n";
        // Relies on every selected id still being in the model, as the result of find is
        // dereferenced unchecked.
        for (ObjectId id : model->selection())
            out += describe(*model->find(id)) + "\n";
        return ActionResult::success();
    });
    // Every object the plug-ins changed: colour, visibility or activity.
    add_printer("colors", [this](std::string& out) {
        Model* model = m_viewer.model();
        if (model == nullptr)
            return ActionResult::failure("no model is open");
        for (ObjectId id : model->all_ids()) {
            const ModelObject& object = *model->find(id);
            // Skips objects in the plain state: no colour of their own, visible and active. An
            // unchanged model therefore prints nothing.
            if (!object.color && object.visibility == Visibility::visible && object.active)
                continue;
            // The parts follow in a fixed order, for example: #12 IfcBeam "B-1": color 255,0,0,255
            // transparent inactive. Hidden and transparent exclude each other, being values of one
            // field.
            std::string line = describe(object) + ":";
            if (object.color)
                line += " color " + color_text(*object.color);
            if (object.visibility == Visibility::hidden)
                line += " hidden";
            if (object.visibility == Visibility::transparent)
                line += " transparent";
            if (!object.active)
                line += " inactive";
            out += line + "\n";
        }
        return ActionResult::success();
    });
}

}
