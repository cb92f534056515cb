// Composition root: reads the command line, picks the backend, loads the first scene and runs the loop.
#ifndef __EMSCRIPTEN__
#include <malloc.h>
#endif

#include <cstdio>
#include <string>

#include "app/AppRun.h"
#include "app/Options.h"
#include "app/Version.h"
#ifdef __EMSCRIPTEN__
#include "engine/backend/web/WebBackend.h"
#endif
#include "engine/core/Log.h"

int main(int argc, char** argv) {
#ifndef __EMSCRIPTEN__
  // Image-sized blocks (decoded pixels, uploaded textures, the software renderer's scratch) get
  // pages of their own that go back to the system when freed. Left to itself the allocator raises
  // this limit after the first such block is freed, and later ones stay in its heap for good.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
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
