// Composition root: reads the command line, picks the backend, loads the first scene and runs the loop.
#include <cstdio>
#include <string>

#include "app/AppRun.h"
#include "app/Options.h"
#include "app/Version.h"

int main(int argc, char** argv) {
  AppOptions opt;
  std::string error;
  if (!ParseOptions(argc, argv, opt, error)) {
    std::fprintf(stderr, "zemlo: %s\n%s", error.c_str(), UsageText());
    return 2;
  }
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
