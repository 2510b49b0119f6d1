#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariantList>
#include <cstdint>

namespace velmor::platform::gnome {

// A remote-desktop session of GNOME's compositor (Mutter's own D-Bus interface, which asks
// the user nothing) with a screen cast of the primary monitor. The session belongs to a
// D-Bus connection of its own and ends with it. Needs a QCoreApplication.
class MutterSession {
 public:
  // Starts the session. Throws SuiteError when Mutter's interface is not on the session bus
  // or refuses.
  MutterSession();
  ~MutterSession();
  MutterSession(const MutterSession&) = delete;
  MutterSession& operator=(const MutterSession&) = delete;

  // The PipeWire node that carries the monitor's pictures.
  std::uint32_t node() const { return node_; }
  // Where the monitor lies on the desktop.
  int left() const { return left_; }
  int top() const { return top_; }

  // Throw SuiteError when Mutter refuses (for example when the session has been closed).
  void MovePointer(double x, double y);  // on the monitor
  void LeftButton(bool pressed);
  // An X keysym pressed or released, as a keyboard of the session: the tests' hand.
  void Key(std::uint32_t keysym, bool pressed);

 private:
  struct Monitor;
  Monitor PrimaryMonitor();
  QDBusMessage Call(const QString& service, const QString& path, const QString& interface,
                    const QString& method, const QVariantList& arguments = {});

  QString connection_name_;
  QDBusConnection bus_;
  QString session_;  // remote desktop
  QString stream_;
  std::uint32_t node_ = 0;
  int left_ = 0;
  int top_ = 0;
};

}  // namespace velmor::platform::gnome
