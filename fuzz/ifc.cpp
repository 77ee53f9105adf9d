// The IFC/STEP reader: a file it refuses leaves the model as it was; one it reads, it reads the
// same way twice, into an empty model and over a model that held another file.
#include "fuzz/FuzzSupport.h"

#include "platform/viewer/IfcReader.h"
#include "platform/viewer/StepFile.h"
#include "platform/viewer/StepReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text = fuzz::text_of(data, size);
    {
        talmera::StepFile step;
        (void)talmera::StepReader::read(text, step);
    }
    talmera::Model model;
    model.add_root(1);
    model.add_object(2, 1, "IfcElementAssembly");
    talmera::IfcReadResult first = talmera::IfcReader::read(text, model);
    if (!first) {
        FUZZ_CHECK(model.size() == 2);
        FUZZ_CHECK(model.find(2) != nullptr && model.find(2)->type_name == "IfcElementAssembly");
        return 0;
    }
    talmera::Model again;
    FUZZ_CHECK(talmera::IfcReader::read(text, again));
    FUZZ_CHECK(again.size() == model.size());
    FUZZ_CHECK(again.root_id() == model.root_id());
    FUZZ_CHECK(again.count_of_type("IfcElementAssembly") == model.count_of_type("IfcElementAssembly"));
    return 0;
}
