// Tells when the seat has been idle for a given time and when it is in use
// again: ext-idle-notify-v1, else the older KDE idle protocol.
#pragma once

#include <string>

#include "hosts/wayland/wayland_connection.h"

struct ext_idle_notification_v1;
struct org_kde_kwin_idle_timeout;

namespace spin {

class IdleWatch {
 public:
  IdleWatch() = default;
  ~IdleWatch();
  IdleWatch(const IdleWatch&) = delete;
  IdleWatch& operator=(const IdleWatch&) = delete;

  // False with a reason when the compositor offers neither protocol.
  bool start(WaylandConnection& connection, int timeoutMs, std::string& error);
  bool idle() const { return idle_; }
  void setIdle(bool idle) { idle_ = idle; }

 private:
  ext_idle_notification_v1* notification_ = nullptr;
  org_kde_kwin_idle_timeout* kdeTimeout_ = nullptr;
  bool idle_ = false;
};

}  // namespace spin
