#include "controller/Plugin.h"

#include "core/ObjectColor.h"
#include "host/ColorValue.h"
#include "host/ViewerApi.h"
#include "parameter_ui/Tfrm_choose_properties.h"
#include "parameter_ui/Tfrm_properties.h"
#include "platform/vcl/TApplication.h"
#include "platform/win/MessageBoxes.h"
#include "transport_ui/Tfrm_transport_details.h"
#include "transport_ui/Tfrm_transport_list.h"
#include "transport_ui/Tfrm_truck_library.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <set>
#include <string>

namespace {

enum class Answer { yes, no, cancel };

// One question of an assignment, asked at most once: its answer holds for every later assembly
// that meets it in the same call.
class Question {
public:
    Question(Plugin& plugin, const char* key) : m_plugin(plugin), m_key(key) {}

    Answer ask()
    {
        if (!m_asked) {
            // The host's text pointers last only until its next text call.
            std::u16string text = m_plugin.get_text(m_key);
            std::u16string caption = m_plugin.get_text("assignWarning");
            int button = Application->MessageBox(text.c_str(), caption.c_str(), MB_ICONWARNING | MB_YESNOCANCEL);
            m_answer = button == IDYES ? Answer::yes : button == IDNO ? Answer::no : Answer::cancel;
            m_asked = true;
        }
        return m_answer;
    }

private:
    Plugin& m_plugin;
    const char* m_key;
    // A flag beside the answer, not an optional: GCC's optimiser takes an optional enum read
    // after its check for one read uninitialised.
    bool m_asked{false};
    Answer m_answer{Answer::cancel};
};

}

bool Plugin::AssignSelectedAssembliesToTransport(Transport* target)
{
    if (selectedAssemblies.empty())
        return false;

    if (target == nullptr) {
        if (!confirm_message("confirm.unassign"))
            return false;
        SetObjectColors(transportList.UnassignIds(selectedAssemblies, this));
        return true;
    }

    // Nothing changes until every question has been answered: cancel leaves all as it was.
    Question changeGroup(*this, "changeGroupQuestion");
    std::vector<const Assembly*> regrouped;
    for (const Assembly& assembly : selectedAssemblies) {
        auto found = transportList.assemblyIndex.find(assembly.id);
        Transport* current = found != transportList.assemblyIndex.end() ? found->second : nullptr;
        if (current == target)
            continue;
        if (current != nullptr) {
            Answer answer = changeGroup.ask();
            if (answer == Answer::cancel)
                return false;
            if (answer == Answer::no)
                continue;
        }
        regrouped.push_back(&assembly);
    }

    // Asked as the context menu offers the target: a question where it would not be offered.
    Transport::Intake intake(*target);

    Question tooLong(*this, "assignLengthQuestion");
    std::vector<const Assembly*> fitting;
    for (const Assembly* assembly : regrouped) {
        if (!intake.takes_length(getAssemblyInfo(assembly->id).length)) {
            Answer answer = tooLong.ask();
            if (answer == Answer::cancel)
                return false;
            if (answer == Answer::no)
                continue;
        }
        fitting.push_back(assembly);
    }

    Question tooHeavy(*this, "assignWeightQuestion");
    std::set<Assembly> accepted;
    for (const Assembly* assembly : fitting) {
        const double weight = getAssemblyInfo(assembly->id).weight;
        if (!intake.takes_weight(weight)) {
            Answer answer = tooHeavy.ask();
            if (answer == Answer::cancel)
                return false;
            if (answer == Answer::no)
                continue;
        }
        accepted.insert(*assembly);
        intake.add(weight);
    }

    if (accepted.empty())
        return false;

    SetObjectColors(transportList.AssignIds(*target, accepted, this));
    return true;
}

void Plugin::SetObjectColor(std::uint64_t id, ColorValue color)
{
    color_object(pluginHandle, id, color);
}

void Plugin::SetObjectColors(const TransportList::Recolor& recolor)
{
    for (std::uint64_t id : recolor.ids)
        SetObjectColor(id, recolor.color);
}

void Plugin::SetObjectColors(const std::vector<TransportList::Recolor>& recolors)
{
    for (const TransportList::Recolor& recolor : recolors)
        SetObjectColors(recolor);
}

void Plugin::dataChanged(TForm* reporter)
{
    markByContent();

    // The transports follow their trucks' limits themselves (TransportList::SetTruckLimits): the
    // truck library's changes need no recomputing here.
    if (reporter == nullptr || reporter == frm_truck_library) {
        refreshWindow(frm_transport_list);
        refreshWindow(frm_transport_details);
    } else if (reporter == frm_transport_list) {
        if (frm_transport_details != nullptr && frm_transport_details->Visible()) {
            auto& transports = transportList.transports;
            bool shown = std::find(transports.begin(), transports.end(), frm_transport_details->transport) != transports.end();
            if (shown && frm_transport_details->transport != nullptr) {
                frm_transport_details->UpdateData();
            } else {
                // Its transport is gone: the window lets go of it before it hides.
                frm_transport_details->transport = nullptr;
                frm_transport_details->Hide();
            }
        }
        refreshWindow(frm_truck_library);
    } else if (reporter == frm_transport_details) {
        refreshWindow(frm_transport_list);
    } else if (reporter == frm_choose_properties) {
        if (frm_choose_properties->currentList == &filtersWholeAssamblies)
            classifyingFiltersChanged();
        assemblyInfoCache.clear();
        for (Transport* transport : transportList.transports)
            transport->Recalc(this, true);
        refreshWindow(frm_transport_list);
        refreshWindow(frm_transport_details);
    }

    updatePropertyPanel(false, true);
}

void Plugin::dataWasChanged(bool changed)
{
    bool mark = changed && !modelPath.IsEmpty();
    if (mark == needSave && !needSaveUnknown)
        return;
    viewer::need_save_tlm(pluginHandle, mark);
    needSave = mark;
    needSaveUnknown = false;
}

void Plugin::ShowTransportDetails(Transport* transport)
{
    makeWindow(frm_transport_details);
    // An edit left open belongs to the transport shown so far: it ends there before the rows
    // turn to the other one.
    frm_transport_details->EndEdits();
    frm_transport_details->transport = transport;
    frm_transport_details->Show();
    frm_transport_details->UpdateData();
}

void Plugin::releaseTransports(const TransportList::TransportFilter& leaving)
{
    if (frm_transport_details == nullptr || frm_transport_details->transport == nullptr ||
        !leaving(*frm_transport_details->transport))
        return;
    frm_transport_details->EndEdits();
    frm_transport_details->transport = nullptr;
    frm_transport_details->Hide();
}

void Plugin::removeTransports(const TransportList::TransportFilter& leaving)
{
    releaseTransports(leaving);
    SetObjectColors(transportList.RemoveTransports(leaving));
}

void Plugin::hideObjects(const std::vector<std::uint64_t>& ids)
{
    viewer::select(pluginHandle, selectedObjectsId, false);
    for (std::uint64_t id : ids)
        viewer::set_object_visible(pluginHandle, id, viewer::Hidden, true);
    viewer::invalidate(pluginHandle);
}

namespace {

// The transport windows a player hides, in the order of Plugin::hiddenForAnimation.
std::array<TForm*, 3> transport_windows() { return {frm_truck_library, frm_transport_list, frm_transport_details}; }

}

void Plugin::HideWindowsForAnimation()
{
    const std::array<TForm*, 3> forms = transport_windows();
    for (std::size_t i = 0; i < forms.size(); ++i) {
        hiddenForAnimation[i] = forms[i] != nullptr && forms[i]->Visible();
        if (hiddenForAnimation[i])
            forms[i]->Hide();
    }
}

void Plugin::ShowWindowsAfterAnimation()
{
    const std::array<TForm*, 3> forms = transport_windows();
    for (std::size_t i = 0; i < forms.size(); ++i) {
        if (hiddenForAnimation[i] && forms[i] != nullptr && !forms[i]->Visible())
            forms[i]->Show();
        hiddenForAnimation[i] = false;
    }
}
