// Composition root: reads the command line, picks the backend, loads the first scene and runs the loop.
#include <cstdio>
#include <string>

#include "app/AppRun.h"
#include "app/Options.h"
#include "app/Version.h"
#ifdef __EMSCRIPTEN__
#include "engine/backend/web/WebBackend.h"
#endif
#include "engine/core/AllocatorSettings.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
  eng::UseGameAllocatorSettings();
  AppOptions opt;
  std::string error;
  if (!ParseOptions(argc, argv, opt, error)) {
    std::fprintf(stderr, "zemlo: %s\n%s", eng::Log::OneLine(error).c_str(), UsageText());
    return 2;
  }
#ifdef __EMSCRIPTEN__
  // A page has no installed folder beside the program: its resources come packaged with it.
  if (opt.resources.empty()) opt.resources = eng::WebResourcesDir();
#endif
  if (opt.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  if (opt.version) {
    std::puts(VersionText().c_str());
    return 0;
  }
  return RunApp(opt);
}
