// The table of resource sets behind HINSTANCE handles, the program's set made on first use, and
// opening and closing sets over .res images.
#include "resource/ResourceSets.h"

#include <memory>

#include "win/HandleTable.h"
#include "win/Report.h"

namespace platform::resource {
namespace {

HandleTable<ResourceSet>& Sets() {
  static HandleTable<ResourceSet> sets;
  return sets;
}

std::uintptr_t MakeProgramSet() {
  auto set = std::make_unique<ResourceSet>();
  set->isProgram = true;
  set->file = EmbeddedResFile();
  if (!set->file.empty()) {
    const ResError error = ParseResFile(set->file, &set->entries);
    // A broken embedded file is a fault of the build; the program runs on without resources,
    // and says once why its pictures are missing.
    if (error != ResError::None)
      Say(std::string("the embedded resources were refused: ") + Message(error));
  }
  return Sets().Add(std::move(set));
}

}  // namespace

HINSTANCE ProgramInstance() {
  static const std::uintptr_t program = MakeProgramSet();
  return ToHandle<HINSTANCE>(program);
}

const ResourceSet* LookUpSet(HINSTANCE instance) {
  if (instance == nullptr) instance = ProgramInstance();
  return Sets().Get(FromHandle(instance));
}

HINSTANCE OpenResFile(std::span<const std::uint8_t> resFile) {
  auto set = std::make_unique<ResourceSet>();
  set->file = resFile;
  if (ParseResFile(resFile, &set->entries) != ResError::None) return nullptr;
  return ToHandle<HINSTANCE>(Sets().Add(std::move(set)));
}

void CloseResFile(HINSTANCE instance) {
  const ResourceSet* set = Sets().Get(FromHandle(instance));
  if (set == nullptr || set->isProgram) return;
  Sets().Remove(FromHandle(instance));
}

}  // namespace platform::resource
