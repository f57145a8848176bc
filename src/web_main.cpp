// The web page's program: the address picks one of the programs and its
// settings, and the web host runs it on the page.
#include "hosts/web/page_bridge.h"
#include "hosts/web/web_host.h"
#include "hosts/web/web_settings.h"
#include "programs/program_list.h"

// argv[1]: the page address's query.
int main(int argc, char** argv) {
  spin::WebSettings settings;
  std::string error;
  if (!spin::webSettingsFromQuery(spin::programNameList(), argc > 1 ? argv[1] : "", settings,
                                  error)) {
    spin::page::reportError(error);
    return 1;
  }
  return spin::runOnWebPage(settings, spin::programNamed(settings.program)->main);
}
