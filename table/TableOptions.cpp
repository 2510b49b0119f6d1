#include "table/TableOptions.h"

#include <QCommandLineParser>
#include <cmath>

namespace velmor::table {

ParsedOptions ParseTableOptions(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("A single-zero roulette table to practise the Velmor suite on."));
  const QCommandLineOption helpOption(QStringList{"h", "help"}, QStringLiteral("Show this help."));
  const QCommandLineOption versionOption(QStringLiteral("version"),
                                         QStringLiteral("Show the version of the suite."));
  const QCommandLineOption seedOption(QStringLiteral("seed"),
                                      QStringLiteral("Seed of the wheel (0 .. 4294967295)."),
                                      QStringLiteral("N"));
  const QCommandLineOption bankOption(QStringLiteral("bank"),
                                      QStringLiteral("Starting bank in units (default 100)."),
                                      QStringLiteral("N"));
  const QCommandLineOption logOption(QStringLiteral("log"),
                                     QStringLiteral("Also write the log lines to FILE."),
                                     QStringLiteral("FILE"));
  const QCommandLineOption posOption(QStringLiteral("pos"),
                                     QStringLiteral("Place the window at screen point X,Y."),
                                     QStringLiteral("X,Y"));
  const QCommandLineOption calibrateOption(
      QStringLiteral("calibrate"),
      QStringLiteral("Write the table's 48 points into the settings store once it is shown."));
  const QCommandLineOption bannerOption(
      QStringLiteral("log-banner"),
      QStringLiteral("Log a line for every click on the banner (the reader's scan steps)."));
  const QCommandLineOption focusOption(
      QStringLiteral("log-focus"),
      QStringLiteral("Log a line when the window gains or loses the keyboard focus."));
  const QCommandLineOption stepsOption(
      QStringLiteral("spin-steps"),
      QStringLiteral("Steps of 80 ms in the spin animation (default 18, 0 for none)."),
      QStringLiteral("N"));
  const QCommandLineOption hoverOption(
      QStringLiteral("hover"),
      QStringLiteral("Light the number field under the pointer, as many casino pages do."));
  const QCommandLineOption showOption(
      QStringLiteral("show"),
      QStringLiteral("How the result shows: lit (the field lights, default), box (the number in "
                     "a result box) or strip (a strip of the last numbers)."),
      QStringLiteral("lit|box|strip"));
  parser.addOptions({helpOption, versionOption, seedOption, bankOption, logOption, posOption,
                     calibrateOption, bannerOption, focusOption, stepsOption, hoverOption,
                     showOption});

  ParsedOptions result;
  if (!parser.parse(arguments)) {
    result.message = parser.errorText();
    return result;
  }
  if (parser.isSet(helpOption)) {
    result.help = true;
    result.message = parser.helpText();
    // Before QApplication exists Qt cannot name the program in the usage line.
    result.message.replace(QStringLiteral("Usage: <executable_name>"),
                           QStringLiteral("Usage: ") + arguments.value(0));
    return result;
  }
  if (parser.isSet(versionOption)) {
    result.help = true;
    result.message = QStringLiteral("velmor_table " VELMOR_VERSION);
    return result;
  }
  if (!parser.positionalArguments().isEmpty()) {
    result.message = QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments()[0]);
    return result;
  }

  TableOptions options;
  bool ok = true;
  if (parser.isSet(seedOption)) {
    const qulonglong seed = parser.value(seedOption).toULongLong(&ok);
    if (!ok || seed > 0xFFFFFFFFull) {
      result.message = QStringLiteral("--seed wants a number from 0 to 4294967295");
      return result;
    }
    options.seed = static_cast<std::uint32_t>(seed);
  }
  if (parser.isSet(bankOption)) {
    const double units = parser.value(bankOption).toDouble(&ok);
    if (!ok || !(units >= 0) || units > 1e12) {
      result.message = QStringLiteral("--bank wants a number of units, 0 or more");
      return result;
    }
    options.bank = static_cast<Cents>(std::llround(units * 100));
  }
  if (parser.isSet(posOption)) {
    const QStringList parts = parser.value(posOption).split(QLatin1Char(','));
    bool okX = false;
    bool okY = false;
    if (parts.size() == 2) {
      const int x = parts[0].trimmed().toInt(&okX);
      const int y = parts[1].trimmed().toInt(&okY);
      if (okX && okY) options.position = QPoint(x, y);
    }
    if (!options.position) {
      result.message = QStringLiteral("--pos wants X,Y, for example 10,10");
      return result;
    }
  }
  if (parser.isSet(stepsOption)) {
    options.animation_steps = parser.value(stepsOption).toInt(&ok);
    if (!ok || options.animation_steps < 0 || options.animation_steps > 100) {
      result.message = QStringLiteral("--spin-steps wants a number from 0 to 100");
      return result;
    }
  }
  if (parser.isSet(showOption)) {
    const auto show = ResultShowFromName(parser.value(showOption));
    if (!show) {
      result.message = QStringLiteral("--show wants lit, box or strip");
      return result;
    }
    options.show = *show;
  }
  options.log_file = parser.value(logOption);
  options.calibrate = parser.isSet(calibrateOption);
  options.log_banner = parser.isSet(bannerOption);
  options.log_focus = parser.isSet(focusOption);
  options.hover = parser.isSet(hoverOption);
  result.options = options;
  return result;
}

QStringList ArgumentsBeforeStart(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

}  // namespace velmor::table
