// A runner window with fakes around it: desktop, settings, processes, dialogs and error box.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/SuiteError.h"
#include "platform/ProgramFiles.h"
#include "platform/fake/FakeDesktop.h"
#include "platform/fake/FakeProcesses.h"
#include "platform/fake/FakeSettingsStore.h"
#include "runner/DesktopTable.h"
#include "runner/FileDialogs.h"
#include "runner/RunnerWindow.h"
#include "shared/ReaderContract.h"
#include "shared/SettingsStore.h"
#include "ui/ErrorGuard.h"

namespace velmor::runner::testing {

class FakeDialogs : public FileDialogs {
 public:
  struct Call {
    QString kind;  // "open" or "save"
    QString title;
    QString filter;
  };
  std::optional<QString> OpenPath(QWidget*, const QString& filter) override {
    calls.push_back({"open", QString(), filter});
    return Next();
  }
  std::optional<QString> SavePath(QWidget*, const QString& title, const QString& filter) override {
    calls.push_back({"save", title, filter});
    return Next();
  }
  QStringList answers;  // a null text: the user cancels
  std::vector<Call> calls;

 private:
  std::optional<QString> Next() {
    const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
    if (answer.isNull()) return std::nullopt;
    return answer;
  }
};

// An error box that can act while it is open, as a nested event loop would.
class ScriptedReporter : public RecordingReporter {
 public:
  void ShowError(const QString& text) override {
    RecordingReporter::ShowError(text);
    if (while_open) while_open();
  }
  std::function<void()> while_open;
};

struct RunnerRig {
  explicit RunnerRig(QString first_argument = QString()) {
    // The reader is looked for in the runner's folder: put an executable of that name there.
    QFile reader(own_folder.filePath(
        QString::fromLatin1(platform::ExecutableFileName(reader_contract::kProgram))));
    reader.open(QIODevice::WriteOnly);
    reader.write("#!/bin/sh\n");
    reader.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    reader.close();
    window =
        std::make_unique<RunnerWindow>(store, table, reporter, dialogs, std::move(first_argument));
  }
  // The first status tick, as the running program has it right after the start.
  RunnerWindow& Started() {
    window->OnStartupTimer();
    return *window;
  }

  platform::FakeDesktop desktop;
  platform::FakeSettingsStore store;
  platform::FakeProcesses processes{&store};
  ScriptedReporter reporter;
  FakeDialogs dialogs;
  QTemporaryDir own_folder;
  DesktopTable table{desktop, processes, store, QFile::encodeName(own_folder.path()).toStdString()};
  std::unique_ptr<RunnerWindow> window;
};

}  // namespace velmor::runner::testing
