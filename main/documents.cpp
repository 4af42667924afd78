#include "main/documents.h"

#include <dlfcn.h>

#include "common/program/run_state.h"

namespace tw {

namespace {

// The places the module may be, in the order they are tried: beside the
// running program, then where it is installed. The folder of /proc/self/exe
// has no links in it, so its parent is the folder above it.
std::vector<std::string> modulePlaces(std::string& why) {
  std::optional<std::string> folder = programFolder();
  if (!folder) {
    why = "the folder of the running program cannot be found";
    return {};
  }
  std::string beside = *folder == "/" ? std::string() : *folder;
  std::string above = beside.substr(0, beside.rfind('/'));
  return {beside + "/" + kDocumentsModule, above + "/lib/tallywick/" + kDocumentsModule};
}

// The module at `path` when it loads and is of this build; else nullptr
// with `why` said.
const DocumentFunctions* openModule(const std::string& path, std::string& why) {
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* said = ::dlerror();
    why = said ? said : path + ": cannot be loaded";
    return nullptr;
  }
  auto entry = reinterpret_cast<const DocumentFunctions* (*)()>(::dlsym(module, kDocumentsEntry));
  const DocumentFunctions* functions = entry ? entry() : nullptr;
  if (!entry) {
    const char* said = ::dlerror();
    why = said ? said : path + ": no " + kDocumentsEntry;
  } else if (!functions || functions->version != kDocumentsVersion) {
    why = path + ": made for another version of kelo (module version " +
          (functions ? std::to_string(functions->version) : std::string("unknown")) + ", this kelo takes " +
          std::to_string(kDocumentsVersion) + ")";
    functions = nullptr;
  } else if (!(functions->types == kDocumentTypes)) {
    why = path + ": made by another build of kelo (its records are laid out otherwise)";
    functions = nullptr;
  }
  if (!functions) ::dlclose(module);
  return functions;
}

}  // namespace

IoResult loadDocumentFunctions(const DocumentFunctions*& functions) {
  static const DocumentFunctions* loaded = nullptr;
  if (!loaded) {
    std::string why;
    for (const std::string& path : modulePlaces(why)) {
      std::string failure;
      loaded = openModule(path, failure);
      if (loaded) break;
      why += (why.empty() ? "" : "; ") + failure;
    }
    if (!loaded)
      return IoError{std::string(kDocumentsModule) + " (the module that makes the PDFs and the workbook)", "load", 0,
                     why};
  }
  functions = loaded;
  return std::nullopt;
}

}  // namespace tw
