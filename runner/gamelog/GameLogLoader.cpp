#include "runner/gamelog/GameLogLoader.h"

namespace velmor::runner::gamelog {

namespace {

// The part that runs in the loader's thread: its signal reaches the loader queued.
class LoadWorker : public QObject {
  Q_OBJECT

 public:
  void Read(int request, const QString& folder, std::optional<QDate> first) {
    ParsedLog log = LoadGameLogs(
        folder, first, [] { return QThread::currentThread()->isInterruptionRequested(); });
    emit Done(request, std::move(log));
  }

 signals:
  void Done(int request, velmor::runner::gamelog::ParsedLog log);
};

}  // namespace

GameLogLoader::GameLogLoader(QString folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), worker_(std::make_unique<LoadWorker>()) {
  thread_.setObjectName(QStringLiteral("game log loader"));
  worker_->moveToThread(&thread_);
  connect(static_cast<LoadWorker*>(worker_.get()), &LoadWorker::Done, this, &GameLogLoader::Loaded,
          Qt::QueuedConnection);
  thread_.start();
}

GameLogLoader::~GameLogLoader() {
  thread_.requestInterruption();
  thread_.quit();
  thread_.wait();
}

void GameLogLoader::Load(int request, std::optional<QDate> first) {
  auto* worker = static_cast<LoadWorker*>(worker_.get());
  QMetaObject::invokeMethod(
      worker, [worker, request, folder = folder_, first] { worker->Read(request, folder, first); },
      Qt::QueuedConnection);
}

}  // namespace velmor::runner::gamelog

#include "GameLogLoader.moc"
