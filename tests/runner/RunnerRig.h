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

#include "platform/Processes.h"
#include "platform/fake/FakeDesktop.h"
#include "runner/FileDialogs.h"
#include "runner/Form1.h"
#include "shared/ReaderContract.h"
#include "shared/SettingsStore.h"
#include "shared/SuiteError.h"
#include "shared/qt/ErrorGuard.h"

namespace velmor::runner::testing {

class MemoryStore : public SettingsStore {
 public:
  std::string ReadSetting(const std::string& name) override {
    if (fail_reads) throw SuiteError("Invalid data type for '" + name + "'");
    auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
  }
  void WriteSetting(const std::string& name, const std::string& value) override {
    writes.emplace_back(name, value);
    values[name] = value;
  }
  std::map<std::string, std::string> values;
  std::vector<std::pair<std::string, std::string>> writes;
  bool fail_reads = false;
};

// Starts nothing: records the call, lets the test act while the "reader" runs, and publishes
// the result the way the reader does.
class FakeProcesses : public platform::Processes {
 public:
  explicit FakeProcesses(MemoryStore& store) : store_(store) {}
  std::int32_t StartAndWait(const std::string& program, const std::vector<std::string>& arguments,
                            std::chrono::milliseconds, const std::function<void()>& while_waiting,
                            std::uint16_t show_mode) override {
    started.emplace_back(program, arguments);
    show_modes.push_back(show_mode);
    if (while_waiting) while_waiting();
    if (during_wait) during_wait();
    if (while_waiting) while_waiting();
    if (exit_code == 0 && erg) {
      store_.WriteSetting("erg", *erg);
      store_.WriteSetting("run", *erg == "255" ? "0" : "1");
    }
    return exit_code;
  }
  void TerminateByName(const std::string&) override {}

  std::vector<std::pair<std::string, std::vector<std::string>>> started;
  std::vector<std::uint16_t> show_modes;
  std::function<void()> during_wait;
  std::optional<std::string> erg = "17";  // nullopt: the reader publishes nothing
  std::int32_t exit_code = 0;             // any other end publishes nothing

 private:
  MemoryStore& store_;
};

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
    QFile reader(own_folder.filePath(QString::fromLatin1(reader_contract::kExecutable)));
    reader.open(QIODevice::WriteOnly);
    reader.write("#!/bin/sh\n");
    reader.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    reader.close();
    form = std::make_unique<TForm1>(store, desktop, processes, reporter, dialogs, own_folder.path(),
                                    std::move(first_argument));
  }
  // The first status tick, as the running program has it right after the start.
  TForm1& Started() {
    form->Timer1Timer();
    return *form;
  }

  platform::FakeDesktop desktop;
  MemoryStore store;
  FakeProcesses processes{store};
  ScriptedReporter reporter;
  FakeDialogs dialogs;
  QTemporaryDir own_folder;
  std::unique_ptr<TForm1> form;
};

}  // namespace velmor::runner::testing
