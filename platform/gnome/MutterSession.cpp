#include "platform/gnome/MutterSession.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QThread>
#include <QVariantMap>
#include <atomic>
#include <chrono>
#include <optional>

#include "base/SuiteError.h"
#include "platform/gnome/StreamAddedSignal.h"

namespace velmor::platform::gnome {

namespace {

const QString kRemoteDesktop = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString kScreenCast = QStringLiteral("org.gnome.Mutter.ScreenCast");
const QString kDisplayConfig = QStringLiteral("org.gnome.Mutter.DisplayConfig");
constexpr int kCallTimeoutMs = 10000;
constexpr std::chrono::milliseconds kStreamBound{10000};
constexpr int kButtonLeft = 0x110;  // BTN_LEFT of linux/input-event-codes.h
constexpr uint kCursorHidden = 0;   // a cursor mode of RecordMonitor

QString NewConnectionName() {
  static std::atomic<int> count{0};
  return QStringLiteral("velmor-mutter-%1").arg(++count);
}

// Stops the worker thread of a StreamAddedSignal however the wait ends.
class SignalThread {
 public:
  SignalThread() {
    signal_.moveToThread(&thread_);
    thread_.start();
  }
  ~SignalThread() {
    thread_.quit();
    thread_.wait();
  }
  SignalThread(const SignalThread&) = delete;
  SignalThread& operator=(const SignalThread&) = delete;
  StreamAddedSignal& signal() { return signal_; }

 private:
  QThread thread_;
  StreamAddedSignal signal_;
};

}  // namespace

struct MutterSession::Monitor {
  QString connector;
  int x = 0;
  int y = 0;
  double scale = 1;
};

MutterSession::MutterSession()
    : connection_name_(NewConnectionName()),
      bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connection_name_)) {
  try {
    // Replies and signals are delivered through Qt's event machinery: without an application
    // object the stream's signal never comes, and the wait would run out for nothing.
    if (QCoreApplication::instance() == nullptr)
      throw SuiteError("GNOME's desktop needs a Qt application object; none was made");
    if (!bus_.isConnected())
      throw SuiteError("Cannot connect to the session bus: " +
                       bus_.lastError().message().toStdString());
    if (!bus_.interface()->isServiceRegistered(kRemoteDesktop).value())
      throw SuiteError(
          "GNOME's remote-desktop interface (org.gnome.Mutter.RemoteDesktop) is not on the "
          "session bus");
    const Monitor monitor = PrimaryMonitor();
    // The suite counts physical pixels, while a scaled monitor's place is in logical ones: the
    // two cannot be told apart from here, and a guessed mapping would click the wrong spot.
    if (monitor.scale != 1)
      throw SuiteError("The monitor " + monitor.connector.toStdString() + " is scaled by " +
                       QString::number(monitor.scale).toStdString() +
                       "; the suite needs a scale of 1 on GNOME");
    left_ = monitor.x;
    top_ = monitor.y;

    session_ = Call(kRemoteDesktop, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
                    kRemoteDesktop, QStringLiteral("CreateSession"))
                   .arguments()
                   .value(0)
                   .value<QDBusObjectPath>()
                   .path();
    const QString session_id =
        Call(kRemoteDesktop, session_, QStringLiteral("org.freedesktop.DBus.Properties"),
             QStringLiteral("Get"), {kRemoteDesktop + ".Session", QStringLiteral("SessionId")})
            .arguments()
            .value(0)
            .value<QDBusVariant>()
            .variant()
            .toString();
    const QVariantMap options{{QStringLiteral("remote-desktop-session-id"), session_id}};
    const QString screen_cast = Call(kScreenCast, QStringLiteral("/org/gnome/Mutter/ScreenCast"),
                                     kScreenCast, QStringLiteral("CreateSession"), {options})
                                    .arguments()
                                    .value(0)
                                    .value<QDBusObjectPath>()
                                    .path();
    // Hidden, not as metadata: with the cursor as metadata, Mutter 43 sends cursor-only buffers
    // that make it drop later pictures, so that a still screen may stay stale.
    const QVariantMap record{{QStringLiteral("cursor-mode"), kCursorHidden}};
    stream_ = Call(kScreenCast, screen_cast, kScreenCast + ".Session",
                   QStringLiteral("RecordMonitor"), {monitor.connector, record})
                  .arguments()
                  .value(0)
                  .value<QDBusObjectPath>()
                  .path();

    SignalThread waiter;
    // Subscribed before Start: the bus keeps the order of one connection's messages.
    bus_.connect(kScreenCast, stream_, kScreenCast + ".Stream",
                 QStringLiteral("PipeWireStreamAdded"), &waiter.signal(), SLOT(Added(uint)));
    Call(kRemoteDesktop, session_, kRemoteDesktop + ".Session", QStringLiteral("Start"));
    const std::optional<std::uint32_t> node = waiter.signal().Wait(kStreamBound);
    bus_.disconnect(kScreenCast, stream_, kScreenCast + ".Stream",
                    QStringLiteral("PipeWireStreamAdded"), &waiter.signal(), SLOT(Added(uint)));
    if (!node)
      throw SuiteError("GNOME started no screen cast within " +
                       std::to_string(kStreamBound.count() / 1000) + " s");
    node_ = *node;
    // The session's first pointer event makes its pointer device: when that is an absolute
    // motion, the compositor moves the pointer but loses the next button press. A move by
    // nothing makes the device without moving the user's pointer.
    Call(kRemoteDesktop, session_, kRemoteDesktop + ".Session",
         QStringLiteral("NotifyPointerMotionRelative"), {0.0, 0.0});
  } catch (...) {
    if (!session_.isEmpty()) {
      bus_.call(QDBusMessage::createMethodCall(kRemoteDesktop, session_,
                                               kRemoteDesktop + ".Session", QStringLiteral("Stop")),
                QDBus::Block, kCallTimeoutMs);
    }
    QDBusConnection::disconnectFromBus(connection_name_);
    throw;
  }
}

MutterSession::~MutterSession() {
  bus_.call(QDBusMessage::createMethodCall(kRemoteDesktop, session_, kRemoteDesktop + ".Session",
                                           QStringLiteral("Stop")),
            QDBus::Block, kCallTimeoutMs);
  QDBusConnection::disconnectFromBus(connection_name_);
}

QDBusMessage MutterSession::Call(const QString& service, const QString& path,
                                 const QString& interface, const QString& method,
                                 const QVariantList& arguments) {
  QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
  message.setArguments(arguments);
  QDBusMessage reply = bus_.call(message, QDBus::Block, kCallTimeoutMs);
  if (reply.type() == QDBusMessage::ErrorMessage)
    throw SuiteError("GNOME refused " + method.toStdString() + ": " +
                     reply.errorMessage().toStdString());
  return reply;
}

// GetCurrentState answers (serial, monitors, logical monitors, properties); a logical monitor
// is (x, y, scale, transform, primary, [(connector, vendor, product, serial)], properties).
MutterSession::Monitor MutterSession::PrimaryMonitor() {
  const QDBusMessage reply = Call(kDisplayConfig, QStringLiteral("/org/gnome/Mutter/DisplayConfig"),
                                  kDisplayConfig, QStringLiteral("GetCurrentState"));
  std::optional<Monitor> first;
  std::optional<Monitor> primary;
  const QDBusArgument logical = reply.arguments().value(2).value<QDBusArgument>();
  logical.beginArray();
  while (!logical.atEnd()) {
    Monitor monitor;
    uint transform = 0;
    bool is_primary = false;
    logical.beginStructure();
    logical >> monitor.x >> monitor.y >> monitor.scale >> transform >> is_primary;
    logical.beginArray();
    while (!logical.atEnd()) {
      QString connector, vendor, product, serial;
      logical.beginStructure();
      logical >> connector >> vendor >> product >> serial;
      logical.endStructure();
      if (monitor.connector.isEmpty()) monitor.connector = connector;
    }
    logical.endArray();
    QVariantMap properties;
    logical >> properties;
    logical.endStructure();
    if (monitor.connector.isEmpty()) continue;
    if (!first) first = monitor;
    if (is_primary && !primary) primary = monitor;
  }
  logical.endArray();
  if (primary) return *primary;
  if (first) return *first;
  throw SuiteError("GNOME shows no monitor");
}

// Mutter takes the stream's object path as a plain string here.
void MutterSession::MovePointer(double x, double y) {
  Call(kRemoteDesktop, session_, kRemoteDesktop + ".Session",
       QStringLiteral("NotifyPointerMotionAbsolute"), {stream_, x, y});
}

void MutterSession::LeftButton(bool pressed) {
  Call(kRemoteDesktop, session_, kRemoteDesktop + ".Session", QStringLiteral("NotifyPointerButton"),
       {kButtonLeft, pressed});
}

void MutterSession::Key(std::uint32_t keysym, bool pressed) {
  Call(kRemoteDesktop, session_, kRemoteDesktop + ".Session",
       QStringLiteral("NotifyKeyboardKeysym"), {static_cast<uint>(keysym), pressed});
}

}  // namespace velmor::platform::gnome
