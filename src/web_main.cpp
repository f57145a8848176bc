// The web page's program: the address picks one of the three programs and
// its settings, and the web host runs it on the page.
#include "hosts/web/page_bridge.h"
#include "hosts/web/web_host.h"
#include "hosts/web/web_settings.h"
#include "programs/programs.h"

namespace {

spin::ProgramMain programNamed(const std::string& name) {
  if (name == "spinpace") return &spin::spinpace;
  if (name == "spinkeys") return &spin::spinkeys;
  return &spin::spinsong;
}

}  // namespace

// argv[1]: the page address's query.
int main(int argc, char** argv) {
  spin::WebSettings settings;
  std::string error;
  if (!spin::webSettingsFromQuery(argc > 1 ? argv[1] : "", settings, error)) {
    spin::page::reportError(error);
    return 1;
  }
  return spin::runOnWebPage(settings, programNamed(settings.program));
}
