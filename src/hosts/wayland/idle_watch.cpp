/*
 * Subscribes to one of two idle protocols and turns its events into the flag that idle() returns.
 * start creates the protocol object for the seat and registers a listener with this as its data;
 * the callbacks cast that pointer back and call setIdle. The flag therefore changes only while the
 * connection's events are dispatched, and the watch has to stay at its address.
 */
#include "hosts/wayland/idle_watch.h"

#include <ext-idle-notify-v1-client-protocol.h>
#include <kde-idle-client-protocol.h>
#include <wayland-client.h>

namespace spin {
namespace {

void onIdled(void* data, ext_idle_notification_v1* /*notification*/) {
  static_cast<IdleWatch*>(data)->setIdle(true);
}
void onResumed(void* data, ext_idle_notification_v1* /*notification*/) {
  static_cast<IdleWatch*>(data)->setIdle(false);
}
// Static storage matters: libwayland keeps the pointer to the listener, not a copy.
constexpr ext_idle_notification_v1_listener kNotificationListener{onIdled, onResumed};

void onKdeIdle(void* data, org_kde_kwin_idle_timeout* /*timeout*/) {
  static_cast<IdleWatch*>(data)->setIdle(true);
}
void onKdeResumed(void* data, org_kde_kwin_idle_timeout* /*timeout*/) {
  static_cast<IdleWatch*>(data)->setIdle(false);
}
constexpr org_kde_kwin_idle_timeout_listener kKdeListener{onKdeIdle, onKdeResumed};

}  // namespace

// Has to run while the connection is still open, as both calls use its proxies.
IdleWatch::~IdleWatch() {
  if (notification_ != nullptr) ext_idle_notification_v1_destroy(notification_);
  if (kdeTimeout_ != nullptr) org_kde_kwin_idle_timeout_release(kdeTimeout_);
}

bool IdleWatch::start(WaylandConnection& connection, int timeoutMs, std::string& error) {
  // timeoutMs must not be negative: the cast would turn -1 into 4294967295 milliseconds.
  const auto timeout = static_cast<std::uint32_t>(timeoutMs);
  if (connection.seat == nullptr) {
    error = "--idle: the Wayland compositor offers no seat whose idle time could be watched";
    return false;
  }
  if (connection.idleNotifier != nullptr) {
    notification_ = ext_idle_notifier_v1_get_idle_notification(connection.idleNotifier, timeout,
                                                               connection.seat);
    ext_idle_notification_v1_add_listener(notification_, &kNotificationListener, this);
    return true;
  }
  if (connection.kdeIdle != nullptr) {
    // Seat comes before timeout here, the reverse of the call above.
    kdeTimeout_ = org_kde_kwin_idle_get_idle_timeout(connection.kdeIdle, connection.seat, timeout);
    org_kde_kwin_idle_timeout_add_listener(kdeTimeout_, &kKdeListener, this);
    return true;
  }
  error =
      "--idle: the Wayland compositor tells no idle time (it offers neither ext-idle-notify-v1 "
      "nor the KDE idle protocol); start the program from the desktop's own idle tool instead";
  return false;
}

}  // namespace spin
